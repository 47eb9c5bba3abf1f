// The row loop: the header line, one character per grid column, and where the
// loop stops.
#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "conversion/char_table.h"
#include "testing/support/run_fakes.h"

namespace glyphora {
namespace {

using testing::Black;
using testing::Event_Log;
using testing::Fake_Picture;
using testing::Recording_Channel;
using testing::White;

std::string Utf8(Text_View text) { return Text_To_Utf8(text); }

TEST(Header_Line, Cases) {
  // A correction of 0 is left out of the header. A positive one gets a space where the minus sign
  // would stand, and an empty path leaves nothing between the mark and the ideographic space.
  const struct {
    const char16_t* file;
    int columns, rows;
    int16_t correction;
    bool negative;
    const char16_t* header;
  } cases[] = {
      {u"", 60, 56, 0, false, u"■　文字数 60×56"},
      {u"C:\\img\\cat.jpg", 60, 45, -5, true, u"■C:\\img\\cat.jpg　文字数 60×45　明度補正-5　ネガティブ指定"},
      {u"", 160, 0, 5, false, u"■　文字数 160×0　明度補正 5"},
      {u"D:\\表\\ソ.gif", 20, 13, 0, true, u"■D:\\表\\ソ.gif　文字数 20×13　ネガティブ指定"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.header));
    EXPECT_EQ(Header_Line(c.file, c.columns, c.rows, c.correction, c.negative), c.header);
  }
}

TEST(Convert_Row, OneCharacterPerColumnUpToTheLast) {
  const Fake_Picture picture(5, 2, White);
  Random_Source random;
  // The third argument is the last column itself, not a count: 4 gives five characters, 2 gives
  // three, and -1 gives an empty row.
  EXPECT_EQ(Convert_Row(picture, 0, 4, false, 0, random), u"　　　　　");
  EXPECT_EQ(Convert_Row(picture, 1, 2, false, 0, random), u"　　　");
  EXPECT_EQ(Convert_Row(picture, 0, -1, false, 0, random), u"");
  // Past the grid the point read gives -1, which counts as white.
  EXPECT_EQ(Convert_Row(picture, 7, 6, true, 0, random).size(), 7u);
  // White in negative mode is level 40. A new conversion draws anew, so the test checks membership
  // in that level and not an exact text.
  for (char16_t c : Convert_Row(picture, 7, 6, true, 0, random)) {
    EXPECT_NE(Char_Table()[40].find(c), Text_View::npos);
  }
}

TEST(Write_Text_Art, HeaderThenEveryRowWithoutAHost) {
  const Fake_Picture picture(3, 2, Black);
  Event_Log log;
  Recording_Channel channel(log, "out");
  Random_Source random;
  ASSERT_TRUE(Write_Text_Art(picture, {u"D:\\a.bmp", 5, true}, channel, random));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "out header: ■D:\\a.bmp　文字数 3×2　明度補正 5　ネガティブ指定");
  // Black in negative mode, made brighter still, is white paper: the ideographic space.
  EXPECT_EQ(log[1], "out line: 　　　");
  EXPECT_EQ(log[2], "out line: 　　　");
}

TEST(Write_Text_Art, StopsWhereAskedOrWhereTheChannelRefuses) {
  struct Case {
    const char* name;
    // Counts writes from 0 with the header as write 0, so 3 refuses the third row and leaves two
    // lines. -1 refuses nothing.
    int fail_at_write;
    int stop_after_rows;
    bool result;
    size_t lines;
  };
  const Case cases[] = {
      {"all rows", -1, 99, true, 4},
      {"stopped after two rows", -1, 2, true, 2},
      {"header refused", 0, 99, false, 0},
      {"third row refused", 3, 99, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fake_Picture picture(2, 4, White);
    Event_Log log;
    Recording_Channel channel(log, "out");
    channel.fail_at_write = c.fail_at_write;
    Random_Source random;
    int rows_done = 0;
    // Asked after a row whether to go on: with a limit of 2 it answers true after the first row (1
    // < 2) and false after the second. A stop asked for this way still counts as success, while a
    // refused write makes the result false.
    const auto after_row = [&] { return ++rows_done < c.stop_after_rows; };
    EXPECT_EQ(Write_Text_Art(picture, {}, channel, random, after_row), c.result);
    const auto lines = std::count_if(log.begin(), log.end(), [](const std::string& event) {
      // Matches only at position 0, so the header event is not counted.
      return event.rfind("out line: ", 0) == 0;
    });
    EXPECT_EQ(static_cast<size_t>(lines), c.lines);
  }
}

}  // namespace
}  // namespace glyphora
