// The tone map on one-row pictures whose cells are given grey by grey: the
// shares of cells let go to paper and to full ink, the stretch on the sRGB
// scale, the correction and the negative.
#include "fine/tone_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "fine/light.h"

namespace glyphora::fine {
namespace {

// A palette from paper to 40 % ink; the map only reads its ends.
Ink_Palette Palette() {
  return *Ink_Palette::From_Glyphs({{u'\u3000', 0.0f, {}, 0.0f}, {u'\u25A0', 0.4f, {0.4f, 0.4f, 0.4f, 0.4f}, 0.0f}});
}

// One row of cells, cell x of grey greys[x] (2 x 2 source pixels each).
Tone_Grid Row_Of_Cells(const std::vector<int>& greys) {
  const int columns = static_cast<int>(greys.size());
  Tone_Grid grid(2 * columns, 2, columns, 1);
  std::vector<int32_t> line;
  for (const int v : greys) line.insert(line.end(), 2, v | (v << 8) | (v << 16));
  grid.Add_Row(0, line.data());
  grid.Add_Row(1, line.data());
  return grid;
}

// How dark the page is where `ink` is drawn, on the sRGB scale: 0 for paper,
// 1 for the palette's darkest.
float Darkness_Of(float ink, const Ink_Palette& palette) {
  return (1.0f - To_Srgb(1.0f - ink)) / (1.0f - To_Srgb(1.0f - palette.Darkest()));
}

// 200 cells from white down to grey 56, one grey apart, lightest first.
std::vector<int> Ramp() {
  std::vector<int> greys;
  for (int i = 0; i < 200; ++i) greys.push_back(255 - i);
  return greys;
}

TEST(Tone_Map, AFewCellsAtEachEndGoToPaperAndToFullInk) {
  const Ink_Palette palette = Palette();
  const Tone_Grid grid = Row_Of_Cells(Ramp());
  // Of the 200 cells, the lightest 3 % (the lightest seven, counted as the
  // percentile rounds) are paper and the darkest half percent (two) full
  // ink. In a negative the light end takes the ink and the shares swap.
  const struct {
    bool negative;
    int last_paper_at_light_end;  // cells 0 to this are paper; -1 for none
    int first_ink_at_light_end;   // cells 0 to this are full ink; -1 for none
    int first_paper_at_dark_end;  // cells from this to the last are paper; 200 for none
    int first_ink_at_dark_end;    // cells from this to the last are full ink; 200 for none
  } cases[] = {{false, 6, -1, 200, 198}, {true, -1, 1, 193, 200}};
  constexpr float Exact = 1e-4f;  // what reading the map's table between its steps may miss
  for (const auto& c : cases) {
    SCOPED_TRACE(c.negative ? "negative" : "positive");
    const Tone_Map map(grid, palette, {0, c.negative});
    for (int x = 0; x < 200; ++x) {
      const float ink = map.Ink_For(grid.Cell(x, 0));
      if (x <= c.last_paper_at_light_end || x >= c.first_paper_at_dark_end) {
        EXPECT_NEAR(ink, 0.0f, Exact) << "cell " << x;
      } else if (x <= c.first_ink_at_light_end || x >= c.first_ink_at_dark_end) {
        EXPECT_NEAR(ink, palette.Darkest(), Exact) << "cell " << x;
      } else {
        EXPECT_GT(ink, 1e-3f) << "cell " << x;
        EXPECT_LT(ink, palette.Darkest() - 1e-3f) << "cell " << x;
      }
    }
  }
}

TEST(Tone_Map, TheInkNeverRisesWithTheLight) {
  const Ink_Palette palette = Palette();
  const Tone_Grid grid = Row_Of_Cells(Ramp());
  for (const bool negative : {false, true}) {
    const Tone_Map map(grid, palette, {0, negative});
    float previous = map.Ink_For(0.0f);
    for (int i = 1; i <= 10000; ++i) {
      const float ink = map.Ink_For(static_cast<float>(i) / 10000);
      if (negative) {
        ASSERT_GE(ink, previous) << "light " << i / 10000.0;
      } else {
        ASSERT_LE(ink, previous) << "light " << i / 10000.0;
      }
      previous = ink;
    }
  }
}

TEST(Tone_Map, EachStepOfCorrectionLightensByAFortiethOfTheRange) {
  const Ink_Palette palette = Palette();
  const Tone_Grid grid = Row_Of_Cells(Ramp());
  const Tone_Map plain(grid, palette, {});
  for (const int correction : {-10, -3, 5, 12}) {
    const Tone_Map corrected(grid, palette, {static_cast<int16_t>(correction), false});
    for (const int x : {100, 120, 140}) {  // mid-greys, which no correction here takes to either end
      const float light = grid.Cell(x, 0);
      EXPECT_NEAR(Darkness_Of(corrected.Ink_For(light), palette),
                  Darkness_Of(plain.Ink_For(light), palette) - static_cast<float>(correction) / 40, 1e-3)
          << "correction " << correction << ", cell " << x;
    }
  }
  // A whole range of correction turns everything to paper, or to full ink.
  const Tone_Map lightest(grid, palette, {40, false});
  const Tone_Map darkest(grid, palette, {-40, false});
  for (int x = 0; x < 200; ++x) {
    EXPECT_NEAR(lightest.Ink_For(grid.Cell(x, 0)), 0.0f, 1e-4) << "cell " << x;
    EXPECT_NEAR(darkest.Ink_For(grid.Cell(x, 0)), palette.Darkest(), 1e-4) << "cell " << x;
  }
}

TEST(Tone_Map, AFlatPictureKeepsItsOwnLevelOnTheSrgbScale) {
  // A flat picture has no range to stretch: its grey is shown at the same
  // place on the sRGB scale between paper and the palette's darkest.
  const Ink_Palette palette = Palette();
  for (const int grey : {30, 90, 128, 200, 240}) {
    const Tone_Grid grid = Row_Of_Cells(std::vector<int>(50, grey));
    const Tone_Map map(grid, palette, {});
    const float level = To_Srgb(grid.Cell(0, 0));
    EXPECT_NEAR(Darkness_Of(map.Ink_For(grid.Cell(0, 0)), palette), 1.0f - level, 1e-3) << "grey " << grey;
  }
}

TEST(Tone_Map, ANarrowRangeIsStretchedOverAFifthOfTheScaleOnly) {
  // Greys 120 and 140, about 0.08 apart on the sRGB scale, half the cells
  // each: they end as far apart as a fifth of the scale takes them.
  const Ink_Palette palette = Palette();
  std::vector<int> greys(50, 120);
  greys.resize(100, 140);
  const Tone_Grid grid = Row_Of_Cells(greys);
  const Tone_Map map(grid, palette, {});
  const float darker = grid.Cell(0, 0), lighter = grid.Cell(99, 0);
  const float apart = Darkness_Of(map.Ink_For(darker), palette) - Darkness_Of(map.Ink_For(lighter), palette);
  EXPECT_NEAR(apart, (To_Srgb(lighter) - To_Srgb(darker)) / 0.2f, 1e-3);
}

}  // namespace
}  // namespace glyphora::fine
