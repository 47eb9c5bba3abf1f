// Area sampling on small pictures, against means worked out by hand and
// against each sub-cell's mean worked out from its definition in double precision.
#include "fine/tone_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fine/light.h"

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

// Colours that vary in every channel from pixel to pixel, so that a channel's
// weight or a pixel's place going wrong shows.
std::vector<std::vector<int32_t>> Colour_Picture(int width, int height) {
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(height));
  uint32_t state = 12345;
  for (auto& row : rows) {
    for (int x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      row.push_back(static_cast<int32_t>((state >> 8) & 0xFFFFFF));
    }
  }
  return rows;
}

// The light of a colour worked out afresh in double precision.
double Reference_Light(int32_t colour) {
  const auto linear = [](uint32_t byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const auto c = static_cast<uint32_t>(colour);
  return 0.2126 * linear(c & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear((c >> 16) & 0xFF);
}

// How much of [a, b) lies in [c, d).
double Overlap(double a, double b, double c, double d) { return std::max(0.0, std::min(b, d) - std::max(a, c)); }

// Sub-cell (sx, sy)'s mean light straight from its definition: every pixel's
// light times the area of it inside the sub-cell's rectangle, over that area.
double Reference_Sub_Cell(const std::vector<std::vector<int32_t>>& rows, int columns, int grid_rows, int sx, int sy) {
  const double width = static_cast<double>(rows[0].size()), height = static_cast<double>(rows.size());
  const double cell_w = width / (2 * columns), cell_h = height / (2 * grid_rows);
  const double left = sx * cell_w, top = sy * cell_h;
  double sum = 0;
  for (size_t y = 0; y < rows.size(); ++y) {
    const auto row_top = static_cast<double>(y);
    const double dy = Overlap(row_top, row_top + 1, top, top + cell_h);
    if (dy == 0) continue;
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const auto pixel_left = static_cast<double>(x);
      sum += dy * Overlap(pixel_left, pixel_left + 1, left, left + cell_w) * Reference_Light(rows[y][x]);
    }
  }
  return sum / (cell_w * cell_h);
}

TEST(Tone_Grid, EverySubCellIsTheMeanOfItsRectangle) {
  struct Case {
    int width, height, columns, rows;
  };
  const Case cases[] = {
      {7, 5, 2, 1},     // reduced, odd sizes: pixels cut on both axes
      {13, 11, 3, 2},   // reduced, cut unevenly
      {64, 48, 5, 3},   // reduced a lot
      {6, 4, 3, 2},     // one pixel a sub-cell
      {3, 2, 4, 5},     // enlarged: each pixel over several sub-cells
      {5, 3, 4, 2},     // enlarged, pixels cut by sub-cell edges
      {17, 2, 3, 4},    // reduced across, enlarged down
      {1, 1, 3, 2},     // one pixel fills the grid
      {1, 1, 1, 1},
      {1, 9, 1, 2},     // one column of pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " into " + std::to_string(c.columns) +
                 "x" + std::to_string(c.rows));
    const auto rows = Colour_Picture(c.width, c.height);
    const auto grid = Sample(rows, c.columns, c.rows);
    for (int y = 0; y < 2 * c.rows; ++y) {
      for (int x = 0; x < 2 * c.columns; ++x) {
        const float quarter = grid.Quarter(x / 2, y / 2, 2 * (y % 2) + x % 2);
        EXPECT_NEAR(quarter, Reference_Sub_Cell(rows, c.columns, c.rows, x, y), 2e-6) << "sub-cell " << x << ", " << y;
      }
    }
    // A whole row of cells read at once holds the same lights (to the last
    // bit or so: on the x87 unit a sum kept in a register has more bits than
    // one stored).
    for (int y = 0; y < c.rows; ++y) {
      const Tone_Grid::Cell_Row row = grid.Row(y);
      for (int x = 0; x < c.columns; ++x) {
        for (int q = 0; q < 4; ++q) {
          EXPECT_FLOAT_EQ(row.Quarter(x, q), grid.Quarter(x, y, q)) << x << ", " << y << ", " << q;
        }
        EXPECT_FLOAT_EQ(row.Cell(x), grid.Cell(x, y));
      }
    }
  }
}

