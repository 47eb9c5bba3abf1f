// Area sampling on small pictures whose means are worked out by hand.
#include "fine/tone_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyphora::fine {
namespace {

constexpr int32_t Grey(int v) { return v | (v << 8) | (v << 16); }
constexpr int32_t White = Grey(255);
constexpr int32_t Black = Grey(0);

// A picture given as rows of colours, added top to bottom (or bottom to top).
Tone_Grid Sample(const std::vector<std::vector<int32_t>>& rows, int columns, int grid_rows, bool upwards = false) {
  Tone_Grid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), columns, grid_rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t y = upwards ? rows.size() - 1 - i : i;
    grid.Add_Row(static_cast<int>(y), rows[y].data());
  }
  return grid;
}

TEST(Light, SrgbAndLinear) {
  EXPECT_FLOAT_EQ(Linear_Luminance(White), 1.0f);
  EXPECT_FLOAT_EQ(Linear_Luminance(Black), 0.0f);
  EXPECT_NEAR(Linear_Luminance(Grey(128)), 0.2159f, 1e-4);  // mid-grey is about a fifth of white's light
  EXPECT_NEAR(Linear_Luminance(0x0000FF), 0.2126f, 1e-4);   // pure red
  for (const float v : {0.0f, 0.02f, 0.3f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(To_Srgb(From_Srgb(v)), v, 1e-5);
}

TEST(Tone_Grid, EachQuarterIsTheMeanOfItsBlock) {
  // 4 x 4 into one cell: each quarter is a 2 x 2 block.
  const auto grid = Sample({{Black, White, White, White},
                            {White, Black, White, White},
                            {White, White, Black, Black},
                            {White, White, Black, Black}},
                           1, 1);
  EXPECT_FLOAT_EQ(grid.Quarter(0, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(grid.Quarter(0, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(grid.Quarter(0, 0, 2), 1.0f);
  EXPECT_FLOAT_EQ(grid.Quarter(0, 0, 3), 0.0f);
  EXPECT_FLOAT_EQ(grid.Cell(0, 0), 0.625f);
}

TEST(Tone_Grid, APixelACellEdgeCutsIsSharedInProportion) {
  // 3 pixels over 2 quarters: the middle one counts half in each.
  const auto grid = Sample({{Black, Grey(128), White}, {Black, Grey(128), White}}, 1, 1);
  const float grey = Linear_Luminance(Grey(128));
  EXPECT_NEAR(grid.Quarter(0, 0, 0), (0.0f + 0.5f * grey) / 1.5f, 1e-6);
  EXPECT_NEAR(grid.Quarter(0, 0, 1), (0.5f * grey + 1.0f) / 1.5f, 1e-6);
  EXPECT_NEAR(grid.Quarter(0, 0, 2), grid.Quarter(0, 0, 0), 1e-6);
}

TEST(Tone_Grid, AnEnlargedPixelFillsEveryCellItCovers) {
  const auto grid = Sample({{Black, White}}, 2, 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_FLOAT_EQ(grid.Cell(0, y), 0.0f);
    EXPECT_FLOAT_EQ(grid.Cell(1, y), 1.0f);
  }
}

TEST(Tone_Grid, CellsAreCentredOnThePicture) {
  // One black row in the middle of 9: the cells above and below it match.
  std::vector<std::vector<int32_t>> rows(9, std::vector<int32_t>(4, White));
  rows[4] = std::vector<int32_t>(4, Black);
  const auto grid = Sample(rows, 2, 3);
  EXPECT_FLOAT_EQ(grid.Cell(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(grid.Cell(0, 2), 1.0f);
  EXPECT_NEAR(grid.Cell(0, 1), 2.0f / 3.0f, 1e-6);
  EXPECT_NEAR(grid.Quarter(0, 1, 0), grid.Quarter(0, 1, 2), 1e-6);  // the row lies across the cell's middle
}

TEST(Tone_Grid, TheOrderOfTheRowsDoesNotMatter) {
  std::vector<std::vector<int32_t>> rows;
  for (int y = 0; y < 7; ++y) {
    rows.emplace_back();
    for (int x = 0; x < 5; ++x) rows.back().push_back(Grey((x * 37 + y * 59) % 256));
  }
  const auto down = Sample(rows, 2, 2);
  const auto up = Sample(rows, 2, 2, true);
  for (int q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(down.Quarter(1, 1, q), up.Quarter(1, 1, q));
  // And the whole picture's light is kept: the mean of the cells is the mean of the pixels.
  double pixels = 0, cells = 0;
  for (const auto& row : rows) {
    for (const int32_t c : row) pixels += Linear_Luminance(c) / 35.0;
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) cells += down.Cell(x, y) / 4.0;
  }
  EXPECT_NEAR(cells, pixels, 1e-5);
}

}  // namespace
}  // namespace glyphora::fine
