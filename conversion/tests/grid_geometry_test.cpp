// Grid sizes from picture sizes, the size label and the picture tooltip.
#include "conversion/grid_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/picture_box_labels.h"

namespace glyphora {
namespace {

TEST(Grid_For, RowsAndSizeLabel) {
  // Rows are the line width times height / width, cut to a whole number: 20 * 56 / 60 = 18.67
  // gives 18. The ratio is in single precision, so 640 x 448 at 100 gives 69 and not 70. The label
  // counts two bytes per character plus CR LF per row: (20 * 2 + 2) * 18 = 756.
  const struct {
    const char* name;
    int source_width, source_height, line_width;
    int rows;
    const char16_t* label;
  } cases[] = {
      {"built-in at 20", 60, 56, 20, 18, u"756Bytes"},
      {"built-in at 60 (56.0000002)", 60, 56, 60, 56, u"6,832Bytes"},
      {"built-in at 160", 60, 56, 160, 149, u"47,978Bytes"},
      {"640 x 448 at 100 (ratio 0.699999988)", 640, 448, 100, 69, nullptr},
      {"640 x 448 at 20", 640, 448, 20, 13, nullptr},
      {"640 x 480 at 50", 640, 480, 50, 37, u"3,774Bytes"},
      {"1000 x 5: no rows", 1000, 5, 60, 0, u"00Bytes"},
      {"1000 x 5 at 160", 1000, 5, 160, 0, u"00Bytes"},
      {"square at 160", 100, 100, 160, 160, u"51,520Bytes"},
      {"one pixel", 1, 1, 20, 20, u"840Bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid_Size grid = Grid_For(c.source_width, c.source_height, c.line_width);
    EXPECT_EQ(grid.columns, c.line_width);
    EXPECT_EQ(grid.rows, c.rows);
    EXPECT_FALSE(grid.capped);
    EXPECT_EQ(grid.outer_width(), static_cast<float>(c.line_width + 2));
    EXPECT_EQ(grid.outer_height(), static_cast<float>(c.rows + 2));
    if (c.label) {
      // Size_Label is given the outer sizes, two more than the grid each way, and has to take
      // those two off again.
      EXPECT_EQ(Size_Label(grid.outer_width(), grid.outer_height()), c.label);
    }
  }
}

TEST(Grid_For, TallPicturesAreCapped) {
  // Exactly Max_Grid_Rows rows are not marked as capped, one more is. The last case asks for
  // 320,000,000,000 rows, more than an int holds, so the limit has to apply before the count
  // becomes an int.
  const struct {
    int source_width, source_height, line_width;
    int rows;
    bool capped;
  } cases[] = {
      {1, 10000, 160, Max_Grid_Rows, true},  // asks for 1,600,000 rows
      {1, Max_Grid_Rows, 1, Max_Grid_Rows, false},
      {1, Max_Grid_Rows + 1, 1, Max_Grid_Rows, true},
      {1, 2000000000, 160, Max_Grid_Rows, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source_height) + " at " + std::to_string(c.line_width));
    const Grid_Size grid = Grid_For(c.source_width, c.source_height, c.line_width);
    EXPECT_EQ(grid.rows, c.rows);
    EXPECT_EQ(grid.capped, c.capped);
  }
  // The 16-bit row counters of the run and the picture box's height stay in range.
  EXPECT_LE(Grid_For(1, 10000, 160).outer_height(), 32767.0f);
}

TEST(Size_Label, LargeGridGroupsDigits) {
  EXPECT_EQ(Size_Label(162.0f, static_cast<float>(Max_Grid_Rows + 2)), u"10,550,330Bytes");
  EXPECT_EQ(Size_Label(22.0f, 3.0f), u"42Bytes");  // the smallest non-empty grid
}

TEST(Picture_Tooltip, FileNameAndSize) {
  // The name starts after the last backslash or, as in D:cat.gif, after the drive's colon. In code
  // page 932 the second byte of 表 and ソ equals the backslash, so a search by bytes would cut these
  // names in the wrong place.
  const struct {
    const char16_t* path;
    int width, height;
    const char16_t* tooltip;
  } cases[] = {
      {u"D:\\pics\\cat.jpg", 640, 480, u"cat.jpg(640×480)"},
      {u"D:cat.gif", 60, 56, u"cat.gif(60×56)"},
      {u"cat.bmp", 1, 10000, u"cat.bmp(1×10000)"},
      {u"C:\\表\\ソ.bmp", 3, 4, u"ソ.bmp(3×4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.path));
    EXPECT_EQ(Picture_Tooltip(c.path, c.width, c.height), c.tooltip);
  }
}

}  // namespace
}  // namespace glyphora
