// Tone mapping and diffusion: the ink of the text follows the picture's tone
// on flat and ramp pictures, and the structure match puts ink where the cell
// is dark.
#include "fine/fine_art.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "fine/builtin_palette.h"

namespace glyphora::fine {
namespace {

Ink_Palette Builtin() {
  const auto glyphs = Builtin_Glyphs();
  return *Ink_Palette::From_Glyphs({glyphs.begin(), glyphs.end()});
}

// A picture of columns x rows cells, 2 x 2 source pixels a cell, each pixel's
// grey from `grey(x, y)` in source pixels.
template <typename Grey_Of>
Tone_Grid Picture(int columns, int rows, Grey_Of grey) {
  Tone_Grid grid(2 * columns, 2 * rows, columns, rows);
  std::vector<int32_t> line(static_cast<size_t>(2 * columns));
  for (int y = 0; y < 2 * rows; ++y) {
    for (int x = 0; x < 2 * columns; ++x) {
      const int v = grey(x, y);
      line[static_cast<size_t>(x)] = v | (v << 8) | (v << 16);
    }
    grid.Add_Row(y, line.data());
  }
  return grid;
}

std::vector<Text> Rows_Of(const Tone_Grid& grid, const Ink_Palette& palette, Fine_Settings settings = {}) {
  std::vector<Text> rows;
  Write_Fine_Rows(grid, palette, settings, [&rows](Text_View row) {
    rows.emplace_back(row);
    return true;
  });
  return rows;
}

std::map<char16_t, float> Inks(const Ink_Palette& palette) {
  std::map<char16_t, float> inks;
  for (const auto& g : palette.Glyphs()) inks[g.code] = g.ink;
  return inks;
}

float Mean_Ink(const std::vector<Text>& rows, const Ink_Palette& palette, int first_column = 0, int last_column = -1) {
  const auto inks = Inks(palette);
  double sum = 0;
  int count = 0;
  for (const Text& row : rows) {
    const int last = last_column < 0 ? static_cast<int>(row.size()) - 1 : last_column;
    for (int x = first_column; x <= last; ++x) {
      sum += inks.at(row[static_cast<size_t>(x)]);
      ++count;
    }
  }
  return static_cast<float>(sum / count);
}

TEST(Write_Fine_Rows, AFlatPictureKeepsItsToneOnAverage) {
  const Ink_Palette palette = Builtin();
  // At the darkest end the diffusion has nothing darker to make up with, and
  // the evenest of the darkest characters are a little lighter than the
  // darkest of all.
  const struct {
    int grey;
    float tolerance;
  } cases[] = {{0, 0.03f}, {40, 0.005f}, {100, 0.005f}, {128, 0.005f}, {180, 0.005f}, {230, 0.005f}, {255, 0.0f}};
  for (const auto& c : cases) {
    const auto grid = Picture(40, 30, [&c](int, int) { return c.grey; });
    const Tone_Map map(grid, palette, {});
    const float wanted = map.Ink_For(grid.Cell(0, 0));
    const auto rows = Rows_Of(grid, palette);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_NEAR(Mean_Ink(rows, palette), wanted, c.tolerance) << "grey " << c.grey;
  }
}

TEST(Write_Fine_Rows, WhiteIsBlankPaperAndANearlyFlatPictureKeepsItsOwnTone) {
  const Ink_Palette palette = Builtin();
  const auto white = Rows_Of(Picture(20, 10, [](int, int) { return 255; }), palette);
  for (const Text& row : white) EXPECT_EQ(row, Text(20, u'\u3000'));
  // A flat picture is not stretched over the whole range: light grey stays light.
  const float light = Mean_Ink(Rows_Of(Picture(20, 10, [](int, int) { return 200; }), palette), palette);
  const float dark = Mean_Ink(Rows_Of(Picture(20, 10, [](int, int) { return 60; }), palette), palette);
  EXPECT_LT(light, palette.Darkest() * 0.5f);
  EXPECT_GT(dark, palette.Darkest() * 0.6f);
}

TEST(Write_Fine_Rows, ARampRunsFromPaperToTheDarkestInk) {
  const Ink_Palette palette = Builtin();
  // White on the left to black on the right, over 64 columns.
  const auto grid = Picture(64, 24, [](int x, int) { return 255 - x * 255 / 127; });
  const auto rows = Rows_Of(grid, palette);
  float previous = -1.0f;
  for (int band = 0; band < 8; ++band) {
    const float ink = Mean_Ink(rows, palette, band * 8, band * 8 + 7);
    EXPECT_GT(ink, previous) << "band " << band;
    previous = ink;
  }
  EXPECT_LT(Mean_Ink(rows, palette, 0, 3), 0.02f);
  EXPECT_GT(Mean_Ink(rows, palette, 60, 63), palette.Darkest() * 0.85f);
}

TEST(Write_Fine_Rows, ADarkerStrokeAndALighterOneAreNotDrawnAlike) {
  const Ink_Palette palette = Builtin();
  // Two strokes a column each (2.5 % of the cells apiece) on a light ground:
  // a darker and a lighter, as a thick stroke and a thin one leave their
  // cells. Only specks may go to full ink, so the lighter stroke keeps less
  // ink than the darker; in a negative the picture's light end is the one
  // that takes the ink.
  const struct {
    bool negative;
    int darker, lighter;  // the strokes' greys, as the ink sees them
    int ground_from, ground_to;
  } cases[] = {{false, 0, 100, 250, 150}, {true, 255, 155, 5, 105}};
  for (const auto& c : cases) {
    const auto grid = Picture(40, 30, [&c](int x, int) {
      const int column = x / 2;
      if (column == 10) return c.darker;
      if (column == 30) return c.lighter;
      return c.ground_from + (c.ground_to - c.ground_from) * column / 39;
    });
    const auto rows = Rows_Of(grid, palette, {0, c.negative});
    const float darker = Mean_Ink(rows, palette, 10, 10);
    const float lighter = Mean_Ink(rows, palette, 30, 30);
    EXPECT_GT(darker, palette.Darkest() * 0.9f) << "negative " << c.negative;
    EXPECT_LT(lighter, darker - 0.05f) << "negative " << c.negative;
  }
}

TEST(Write_Fine_Rows, AFewHighlightsGoToPaperAndLeaveTheRestItsContrast) {
  const Ink_Palette palette = Builtin();
  // A ground from grey 60 to 180 with one column of white (2.5 % of the
  // cells): the white is let go, so the ground's lightest end is paper.
  const auto grid = Picture(40, 30, [](int x, int) {
    const int column = x / 2;
    return column == 20 ? 255 : 60 + 120 * column / 39;
  });
  const auto rows = Rows_Of(grid, palette);
  EXPECT_LT(Mean_Ink(rows, palette, 38, 39), 0.02f);
  EXPECT_LT(Mean_Ink(rows, palette, 20, 20), 0.01f);
}

TEST(Write_Fine_Rows, NegativeAndCorrectionAsInTheDefaultMode) {
  const Ink_Palette palette = Builtin();
  const auto grid = Picture(32, 16, [](int x, int) { return x < 32 ? 230 : 30; });
  const auto plain = Rows_Of(grid, palette);
  const auto negative = Rows_Of(grid, palette, {0, true});
  const auto lighter = Rows_Of(grid, palette, {10, false});
  const auto darker = Rows_Of(grid, palette, {-10, false});
  // Negative: the light half gets the ink.
  EXPECT_LT(Mean_Ink(plain, palette, 0, 15), Mean_Ink(plain, palette, 16, 31));
  EXPECT_GT(Mean_Ink(negative, palette, 0, 15), Mean_Ink(negative, palette, 16, 31));
  // A positive correction lightens, a negative one darkens.
  EXPECT_LT(Mean_Ink(lighter, palette), Mean_Ink(plain, palette) - 0.02f);
  EXPECT_GT(Mean_Ink(darker, palette), Mean_Ink(plain, palette) + 0.02f);
}

TEST(Write_Fine_Rows, InkGoesWhereTheCellIsDark) {
  const Ink_Palette palette = Builtin();
  std::map<char16_t, const Glyph_Ink*> glyphs;
  for (const auto& g : palette.Glyphs()) glyphs[g.code] = &g;
  // Dark left halves of every cell on a light ground: the characters' ink leans left.
  const auto grid = Picture(20, 10, [](int x, int) { return x % 2 == 0 ? 40 : 250; });
  double left = 0, right = 0;
  for (const Text& row : Rows_Of(grid, palette)) {
    for (const char16_t c : row) {
      left += glyphs.at(c)->quarters[0] + glyphs.at(c)->quarters[2];
      right += glyphs.at(c)->quarters[1] + glyphs.at(c)->quarters[3];
    }
  }
  EXPECT_GT(left, right * 1.5);
}

TEST(Write_Fine_Rows, TheSamePictureGivesTheSameText) {
  const Ink_Palette palette = Builtin();
  const auto grid = Picture(30, 20, [](int x, int y) { return (x * x + 3 * y * y) % 256; });
  EXPECT_EQ(Rows_Of(grid, palette), Rows_Of(grid, palette));
}

TEST(Write_Fine_Rows, StopsWhenTheSinkSaysSo) {
  const Ink_Palette palette = Builtin();
  int rows = 0;
  EXPECT_FALSE(Write_Fine_Rows(Picture(4, 5, [](int, int) { return 100; }), palette, {},
                               [&rows](Text_View) { return ++rows < 2; }));
  EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace glyphora::fine
