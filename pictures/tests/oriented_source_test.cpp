// A picture turned upright over its reader: every orientation, against Exif's
// own words (where the first row and column are shown) and a literal table;
// every layout the readers know, whole and in its stored rows; the rows and
// columns asked of the reader when only some are wanted; its errors; and the
// JPEG reduction with the sides swapped.
#include "pictures/oriented_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pictures/exif_orientation.h"
#include "pictures/picture_decode.h"
#include "pictures/tests/picture_writers.h"
#include "pictures/tests/scene_pictures.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;
using testing::Shown_Upright;

// A picture in memory as a reader, which records what it is asked for and
// checks that it is asked as readers must be.
class Picture_Source : public Row_Source {
 public:
  explicit Picture_Source(Picture picture, std::string error = {})
      : picture_(std::move(picture)), error_(std::move(error)) {
    width_ = picture_.width;
    height_ = picture_.height;
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    asked_rows.assign(rows.begin(), rows.end());
    asked_columns.assign(columns.begin(), columns.end());
    EXPECT_TRUE(std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end())
        << "rows not ascending, or repeated";
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end())) << "columns not ascending";
    std::vector<int32_t> colours(Column_Count(columns));
    for (const int y : rows) {
      EXPECT_TRUE(y >= 0 && y < height_) << "row " << y;
      for (size_t c = 0; c < colours.size(); ++c) colours[c] = picture_.At(static_cast<int>(Source_Column(columns, c)), y);
      take(y, colours.data());
    }
    return error_;
  }

  std::vector<int> asked_rows;
  std::vector<int> asked_columns;

 private:
  Picture picture_;
  std::string error_;
};

std::string Show(const Picture& picture) {
  std::string text;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) text += static_cast<char>('a' + picture.At(x, y));
    text += y + 1 < picture.height ? "/" : "";
  }
  return text;
}

// Pixels 0 to 5 shown as the letters a to f:  a b c
//                                              d e f
Picture Six_Pixels() {
  Picture picture(3, 2);
  for (int i = 0; i < 6; ++i) picture.Set(i % 3, i / 3, i);
  return picture;
}

TEST(Oriented_Source, TurnsEveryOrientationAsExifSaysAndAsShownUprightDoes) {
  const char* const expected[] = {
      "abc/def",   // 1 as stored
      "cba/fed",   // 2 mirrored
      "fed/cba",   // 3 half a turn
      "def/abc",   // 4 upside down
      "ad/be/cf",  // 5 transposed
      "da/eb/fc",  // 6 a quarter clockwise
      "fc/eb/da",  // 7 transversed
      "cf/be/ad",  // 8 a quarter anticlockwise
  };
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    Picture_Source stored(Six_Pixels());
    Oriented_Source upright(stored, orientation);
    const Decode_Result read = Read_Whole_Picture(upright);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(Show(read.picture), expected[orientation - 1]);
    EXPECT_EQ(Show(Shown_Upright(Six_Pixels(), orientation)), expected[orientation - 1]);
    EXPECT_EQ(upright.Width(), read.picture.width);
    EXPECT_EQ(upright.Height(), read.picture.height);
    EXPECT_EQ(upright.Orientation(), 1);
  }
}

TEST(Oriented_Source, AnOrientationOutsideOneToEightIsAsStored) {
  for (const int orientation : {0, 9, -1}) {
    Picture_Source stored(Six_Pixels());
    Oriented_Source upright(stored, orientation);
    EXPECT_EQ(Show(Read_Whole_Picture(upright).picture), "abc/def") << orientation;
  }
}

// The upright picture from the source's rows in their stored form, each
// checked to come once and, where the source holds the picture to turn it,
// in order from the top.
::testing::AssertionResult Stored_Rows_Are(Row_Source& source, const Picture& expected, bool in_order) {
  Picture picture(source.Width(), source.Height(), 0x7F000000);  // no colour a reader gives
  std::vector<int> times_taken(static_cast<size_t>(picture.height));
  int next = 0;
  bool ordered = true;
  const std::string error = source.Read_Stored([&](int y, const Stored_Row& row) {
    ++times_taken.at(static_cast<size_t>(y));
    ordered = ordered && y == next++;
    for (int x = 0; x < picture.width; ++x) picture.Set(x, y, row.Colour(static_cast<size_t>(x)));
  });
  if (!error.empty()) return ::testing::AssertionFailure() << error;
  if (std::any_of(times_taken.begin(), times_taken.end(), [](int n) { return n != 1; })) {
    return ::testing::AssertionFailure() << "a row not taken once";
  }
  if (in_order && !ordered) return ::testing::AssertionFailure() << "rows out of order";
  if (picture.width != expected.width || picture.height != expected.height || picture.pixels != expected.pixels) {
    return ::testing::AssertionFailure() << "other pixels";
  }
  return ::testing::AssertionSuccess();
}

