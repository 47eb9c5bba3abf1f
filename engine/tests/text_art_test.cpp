// The engine's front door: a picture's bytes and the settings in, the art out;
// the settings' ranges, and what it does with settings and pictures outside
// them.
#include "engine/text_art.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conversion/char_table.h"
#include "pictures/tests/picture_writers.h"
#include "testing/support/collecting_channel.h"

namespace glyphora::engine {
namespace {

using testing::Collecting_Channel;

// A file that cannot be opened yields an empty vector rather than an error, because the stream
// iterators meet at once. Callers therefore assert that the bytes are not empty before they rely
// on them.
std::vector<uint8_t> Test_Picture(const std::string& name) {
  std::ifstream file(std::string(GLYPHORA_TEST_PICTURES) + "/" + name, std::ios::binary);
  // The iterators do not convert to bytes, so the braces pick the vector's range constructor and
  // copy the whole file.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The defaults with one thing changed.
Art_Settings Width(int width) {
  Art_Settings settings;
  settings.width = width;
  return settings;
}
Art_Settings Correction(int correction) {
  Art_Settings settings;
  settings.correction = correction;
  return settings;
}
Art_Settings Seed(uint32_t seed) {
  Art_Settings settings;
  settings.seed = seed;
  return settings;
}
// A null palette leaves the default mode on, so one helper covers both modes.
Art_Settings Fine(const fine::Ink_Palette* palette) {
  Art_Settings settings;
  settings.fine_palette = palette;
  return settings;
}

// The input ends with this call, while the tests write the art from the result later. Whatever
// Write needs must therefore be in the art by the time Read returns.
Read_Result Read_Bytes(std::span<const uint8_t> bytes, const Art_Settings& settings) {
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(bytes);
  return Text_Art::Read(input, settings);
}

// A failed read marks the test as failed and gives no lines. EXPECT is used because gtest's ASSERT
// macros need a function returning void, so a caller that indexes the result must first check that
// it is not empty.
std::vector<Text> Lines_Of(std::span<const uint8_t> bytes, const Art_Settings& settings) {
  const Read_Result read = Read_Bytes(bytes, settings);
  EXPECT_TRUE(read.art) << read.error;
  Collecting_Channel channel;
  if (read.art) {
    EXPECT_TRUE(read.art->Write(channel));
  }
  return channel.lines;
}

// Both ends of a range belong to it and one step beyond is refused. The defaults must lie inside,
// or untouched settings would be out of range.
TEST(Setting_Ranges, AreTheWindowsScrollBars) {
  EXPECT_TRUE(Is_Line_Width(Line_Width_Min));
  EXPECT_TRUE(Is_Line_Width(Line_Width_Max));
  EXPECT_FALSE(Is_Line_Width(Line_Width_Min - 1));
  EXPECT_FALSE(Is_Line_Width(Line_Width_Max + 1));
  EXPECT_TRUE(Is_Line_Width(Line_Width_Default));
  EXPECT_TRUE(Is_Correction(Correction_Min));
  EXPECT_TRUE(Is_Correction(Correction_Default));
  EXPECT_FALSE(Is_Correction(Correction_Max + 1));
  EXPECT_FALSE(Is_Correction(Correction_Min - 1));
}

TEST(Text_Art, BuiltInPictureAtTheDefaults) {
  const Read_Result read = Read_Bytes(Builtin_Picture(), {});
  ASSERT_TRUE(read.art) << read.error;
  EXPECT_EQ(read.art->Picture_Width(), 60);
  EXPECT_EQ(read.art->Picture_Height(), 56);
  EXPECT_FALSE(read.art->Grid().capped);
  Collecting_Channel channel;
  ASSERT_TRUE(read.art->Write(channel));
  // One header line and 56 rows: 60 characters across a 60 x 56 picture give 60 * 56 / 60 rows.
  ASSERT_EQ(channel.lines.size(), 57u);
  EXPECT_EQ(channel.lines[0], u"■　文字数 60×56");
  // Starts at 1 because the header's text is not drawn from the character table.
  for (size_t row = 1; row < channel.lines.size(); ++row) {
    ASSERT_EQ(channel.lines[row].size(), 60u) << row;
    for (char16_t c : channel.lines[row]) {
      bool in_palette = false;
      for (Text_View level : Char_Table()) in_palette = in_palette || level.find(c) != Text_View::npos;
      ASSERT_TRUE(in_palette) << row;
    }
  }
}

// Only what differs from the defaults is added after the size. Row counts drop the fraction: the
// 60 x 56 picture at 20 characters gives 18.67, so 18, and at 40 gives 37.33, so 37.
TEST(Text_Art, HeaderRecordsTheNameAndTheSettings) {
  struct Case {
    const char* name;
    Art_Settings settings;
    const char16_t* header;
  };
  Art_Settings named = Width(20);
  named.picture_name = u"ねこ.bmp";
  Art_Settings darker_negative = Width(40);
  darker_negative.correction = -7;
  darker_negative.negative = true;
  Art_Settings fine = Fine(&Builtin_Fine_Palette());
  fine.width = 20;
  const Case cases[] = {
      {"named", named, u"■ねこ.bmp　文字数 20×18"},
      {"correction and negative", darker_negative, u"■　文字数 40×37　明度補正-7　ネガティブ指定"},
      {"fine", fine, u"■　文字数 20×18　精細表示"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = Lines_Of(Builtin_Picture(), c.settings);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.header);
  }
}

TEST(Text_Art, SettingsOutsideTheirRangesTakeTheNearestEnd) {
  struct Case {
    const char* name;
    Art_Settings outside;
    Art_Settings at_the_end;
  };
  const Case cases[] = {
      {"too wide", Width(500), Width(Line_Width_Max)},
      {"too narrow", Width(-3), Width(Line_Width_Min)},
      {"too light", Correction(99), Correction(Correction_Max)},
      {"too dark", Correction(-1000), Correction(Correction_Min)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is among the compared lines, so the width or correction it records must be the
    // limited value too, not just the one used for drawing.
    EXPECT_EQ(Lines_Of(Builtin_Picture(), c.outside), Lines_Of(Builtin_Picture(), c.at_the_end));
  }
}

// Write must start its draw from the seed each time. A generator carried over from the first call
// would make the second differ. The last comparison shows that the seed matters at all.
TEST(Text_Art, TheSeedDecidesTheDrawAndEachWriteIsTheSame) {
  const Read_Result read = Read_Bytes(Builtin_Picture(), Seed(12345));
  ASSERT_TRUE(read.art);
  Collecting_Channel first, second;
  ASSERT_TRUE(read.art->Write(first));
  ASSERT_TRUE(read.art->Write(second));
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.lines, Lines_Of(Builtin_Picture(), Seed(12345)));
  EXPECT_NE(first.lines, Lines_Of(Builtin_Picture(), {}));
}

TEST(Text_Art, PicturesThatCannotBeReadGiveTheirReason) {
  const std::vector<uint8_t> not_a_picture = Test_Picture("not-a-picture.bmp");
  // An empty vector is refused as well, so without this check a missing file would pass the test
  // below for the wrong reason.
  ASSERT_FALSE(not_a_picture.empty());
  const std::vector<uint8_t> cut(Builtin_Picture().begin(), Builtin_Picture().begin() + 200);
  for (const auto& bytes : {not_a_picture, cut, std::vector<uint8_t>{}}) {
    // The cast gives both list elements one type; a bare nullptr beside a pointer would leave the
    // list's type impossible to deduce.
    for (const fine::Ink_Palette* palette : {static_cast<const fine::Ink_Palette*>(nullptr), &Builtin_Fine_Palette()}) {
      const Read_Result read = Read_Bytes(bytes, Fine(palette));
      EXPECT_FALSE(read.art);
      EXPECT_NE(read.error, "");
    }
  }
}

// At one pixel wide, each column of characters would call for 10000 rows. The grid stops at its
// limit, while the art still reports the picture's real height.
TEST(Text_Art, TooTallPictureIsSqueezedAndSaysSo) {
  const std::vector<uint8_t> column = Test_Picture("column-1x10000.bmp");
  ASSERT_FALSE(column.empty());
  const Read_Result read = Read_Bytes(column, Width(Line_Width_Max));
  ASSERT_TRUE(read.art) << read.error;
  EXPECT_TRUE(read.art->Grid().capped);
  EXPECT_EQ(read.art->Grid().rows, Max_Grid_Rows);
  EXPECT_EQ(read.art->Picture_Height(), 10000);
}

TEST(Text_Art, ProgressiveJpegReadAtAnEighthKeepsTheWholePicturesGrid) {
  // Cells of 8 x 8 pixels or more: the default mode reads the picture's DC
  // coefficients, yet its grid and header are those of the whole picture.
  pictures::Picture picture(643, 487, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.Set(x, y, pictures::Rgb(x % 256, y % 256, (x + y) % 256));
  }
  const pictures::testing::Bytes jpeg =
      pictures::testing::Make_Jpeg(picture, {.progressive = true, .h_sampling = 2, .v_sampling = 2});
  // At 20 and 60 characters the cells are about 30 and 10 pixels wide, enough for the reduced
  // reading. At 160 they are about 4, so the whole picture is decoded, and the same expectations
  // must hold on both paths.
  for (const int width : {20, 60, 160}) {
    SCOPED_TRACE(width);
    const Read_Result read = Read_Bytes(jpeg, Width(width));
    ASSERT_TRUE(read.art) << read.error;
    EXPECT_EQ(read.art->Picture_Width(), 643);
    EXPECT_EQ(read.art->Picture_Height(), 487);
    const Grid_Size grid = Grid_For(643, 487, width);
    EXPECT_EQ(read.art->Grid().columns, grid.columns);
    EXPECT_EQ(read.art->Grid().rows, grid.rows);
    EXPECT_EQ(Lines_Of(jpeg, Width(width)).size(), static_cast<size_t>(grid.rows) + 1);
  }
}

}  // namespace
}  // namespace glyphora::engine
