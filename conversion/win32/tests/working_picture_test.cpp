// The picture boxes, the picture loader and Pic_Resize under Wine: loading each
// format, the grid sizes and size labels, point reads inside and outside the
// grid, and which source pixels the stretch takes.
#include "conversion/win32/working_picture_win32.h"

#include <gtest/gtest.h>

#include "conversion/stretch_rule.h"
#include "conversion/win32/picture_loader_win32.h"
#include "platform/runtime.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

// Drives a real pair of picture boxes inside a test window and checks what they report after each
// load or resize. The fixture creates the boxes over a fake host, whose caption supplies the line
// width and which catches the size label. A test sets the width through Resize_To, loads a fixture
// picture, and then reads sizes, labels and pixels back from the boxes. Create fills only the
// source box, so a test has to resize or load before it reads the grid. Loads expected to raise a
// message need a dialog answerer in place beforehand.
Text Fixture(Text_View name) { return Program().folder + u"\\fixtures\\" + Text(name); }

// Plays the window's part: Pic_Resize asks for the caption on each call, so changing line_width
// takes effect at the next resize or load, and size_label holds the last label it was given.
class Fake_Window_Labels : public Working_Picture_Host {
 public:
  Text Line_Width_Caption() const override { return line_width; }
  void Set_Size_Label(Text_View caption) override { size_label = Text(caption); }
  Text line_width = u"60";
  Text size_label;
};

class Working_Picture_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = parent_window_.Handle();
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(boxes_.Create(parent_, {4, 24}, {50, 71}, {20, 40}));
  }

  // Changing the caption alone leaves the grid as it was; the call to Pic_Resize is what reads it
  // and rebuilds from the picture now in Pic0.
  void Resize_To(Text_View width) {
    labels_.line_width = Text(width);
    boxes_.Pic_Resize();
  }

  testing::Test_Parent_Window parent_window_;
  HWND parent_ = nullptr;
  Fake_Window_Labels labels_;
  // Holds a reference to labels_, so it is declared after it: members are destroyed in reverse
  // order, and the host outlives the boxes.
  Working_Picture_Boxes boxes_{labels_};
};

TEST_F(Working_Picture_Test, StartsWithTheBuiltInPicture) {
  EXPECT_EQ(boxes_.Pic0().Width(), 60.0f);
  EXPECT_EQ(boxes_.Pic0().Height(), 56.0f);
  EXPECT_FALSE(IsWindowVisible(boxes_.Pic0().Handle()));
  // Only Load_Picture sets the path, so the built-in picture has none.
  EXPECT_TRUE(boxes_.Pic_File().empty());
  EXPECT_EQ(boxes_.Pic().Tooltip(), Pic_Initial_Tooltip);
  // A photograph: not one flat colour.
  EXPECT_NE(boxes_.Pic0().Point(10, 10), boxes_.Pic0().Point(30, 30));
}

TEST_F(Working_Picture_Test, GridSizesAndLabels) {
  // The outer sizes are the grid plus a one-pixel border on each side. At 20 the 60 x 56 picture
  // gives 20 * 56 / 60 = 18.67, cut to 18 rows. The label counts two bytes a character and two for
  // each line end: 2 * 18 * (20 + 1) = 756.
  const struct {
    const char16_t* width;
    float outer_width;
    float outer_height;
    const char16_t* label;
  } cases[] = {
      {u"20", 22, 20, u"756Bytes"},
      {u"60", 62, 58, u"6,832Bytes"},
      {u"160", 162, 151, u"47,978Bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.width));
    Resize_To(c.width);
    EXPECT_EQ(boxes_.Width(), c.outer_width);
    EXPECT_EQ(boxes_.Height(), c.outer_height);
    EXPECT_EQ(labels_.size_label, c.label);
    RECT client{};
    GetClientRect(boxes_.Pic().Handle(), &client);  // the flat border takes one pixel a side
    EXPECT_EQ(client.right, static_cast<LONG>(c.outer_width) - 2);
    EXPECT_EQ(client.bottom, static_cast<LONG>(c.outer_height) - 2);
  }
}

TEST_F(Working_Picture_Test, PointReadsInsideAndOutsideTheGrid) {
  Resize_To(u"20");  // 20 x 18 grid
  // Each point lies just past an edge, or past both at the far corner, so an off-by-one in the
  // bounds shows up here.
  for (const POINT outside : {POINT{-1, 0}, POINT{0, -1}, POINT{20, 0}, POINT{0, 18}, POINT{20, 18}}) {
    EXPECT_EQ(boxes_.Point(outside.x, outside.y), -1) << outside.x << "," << outside.y;
  }
  for (const POINT inside : {POINT{0, 0}, POINT{19, 17}, POINT{10, 9}}) {
    const int32_t colour = boxes_.Point(inside.x, inside.y);
    // A colour uses only the low 24 bits, while the -1 for a point outside the grid has the high
    // bits set, so this also tells the two apart.
    EXPECT_EQ(colour & ~0xFFFFFF, 0) << inside.x << "," << inside.y;
  }
}

TEST_F(Working_Picture_Test, LoadsEachFormat) {
  const char16_t* files[] = {u"quad-64x48.bmp", u"quad-64x48.gif", u"quad-64x48.jpg"};
  for (const char16_t* file : files) {
    SCOPED_TRACE(Text_To_Utf8(file));
    Resize_To(u"20");
    ASSERT_TRUE(boxes_.Load_Picture(Fixture(file)));
    EXPECT_EQ(boxes_.Pic0().Width(), 64.0f);
    EXPECT_EQ(boxes_.Pic0().Height(), 48.0f);
    EXPECT_EQ(boxes_.Pic_File(), Fixture(file));
    EXPECT_EQ(boxes_.Pic().Tooltip(), Text(file) + u"(64×48)");
    EXPECT_EQ(boxes_.Width(), 22.0f);  // 64 x 48 at 20: 15 rows
    EXPECT_EQ(boxes_.Height(), 17.0f);
    // Quadrant centres: red, lime, blue, white (JPEG within a few levels).
    const struct {
      int x, y;
      // Colours are in COLORREF order, 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
      int32_t colour;
    } samples[] = {{5, 3, 0x0000FF}, {15, 3, 0x00FF00}, {5, 11, 0xFF0000}, {15, 11, 0xFFFFFF}};
    for (const auto& s : samples) {
      const int32_t got = boxes_.Point(s.x, s.y);
      // Compares the channels one by one: on the whole number, one level of blue would weigh
      // 65,536 times as much as one of red.
      for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR((got >> shift) & 0xFF, (s.colour >> shift) & 0xFF, 3)
            << "at " << s.x << "," << s.y;
      }
    }
  }
}