TEST(Oriented_Source, EveryLayoutWholeAndInItsStoredRows) {
  for (const auto& picture : testing::Scene_Pictures()) {
    const Decode_Result stored = Decode_Picture(picture.bytes);
    ASSERT_TRUE(stored.Ok()) << picture.name << ": " << stored.error;
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(picture.name + ", orientation " + std::to_string(orientation));
      const Picture expected = Shown_Upright(stored.picture, orientation);
      for (const bool whole : {true, false}) {
        Byte_Input input = Byte_Input::From_Memory(picture.bytes);
        const Open_Result opened = Open_Picture(input);
        ASSERT_TRUE(opened.source) << opened.error;
        Oriented_Source upright(*opened.source, orientation);
        EXPECT_EQ(upright.Width(), expected.width);
        EXPECT_EQ(upright.Height(), expected.height);
        if (whole) {
          const Decode_Result read = Read_Whole_Picture(upright);
          EXPECT_TRUE(read.Ok()) << read.error;
          EXPECT_TRUE(read.picture.pixels == expected.pixels);
        } else {
          EXPECT_TRUE(Stored_Rows_Are(upright, expected, orientation >= 3));
        }
      }
    }
  }
}

// An interlaced PNG too large to hold gives its rows in parts, a pass's
// pixels at a time (Stored_Row::Form::Spaced): each pixel must still land
// once, where the orientation shows it.
TEST(Oriented_Source, TurnsTheSpacedRowsOfAnInterlacedPicture) {
  testing::Png_Layout layout{.width = 13, .height = 9, .colour_type = 2, .depth = 8, .interlaced = true};
  layout.sample = [](int x, int y, int channel) { return static_cast<uint32_t>((x * 19 + y * 7 + channel * 60) % 256); };
  const Bytes interlaced = testing::Make_Png(layout);
  const Decode_Result stored = Decode_Picture(interlaced);
  ASSERT_TRUE(stored.Ok()) << stored.error;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    Byte_Input input = Byte_Input::From_Memory(interlaced);
    const Open_Result opened = Open_Png_Holding(input, 0);
    ASSERT_TRUE(opened.source) << opened.error;
    Oriented_Source upright(*opened.source, orientation);
    const Picture expected = Shown_Upright(stored.picture, orientation);
    Picture picture(upright.Width(), upright.Height(), 0x7F000000);  // no colour a reader gives
    std::vector<int> times_set(picture.pixels.size());
    const std::string error = upright.Read_Stored([&](int y, const Stored_Row& row) {
      for (size_t k = 0; k < row.Pixels(static_cast<size_t>(picture.width)); ++k) {
        const auto x = static_cast<int>(row.Column(k));
        ASSERT_TRUE(x >= 0 && x < picture.width && y >= 0 && y < picture.height) << x << ", " << y;
        picture.Set(x, y, row.Colour(k));
        ++times_set[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
      }
    });
    ASSERT_EQ(error, "");
    EXPECT_TRUE(std::all_of(times_set.begin(), times_set.end(), [](int n) { return n == 1; }));
    EXPECT_TRUE(picture.pixels == expected.pixels);
  }
}

TEST(Oriented_Source, AsksOnlyForTheStoredRowsAndColumnsTheAskedOnesAre) {
  Picture scene(9, 7);
  for (int i = 0; i < 63; ++i) scene.Set(i % 9, i / 9, i * 1000);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const Picture expected = Shown_Upright(scene, orientation);
    const std::vector<int> rows = {0, 2, 3, expected.height - 1};
    const std::vector<int> columns = {0, 0, 1, 4, 4, 4, expected.width - 1};
    Picture_Source stored(scene);
    Oriented_Source upright(stored, orientation);
    std::vector<int> taken_rows;
    const std::string error = upright.Read(rows, columns, [&](int y, const int32_t* colours) {
      taken_rows.push_back(y);
      for (size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(colours[c], expected.At(columns[c], y)) << "row " << y << ", column " << columns[c];
      }
    });
    EXPECT_EQ(error, "");
    std::sort(taken_rows.begin(), taken_rows.end());
    EXPECT_EQ(taken_rows, rows);
    // Turned a quarter, the asked columns are stored rows, each read once,
    // and the asked rows stored columns.
    const size_t distinct_columns = std::set<int>(columns.begin(), columns.end()).size();
    const bool swapped = Swaps_Sides(orientation);
    EXPECT_EQ(stored.asked_rows.size(), swapped ? distinct_columns : rows.size());
    EXPECT_EQ(stored.asked_columns.size(), swapped ? rows.size() : columns.size());
  }
}

TEST(Oriented_Source, EveryColumnWhenNoneAreNamed) {
  Picture scene(5, 4);
  for (int i = 0; i < 20; ++i) scene.Set(i % 5, i / 5, i);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const Picture expected = Shown_Upright(scene, orientation);
    Picture_Source stored(scene);
    Oriented_Source upright(stored, orientation);
    const std::vector<int> rows = {1, expected.height - 1};
    const std::string error = upright.Read(rows, {}, [&](int y, const int32_t* colours) {
      for (int x = 0; x < expected.width; ++x) EXPECT_EQ(colours[x], expected.At(x, y)) << x << ", " << y;
    });
    EXPECT_EQ(error, "");
  }
}