TEST(Tone_Grid, EveryFormOfRowGivesTheSameGrid) {
  // A picture of palette indexes, and the same pixels as colours and as
  // bytes of blue, green and red (3 a pixel, and 4 with a byte that counts
  // for nothing).
  constexpr int Width = 11, Height = 7;
  const auto palette_rows = Colour_Picture(16, 16);
  std::vector<int32_t> palette;
  for (const auto& row : palette_rows) palette.insert(palette.end(), row.begin(), row.end());
  std::vector<float> palette_light;
  for (const int32_t colour : palette) palette_light.push_back(Linear_Luminance(colour));

  Tone_Grid from_colours(Width, Height, 3, 2), from_bgr(Width, Height, 3, 2), from_bgrx(Width, Height, 3, 2),
      from_indexes(Width, Height, 3, 2);
  for (int y = 0; y < Height; ++y) {
    std::vector<uint8_t> indexes, bgr, bgrx;
    std::vector<int32_t> colours;
    for (int x = 0; x < Width; ++x) {
      const auto index = static_cast<uint8_t>((x * 97 + y * 31) % 256);
      const auto c = static_cast<uint32_t>(palette[index]);
      indexes.push_back(index);
      colours.push_back(palette[index]);
      const uint8_t blue = static_cast<uint8_t>(c >> 16), green = static_cast<uint8_t>(c >> 8), red = static_cast<uint8_t>(c);
      bgr.insert(bgr.end(), {blue, green, red});
      bgrx.insert(bgrx.end(), {blue, green, red, static_cast<uint8_t>(x * 51)});
    }
    from_colours.Add_Row(y, colours.data());
    from_bgr.Add_Bgr_Row(y, bgr.data(), 3);
    from_bgrx.Add_Bgr_Row(y, bgrx.data(), 4);
    from_indexes.Add_Indexed_Row(y, indexes.data(), palette_light.data());
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      for (int q = 0; q < 4; ++q) {
        const float expected = from_colours.Quarter(x, y, q);
        EXPECT_FLOAT_EQ(from_bgr.Quarter(x, y, q), expected);
        EXPECT_FLOAT_EQ(from_bgrx.Quarter(x, y, q), expected);
        EXPECT_FLOAT_EQ(from_indexes.Quarter(x, y, q), expected);
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::fine

namespace glyphora::fine {
namespace {

// Adam7's passes: the first column, the spacing of the columns, the first
// row and the spacing of the rows of each.
constexpr int Passes[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                              {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

TEST(Tone_Grid, RowsInTheirPassesPartsGiveTheWholeRowsMeans) {
  // Shrunk, enlarged, and cut across pixels both ways; each against the same
  // picture added a whole row at a time.
  const struct {
    int width, height, columns, rows;
  } cases[] = {{61, 47, 7, 5}, {9, 9, 4, 3}, {3, 5, 8, 9}, {1, 1, 2, 2}, {33, 7, 5, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<std::vector<int32_t>> rows(static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) rows[static_cast<size_t>(y)].push_back(Grey((x * 37 + y * 91) % 256));
    }
    const Tone_Grid whole = Sample(rows, c.columns, c.rows);
    Tone_Grid parts(c.width, c.height, c.columns, c.rows);
    for (const auto& [first, spacing, top, down] : Passes) {
      for (int y = top; y < c.height; y += down) {
        std::vector<int32_t> part;
        for (int x = first; x < c.width; x += spacing) part.push_back(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        if (!part.empty()) {
          parts.Add_Spaced_Row(y, part.data(), static_cast<size_t>(first), static_cast<size_t>(spacing), part.size());
        }
      }
    }
    for (int y = 0; y < c.rows; ++y) {
      for (int x = 0; x < c.columns; ++x) {
        for (int q = 0; q < 4; ++q) EXPECT_NEAR(parts.Quarter(x, y, q), whole.Quarter(x, y, q), 1e-5f) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::fine