// Run-length compressed BMP files, whose rows in the bottom right corner end
// early: the system's loader leaves what the codes pass over black, as the
// front end does with the same files.
TEST_F(Working_Picture_Test, LoadsRunLengthCompressedBmp) {
  for (const char16_t* file : {u"quad-64x48-rle8.bmp", u"quad-64x48-rle4.bmp"}) {
    SCOPED_TRACE(Text_To_Utf8(file));
    Resize_To(u"20");
    ASSERT_TRUE(boxes_.Load_Picture(Fixture(file)));
    EXPECT_EQ(boxes_.Pic0().Width(), 64.0f);
    EXPECT_EQ(boxes_.Pic0().Height(), 48.0f);
    const struct {
      int x, y;
      int32_t colour;
    } samples[] = {{5, 3, 0x0000FF}, {15, 3, 0x00FF00}, {5, 11, 0xFF0000}, {15, 11, 0xFFFFFF},
                   {5, 14, 0xFF0000}, {15, 14, 0x000000}};
    // Run-length coding loses nothing, so the colours must match exactly. Row 14 is the last of
    // the 15 grid rows: still blue on the left, but black on the right.
    for (const auto& s : samples) EXPECT_EQ(boxes_.Point(s.x, s.y), s.colour) << "at " << s.x << "," << s.y;
  }
}

TEST_F(Working_Picture_Test, FailedLoadChangesNothing) {
  Resize_To(u"60");
  const int32_t before = boxes_.Point(30, 30);
  // The last path is a folder, which exists but cannot be read as a picture.
  const Text failures[] = {Fixture(u"not-a-picture.bmp"), Fixture(u"missing.gif"), Program().folder};
  for (const Text& path : failures) {
    SCOPED_TRACE(Text_To_Utf8(path));
    // Must be in place before the load, because the message box holds up Load_Picture until it is
    // answered.
    testing::Dialog_Answerer answerer(u"Glyphora", IDOK);
    EXPECT_FALSE(boxes_.Load_Picture(path));
    const auto seen = answerer.Result();
    ASSERT_TRUE(seen.seen);
    EXPECT_NE(seen.message.find(u"画像を読み込めません"), Text::npos);
    EXPECT_NE(seen.message.find(path), Text::npos);
    EXPECT_EQ(boxes_.Pic0().Width(), 60.0f);
    EXPECT_EQ(boxes_.Pic0().Height(), 56.0f);
    EXPECT_TRUE(boxes_.Pic_File().empty());
    // The file is loaded into a scratch box first, so a failure returns before Pic0 is swapped or
    // the grid rebuilt.
    EXPECT_EQ(boxes_.Point(30, 30), before);
  }
}