TEST(Oriented_Source, PassesTheReadersErrorOn) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    Picture_Source stored(Six_Pixels(), "JPEG: the file is cut short");
    Oriented_Source upright(stored, orientation);
    int taken = 0;
    const std::vector<int> rows = {0, 1};
    EXPECT_EQ(upright.Read(rows, {}, [&](int, const int32_t*) { ++taken; }), "JPEG: the file is cut short");
    // A turned picture is handed over only once it is all read.
    if (Swaps_Sides(orientation)) {
      EXPECT_EQ(taken, 0) << orientation;
    }
    EXPECT_EQ(upright.Read_Stored([](int, const Stored_Row&) {}), "JPEG: the file is cut short") << orientation;
  }
}

TEST(Oriented_Source, ReducesAJpegWithItsSidesSwapped) {
  Picture scene(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) scene.Set(x, y, Rgb(static_cast<unsigned>(x * 4), static_cast<unsigned>(y * 8), 99));
  }
  const Bytes jpeg = testing::Make_Jpeg(scene);
  struct Case {
    int orientation;
    int min_width, min_height;  // upright
    int width, height;          // upright, reduced
  };
  // Turned a quarter, the picture is shown 32 x 64: keeping 8 x 2 of it, it
  // goes to a quarter, 8 x 16, where the sides unswapped would allow an
  // eighth; keeping 2 x 16, a quarter again, where they would allow a half.
  const Case cases[] = {{6, 8, 2, 8, 16}, {8, 8, 2, 8, 16}, {5, 2, 16, 8, 16}, {3, 8, 2, 8, 4}, {1, 16, 4, 16, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    Byte_Input input = Byte_Input::From_Memory(jpeg);
    const Open_Result opened = Open_Jpeg(input);
    ASSERT_TRUE(opened.source) << opened.error;
    Oriented_Source upright(*opened.source, c.orientation);
    upright.Prefer_Reduced(c.min_width, c.min_height);
    EXPECT_EQ(upright.Width(), c.width);
    EXPECT_EQ(upright.Height(), c.height);
    // The same pixels as the stored picture reduced alike, turned.
    Byte_Input again = Byte_Input::From_Memory(jpeg);
    const Open_Result reference = Open_Jpeg(again);
    ASSERT_TRUE(reference.source) << reference.error;
    reference.source->Prefer_Reduced(Swaps_Sides(c.orientation) ? c.min_height : c.min_width,
                                     Swaps_Sides(c.orientation) ? c.min_width : c.min_height);
    const Decode_Result stored = Read_Whole_Picture(*reference.source);
    EXPECT_TRUE(Stored_Rows_Are(upright, Shown_Upright(stored.picture, c.orientation), true));
  }
}

TEST(Oriented_Source, ReducesAProgressiveJpegForLargeCellsWithItsSidesSwapped) {
  // The default mode's wish: cells of at least 8 x 8 pixels upright. A
  // progressive JPEG gives its 1/8 picture for them, turned like the rest.
  Picture scene(200, 96);
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 200; ++x) scene.Set(x, y, Rgb(static_cast<unsigned>(x), static_cast<unsigned>(y * 2), 99));
  }
  const Bytes jpeg = testing::Make_Jpeg(scene, {.progressive = true, .h_sampling = 2, .v_sampling = 2});
  struct Case {
    int orientation;
    int cell_width, cell_height;  // upright
    int factor;
  };
  // A cell under 8 pixels a side, turned or not, keeps the whole picture.
  const Case cases[] = {{6, 8, 9, 8}, {8, 12, 9, 8}, {6, 20, 6, 1}, {3, 8, 8, 8}, {2, 6, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    Byte_Input input = Byte_Input::From_Memory(jpeg);
    const Open_Result opened = Open_Jpeg(input);
    ASSERT_TRUE(opened.source) << opened.error;
    Oriented_Source upright(*opened.source, c.orientation);
    ASSERT_EQ(upright.Reduce_For_Cells(c.cell_width, c.cell_height), c.factor);
    const int stored_width = c.factor == 8 ? 25 : 200, stored_height = c.factor == 8 ? 12 : 96;
    EXPECT_EQ(upright.Width(), Swaps_Sides(c.orientation) ? stored_height : stored_width);
    EXPECT_EQ(upright.Height(), Swaps_Sides(c.orientation) ? stored_width : stored_height);
    if (c.factor == 1) continue;
    // The same pixels as the stored picture's eighth, turned.
    Byte_Input again = Byte_Input::From_Memory(jpeg);
    const Open_Result reference = Open_Jpeg(again);
    ASSERT_TRUE(reference.source) << reference.error;
    ASSERT_EQ(reference.source->Reduce_For_Cells(8, 8), 8);
    const Decode_Result stored = Read_Whole_Picture(*reference.source);
    EXPECT_TRUE(Stored_Rows_Are(upright, Shown_Upright(stored.picture, c.orientation), true));
  }
}

}  // namespace
}  // namespace glyphora::pictures
