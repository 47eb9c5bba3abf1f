// Scaling a decoded picture into the character grid.
#include "engine/grid_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace glyphora::engine {
namespace {

using pictures::Picture;
using pictures::Rgb;
constexpr int32_t White = Rgb(255, 255, 255), Black = Rgb(0, 0, 0), Grey = Rgb(128, 128, 128),
                  Red = Rgb(255, 0, 0);

TEST(Grid_Picture, LastSourceColumnAndRowNeverReachTheGrid) {
  // 4 x 2: white, black, grey, red on top; red below. At 20 characters: 10 rows.
  Picture source(4, 2, Red);
  source.Set(0, 0, White);
  source.Set(1, 0, Black);
  source.Set(2, 0, Grey);
  const Grid_Size size = Grid_For(4, 2, 20);
  ASSERT_EQ(size.rows, 10);
  const Grid_Picture grid(source, size);
  EXPECT_EQ(grid.Width(), 22.0f);
  EXPECT_EQ(grid.Height(), 12.0f);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
      // Three source columns over 21: seven grid columns each (the 21st is cut off).
      EXPECT_EQ(grid.Point(x, y), x < 7 ? White : x < 14 ? Black : Grey);
    }
  }
  EXPECT_EQ(grid.Point(-1, 0), -1);
  EXPECT_EQ(grid.Point(20, 0), -1);
  EXPECT_EQ(grid.Point(0, 10), -1);
  EXPECT_EQ(grid.Point(0, -1), -1);
}

TEST(Grid_Picture, TakesTheColumnsWineTakes) {
  // Each source pixel carries its own coordinates: red = x, green = y.
  Picture source(60, 56);
  for (int y = 0; y < 56; ++y) {
    for (int x = 0; x < 60; ++x) source.Set(x, y, Rgb(static_cast<unsigned>(x), static_cast<unsigned>(y), 0));
  }
  const Grid_Picture grid(source, Grid_For(60, 56, 20));
  std::vector<int> columns;
  for (int x = 0; x < 20; ++x) columns.push_back(grid.Point(x, 0) & 0xFF);
  EXPECT_EQ(columns, (std::vector<int>{2, 5, 7, 10, 13, 16, 19, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 50, 52, 55}));
  std::set<int> rows;
  for (int y = 0; y < 18; ++y) rows.insert((grid.Point(0, y) >> 8) & 0xFF);
  EXPECT_EQ(rows.size(), 18u);
  EXPECT_EQ(*rows.rbegin() < 55, true) << "the last source row stays out";
}

TEST(Grid_Picture, ReadRowGivesWhatPointGives) {
  // A 12 x 9 picture enlarged to 160 characters repeats each source row over
  // many grid rows; a row read past the grid's right edge, above or below it
  // is -1 there, as Point is.
  Picture source(12, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) source.Set(x, y, Rgb(static_cast<unsigned>(x), static_cast<unsigned>(y), 7));
  }
  const Grid_Size size = Grid_For(12, 9, 160);
  const Grid_Picture grid(source, size);
  ASSERT_GT(size.rows, 100);
  std::vector<int32_t> colours(static_cast<size_t>(size.columns) + 3, 0);
  std::set<int32_t> distinct_rows;
  for (int y = -1; y <= size.rows; ++y) {
    SCOPED_TRACE(::testing::Message() << "row " << y);
    grid.Read_Row(y, colours);
    for (int x = 0; x < static_cast<int>(colours.size()); ++x) ASSERT_EQ(colours[static_cast<size_t>(x)], grid.Point(x, y));
    distinct_rows.insert(grid.Point(0, y));
  }
  EXPECT_EQ(distinct_rows.size(), 8u + 1u) << "eight source rows reach the grid, and -1 outside it";
  std::vector<int32_t> short_row(5, 0);
  grid.Read_Row(3, short_row);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(short_row[static_cast<size_t>(x)], grid.Point(x, 3));
}

TEST(Grid_Picture, OnePixelPictureFillsTheGrid) {
  const Picture source(1, 1, Grey);
  const Grid_Size size = Grid_For(1, 1, 20);
  const Grid_Picture grid(source, size);
  ASSERT_EQ(size.rows, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(grid.Point(x, y), Grey);
  }
}

TEST(Grid_Picture, EmptyGrid) {
  const Picture source(1000, 5, Black);
  const Grid_Picture grid(source, Grid_For(1000, 5, 60));
  EXPECT_EQ(grid.Height(), 2.0f);
  EXPECT_EQ(grid.Point(0, 0), -1);
}

}  // namespace
}  // namespace glyphora::engine
