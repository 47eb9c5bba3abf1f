// The stretch rule against source columns and rows read off Wine's StretchBlt.
#include "conversion/stretch_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphora {
namespace {

std::vector<int> Source_Indexes(int dest_extent, int source_extent, Stretch_Axis axis) {
  std::vector<int> indexes;
  for (int x = 0; x < dest_extent; ++x) indexes.push_back(Stretch_Source_Index(x, dest_extent, source_extent, axis));
  return indexes;
}

TEST(Stretch_Source_Index, HorizontalShrinkTakesTheLastCentre) {
  // The built-in picture at 20 characters: 59 source columns over 21.
  const std::vector<int> wine = {2,  5,  7,  10, 13, 16, 19, 21, 24, 27, 30,
                                 33, 36, 38, 41, 44, 47, 50, 52, 55, 58};
  // The horizontal shrink is floor((x + 1) * s / d - 1/2): x = 0 gives 2.81 - 0.5 = 2.31, so 2,
  // and x = 20 gives 58.5, so 58, the last source column.
  EXPECT_EQ(Source_Indexes(21, 59, Stretch_Axis::Horizontal), wine);
  // 639 columns over 51: Wine starts 12, 24, 37, 49, 62.
  const std::vector<int> first = Source_Indexes(51, 639, Stretch_Axis::Horizontal);
  // The step is 639 / 51 = 12.53, so the first two values are 12.03 and 24.56, cut to 12 and 24.
  EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 5), (std::vector<int>{12, 24, 37, 49, 62}));
}

TEST(Stretch_Source_Index, Cases) {
  // A single destination column is a case of its own: the shrink formula would give 58 for 59
  // columns, but the expected index is 57. A single row follows the vertical rule, y * s / d
  // rounded, and gives 0. That rule can stop short of the last source row: 15 * 44 / 16 = 41.25
  // gives 41 out of 0..43, where the horizontal one reaches 43.
  const struct {
    const char* name;
    int dest, dest_extent, source_extent;
    Stretch_Axis axis;
    int source;
  } cases[] = {
      {"identity", 7, 30, 30, Stretch_Axis::Horizontal, 7},
      {"identity vertical", 29, 30, 30, Stretch_Axis::Vertical, 29},
      {"one destination column takes the last but one", 0, 1, 59, Stretch_Axis::Horizontal, 57},
      {"one destination column from two", 0, 1, 2, Stretch_Axis::Horizontal, 0},
      {"one destination row takes the first", 0, 1, 59, Stretch_Axis::Vertical, 0},
      // Vertical shrink rounds to nearest: 44 rows over 16, y = 3 => 8.25 => 8; y = 2 => 5.5 => 6.
      {"vertical shrink rounds down", 3, 16, 44, Stretch_Axis::Vertical, 8},
      {"vertical shrink rounds half up", 2, 16, 44, Stretch_Axis::Vertical, 6},
      {"vertical shrink last row", 15, 16, 44, Stretch_Axis::Vertical, 41},
      // Horizontal: floor((x + 1) * 44 / 16 - 1/2): x = 0 => 2.25 => 2; x = 1 => 5.
      {"horizontal shrink first", 0, 16, 44, Stretch_Axis::Horizontal, 2},
      {"horizontal shrink second", 1, 16, 44, Stretch_Axis::Horizontal, 5},
      {"horizontal shrink last", 15, 16, 44, Stretch_Axis::Horizontal, 43},
      // Enlarge: ceil((2x + 1) s / 2d) - 1. 2 over 4: x = 1 => ceil(0.75) - 1 = 0;
      // x = 2 => ceil(1.25) - 1 = 1. 2 over 3: x = 1 lands exactly on 1 => 0.
      {"enlarge", 1, 4, 2, Stretch_Axis::Horizontal, 0},
      {"enlarge next", 2, 4, 2, Stretch_Axis::Vertical, 1},
      {"enlarge: exact tie goes to the lower pixel", 1, 3, 2, Stretch_Axis::Horizontal, 0},
      {"enlarge: after the tie", 2, 3, 2, Stretch_Axis::Vertical, 1},
      {"enlarge from one pixel", 20, 21, 1, Stretch_Axis::Horizontal, 0},
      {"built-in at 160, first column", 0, 161, 59, Stretch_Axis::Horizontal, 0},
      {"built-in at 160, last column", 160, 161, 59, Stretch_Axis::Horizontal, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Stretch_Source_Index(c.dest, c.dest_extent, c.source_extent, c.axis), c.source);
  }
}

TEST(Stretch_Source_Index, StaysInsideTheSourceAndKeepsOrder) {
  for (const Stretch_Axis axis : {Stretch_Axis::Horizontal, Stretch_Axis::Vertical}) {
    // The ranges cover shrinking, equal and enlarging extents, with a single pixel on either side
    // included.
    for (int s = 1; s <= 120; ++s) {
      for (int d = 1; d <= 170; ++d) {
        // Starting at 0 makes the first comparison also the check that no index is negative.
        int previous = 0;
        for (int x = 0; x < d; ++x) {
          const int src = Stretch_Source_Index(x, d, s, axis);
          // Equal neighbours are allowed, since enlarging repeats pixels. ASSERT ends the test at
          // the first failure; otherwise a wrong rule could print a message for each of some 3.5
          // million indexes.
          ASSERT_GE(src, previous) << "s " << s << " d " << d << " x " << x;
          ASSERT_LT(src, s) << "s " << s << " d " << d << " x " << x;
          previous = src;
        }
      }
    }
  }
}

}  // namespace
}  // namespace glyphora