TEST_F(Working_Picture_Test, APictureTooLargeForABitmapIsRefusedAndThePreviousOneStays) {
  Resize_To(u"60");
  const Text previous = Fixture(u"quad-64x48.bmp");
  ASSERT_TRUE(boxes_.Load_Picture(previous));
  const float width = boxes_.Width(), height = boxes_.Height();
  const int32_t before = boxes_.Point(50, 40);

  // A metafile that claims 50,000 x 50,000 pixels: the loader takes it, but no
  // bitmap of that size can be made for it.
  testing::Dialog_Answerer answerer(u"Glyphora", IDOK);
  EXPECT_FALSE(boxes_.Load_Picture(Fixture(u"huge-50000x50000.emf")));
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  // This wording comes from the loader's reason, not from the message about a grid that is too
  // large, so the picture was refused before it reached Pic0.
  EXPECT_NE(seen.message.find(u"画像が大きすぎます"), Text::npos) << Text_To_Utf8(seen.message);
  EXPECT_EQ(boxes_.Pic0().Width(), 64.0f);
  EXPECT_EQ(boxes_.Pic0().Height(), 48.0f);
  EXPECT_EQ(boxes_.Pic_File(), previous);
  EXPECT_EQ(boxes_.Pic().Tooltip(), u"quad-64x48.bmp(64×48)");
  EXPECT_EQ(boxes_.Width(), width);
  EXPECT_EQ(boxes_.Height(), height);
  EXPECT_EQ(boxes_.Point(50, 40), before);
}

// Every pixel of the coordinate picture holds its own column in red and its row
// in green, so a grid pixel tells which source pixel the stretch took.
TEST_F(Working_Picture_Test, StretchTakesTheSourcePixelsOfTheRule) {
  ASSERT_TRUE(boxes_.Load_Picture(Fixture(u"coords-200x150.bmp")));
  for (const char16_t* width : {u"20", u"60", u"100", u"160"}) {
    SCOPED_TRACE(Text_To_Utf8(width));
    Resize_To(width);
    const int columns = static_cast<int>(boxes_.Width()) - 2;
    const int rows = static_cast<int>(boxes_.Height()) - 2;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        const int32_t colour = boxes_.Point(x, y);
        // The lengths mirror the StretchBlt call in Pic_Resize: the destination is one pixel
        // larger than the grid, the source one smaller than the 200 x 150 picture. At width 20,
        // 199 source columns go onto 21 destination columns, of which the grid shows 20.
        const int source_x = Stretch_Source_Index(x, columns + 1, 199, Stretch_Axis::Horizontal);
        const int source_y = Stretch_Source_Index(y, rows + 1, 149, Stretch_Axis::Vertical);
        // Stops at the first mismatch; at width 160 the grid has 160 * 120 = 19,200 pixels that
        // could each report one.
        ASSERT_EQ(colour & 0xFF, source_x) << "column " << x << " row " << y;
        ASSERT_EQ((colour >> 8) & 0xFF, source_y) << "column " << x << " row " << y;
      }
    }
  }
}

TEST_F(Working_Picture_Test, LastColumnAndRowNeverReachTheGrid) {
  ASSERT_TRUE(boxes_.Load_Picture(Fixture(u"coords-200x150.bmp")));
  for (const char16_t* width : {u"20", u"160"}) {
    Resize_To(width);
    const int columns = static_cast<int>(boxes_.Width()) - 2;
    const int rows = static_cast<int>(boxes_.Height()) - 2;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        const int32_t colour = boxes_.Point(x, y);
        // Columns run from 0 to 199 and rows from 0 to 149, so reading either last value would
        // mean the stretch had reached the edge it leaves out. This holds without relying on
        // Stretch_Source_Index.
        ASSERT_LT(colour & 0xFF, 199);
        ASSERT_LT((colour >> 8) & 0xFF, 149);
      }
    }
  }
}

}  // namespace
}  // namespace glyphora

namespace glyphora {
namespace {

TEST_F(Working_Picture_Test, OnePixelHighOrWideStillShows) {
  // 50 x 1 at 60 gives floor(60 * 0.02) = 1 row; 1 x 10000 at 20 is capped below.
  Resize_To(u"60");
  // Leaving out the last row would leave a source height of 0 here; Pic_Resize keeps at least 1,
  // so the single row still fills the grid.
  ASSERT_TRUE(boxes_.Load_Picture(Fixture(u"row-50x1.bmp")));
  ASSERT_EQ(boxes_.Height(), 3.0f);
  for (int x = 0; x < 60; x += 7) EXPECT_EQ(boxes_.Point(x, 0), 0xC80000) << "column " << x;
}

TEST_F(Working_Picture_Test, TooManyRowsAreCappedWithAMessage) {
  Resize_To(u"20");
  testing::Dialog_Answerer answerer(u"Glyphora", IDOK);
  // The picture asks for 20 * 10000 = 200,000 rows. Cutting them to 32,765 counts as success, so
  // the load returns true although a message is shown.
  ASSERT_TRUE(boxes_.Load_Picture(Fixture(u"column-1x10000.bmp")));
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_NE(seen.message.find(u"32765"), Text::npos);
  EXPECT_EQ(boxes_.Width(), 22.0f);
  EXPECT_EQ(boxes_.Height(), 32767.0f);
  EXPECT_EQ(boxes_.Point(0, 0), 0x0000C8);
  // The last row inside the capped grid; the next one down already reads as outside.
  EXPECT_EQ(boxes_.Point(19, 32764), 0x0000C8);
  EXPECT_EQ(boxes_.Point(0, 32765), -1);
  EXPECT_EQ(labels_.size_label, u"1,376,130Bytes");  // 2 x 32765 x 21
}

}  // namespace
}  // namespace glyphora
