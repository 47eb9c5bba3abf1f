// The display button's run: exact size, channel choice and the Yes/No
// question, the rows with their yields to the window, and every way a run can
// end.
#include "ui/display_run.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/char_table.h"
#include "testing/support/run_fakes.h"

namespace glyphora {
namespace {

using testing::Black;
using testing::Event_Log;
using testing::Fake_Picture;
using testing::Recording_Channel;
using testing::Recording_Host;
using testing::White;

// A picture with a little of everything, so that rows differ.
int32_t Stripes(int x, int y) { return ((x + y) % 3) * 0x7F7F7F; }

std::string Utf8(Text_View text) { return Text_To_Utf8(text); }

// The sizes passed in are the picture's, 2 more than the characters in each direction, so 62 by 58
// stands for 60 by 56. A character counts as two bytes: 160 x 213 gives 34,080 x 2 = 68,160, the
// 213 line breaks bring it to 68,586, and the last 21 are a 19-byte header with its own CR LF.
TEST(Output_Size, HeaderRowsAndLineBreaks) {
  const struct {
    const char* name;
    float width, height;
    int32_t size;
  } cases[] = {
      // Header 17 bytes + CR LF; 60 x 56 characters; 56 line breaks.
      {"built-in at 60", 62, 58, 6720 + 19 + 112},
      {"160 x 160", 162, 162, 51520 + 21},
      {"160 x 213", 162, 215, 68586 + 21},
      {"no rows", 22, 2, 18},  // header 16 bytes + CR LF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Text header = Header_Line(u"", static_cast<int>(c.width) - 2, static_cast<int>(c.height) - 2, 0, false);
    EXPECT_EQ(Output_Size(header, c.width, c.height), c.size);
  }
  // The header is spelled out here, so the total of 6720 + 19 + 112 = 6851 is also checked without
  // leaning on Header_Line.
  EXPECT_EQ(Output_Size(u"■　文字数 60×56", 62, 58), 6851);
}

TEST(Output_File_Path, Cases) {
  const struct {
    const char16_t* picture;
    const char16_t* path;
  } cases[] = {
      {u"", u"C:\\無題.txt"},
      {u"D:\\pics\\cat.jpg", u"C:\\cat.txt"},
      {u"D:\\pics\\a.b.gif", u"C:\\a.b.txt"},
      {u"D:noext", u"C:\\noext.txt"},
      {u"cat.bmp", u"C:\\cat.txt"},
      {u"E:\\表\\ソ.bmp", u"C:\\ソ.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.picture));
    EXPECT_EQ(Output_File_Path(c.picture), c.path);
  }
}

TEST(Output_File_Path, InAnotherFolder) {
  const struct {
    const char16_t* picture;
    const char16_t* folder;
    const char16_t* path;
  } cases[] = {
      {u"", u"C:\\Users\\ai\\Documents", u"C:\\Users\\ai\\Documents\\無題.txt"},
      {u"D:\\pics\\cat.jpg", u"C:\\Users\\ai\\Documents", u"C:\\Users\\ai\\Documents\\cat.txt"},
      {u"D:\\pics\\cat.jpg", u"C:\\Users\\ai\\Documents\\", u"C:\\Users\\ai\\Documents\\cat.txt"},
      {u"D:noext", u"E:\\表", u"E:\\表\\noext.txt"},
      {u"cat.bmp", u"C:\\", u"C:\\cat.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.picture) + " in " + Utf8(c.folder));
    EXPECT_EQ(Output_File_Path(c.picture, c.folder), c.path);
  }
}

TEST(File_Question, NamesThePath) {
  EXPECT_EQ(File_Question(u"C:\\cat.txt"),
            u"文字が多すぎてメモ帳に出力できません。\r\nファイル『C:\\cat.txt』に出力しますか？");
}

// The log has a fixed shape: three opening events, a pair for each row and two closing ones, 3 +
// 112 + 2 = 117. Row n is therefore found at 3 + 2n and its yield at 4 + 2n.
TEST(Command1_Click, BuiltInSizeGoesToNotepadLineByLine) {
  Recording_Host host(Fake_Picture(60, 56, Stripes));
  Random_Source random;
  Command1_Click(host, random);

  ASSERT_GE(host.log.size(), 5u);
  EXPECT_EQ(host.log[0], "open notepad");
  EXPECT_EQ(host.log[1], "button off");
  EXPECT_EQ(host.log[2], "notepad header: ■　文字数 60×56");
  // Every row is written and then the window gets its turn.
  for (size_t row = 0; row < 56; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(host.log[3 + 2 * row].rfind("notepad line: ", 0), 0u);
    EXPECT_EQ(host.log[4 + 2 * row], "events");
  }
  EXPECT_EQ(host.log.size(), 3u + 2 * 56 + 2);
  EXPECT_EQ(host.log[host.log.size() - 2], "notepad finish");
  EXPECT_EQ(host.log.back(), "button on");

  const auto lines = host.Lines();
  ASSERT_EQ(lines.size(), 56u);
  for (const Text& line : lines) EXPECT_EQ(line.size(), 60u);
  // The bytes written equal what Output_Size predicts for this grid. The choice between Notepad
  // and a file rests on that prediction, so the two must not drift apart.
  EXPECT_EQ(host.Output_Bytes(), 6851u);
  // One read for each character, 3,360 in all; reading a pixel twice would show up here.
  EXPECT_EQ(host.picture.point_reads, 60 * 56);
}

TEST(Command1_Click, RowsFollowThePixels) {
  // Row 0 white, row 1 black, row 2 white again in negative mode.
  Recording_Host host(Fake_Picture(20, 2, [](int, int y) { return y == 0 ? 0xFFFFFF : 0; }));
  Random_Source random;
  Command1_Click(host, random);
  const auto lines = host.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // A white pixel gives the ideographic space whatever number is drawn, so this row can be
  // compared exactly. The character for a black pixel depends on the draw, so the next check only
  // asks whether it belongs to level 40.
  EXPECT_EQ(lines[0], Text(20, u'\u3000'));
  for (char16_t c : lines[1]) EXPECT_NE(Char_Table()[40].find(c), Text_View::npos);
}

// Equal states mean that both generators advanced by the same 407 steps. Blank characters use up a
// number too: skipping the draw for them would shift the characters of the pixels that follow.
TEST(Command1_Click, OneDrawPerPixel) {
  Recording_Host host(Fake_Picture(37, 11, Stripes));
  Random_Source random;
  Random_Source reference;
  Command1_Click(host, random);
  for (int i = 0; i < 37 * 11; ++i) reference.Next();
  EXPECT_EQ(random.State(), reference.State());
}

TEST(Command1_Click, NotepadLimitIsInclusive) {
  // 160 x 186 characters with line breaks: 59,892 bytes; the header without a
  // path is 21 bytes with its CR LF, so a path of 87 bytes makes exactly 60,000.
  const struct {
    int name_length;
    int32_t size;
    const char* first_event;
  } cases[] = {
      {80, 60000, "open notepad"},
      {81, 60001, "ask: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Recording_Host host(Fake_Picture(160, 186, White));
    // The path is 3 + 80 + 4 = 87 bytes in the first case, so the total is 59,892 + 21 + 87 =
    // 60,000. One letter more tips the run over to the question.
    host.picture_file = u"C:\\" + Text(static_cast<size_t>(c.name_length), u'a') + u".bmp";
    // Answering No ends the larger case right after the question; the case that fits in Notepad
    // never gets to use the answer.
    host.answer_yes = false;
    const Text header = Header_Line(host.picture_file, 160, 186, 0, false);
    ASSERT_EQ(Output_Size(header, 162, 188), c.size);
    Random_Source random;
    Command1_Click(host, random);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log[0].rfind(c.first_event, 0), 0u) << host.log[0];
  }
}

// At the full width of 160 the height decides: 160 rows make 51,541 bytes and fit, 213 rows make
// 68,607 and exceed 60,000.
TEST(Command1_Click, WidestSquareGoesToNotepadTallerAsks) {
  Recording_Host square(Fake_Picture(160, 160, White));
  Random_Source random;
  Command1_Click(square, random);
  EXPECT_EQ(square.log.front(), "open notepad");
  EXPECT_EQ(square.Output_Bytes(), 51541u);

  Recording_Host tall(Fake_Picture(160, 213, White));
  tall.answer_yes = false;
  Command1_Click(tall, random);
  EXPECT_EQ(tall.log, (Event_Log{"ask: 文字が多すぎてメモ帳に出力できません。\r\nファイル『C:\\無題.txt』に出力しますか？"}));
}

TEST(Command1_Click, NoWritesNothingAndLeavesTheButton) {
  Recording_Host host(Fake_Picture(160, 213, White));
  host.picture_file = u"D:\\pics\\cat.jpg";
  host.answer_yes = false;
  Random_Source random;
  Command1_Click(host, random);
  EXPECT_EQ(host.log, (Event_Log{"ask: 文字が多すぎてメモ帳に出力できません。\r\nファイル『C:\\cat.txt』に出力しますか？"}));
  // A generator that was never used still has its starting state, so the question must come before
  // any row is converted.
  EXPECT_EQ(random.State(), Random_Source().State()) << "no pixel was drawn";
}

// The question is the first event and the file is opened before the button goes off, so a file
// that fails to open leaves no button to restore.
TEST(Command1_Click, YesWritesTheFile) {
  Recording_Host host(Fake_Picture(160, 213, Black));
  host.picture_file = u"D:\\pics\\cat.jpg";
  Random_Source random;
  Command1_Click(host, random);
  ASSERT_GE(host.log.size(), 4u);
  EXPECT_EQ(host.log[1], "open file C:\\cat.txt");
  EXPECT_EQ(host.log[2], "button off");
  EXPECT_EQ(host.log[3], "file header: ■D:\\pics\\cat.jpg　文字数 160×213");
  EXPECT_EQ(host.Lines().size(), 213u);
  EXPECT_EQ(host.log[host.log.size() - 2], "file finish");
  EXPECT_EQ(host.log.back(), "button on");
  // The size worked out before the question must also hold for a file, including a header that
  // carries the picture's path.
  EXPECT_EQ(host.Output_Bytes(), static_cast<size_t>(Output_Size(
                                     Header_Line(host.picture_file, 160, 213, 0, false), 162, 215)));
}

TEST(Command1_Click, TheFileGoesToTheFolderTheHostNames) {
  Recording_Host host(Fake_Picture(160, 213, White));
  host.picture_file = u"D:\\pics\\cat.jpg";
  host.output_folder = u"C:\\Users\\ai\\Documents";
  // A file that will not open ends the run after three events, so the folder can be followed
  // through the question, the opening and the message without writing 213 rows.
  host.file_opens = false;
  Random_Source random;
  Command1_Click(host, random);
  ASSERT_EQ(host.log.size(), 3u);
  EXPECT_EQ(host.log[0],
            "ask: 文字が多すぎてメモ帳に出力できません。\r\nファイル『C:\\Users\\ai\\Documents\\cat.txt』に出力しますか？");
  EXPECT_EQ(host.log[1], "open file C:\\Users\\ai\\Documents\\cat.txt");
  EXPECT_EQ(host.log[2],
            "message: ファイル『C:\\Users\\ai\\Documents\\cat.txt』に出力できません。\r\nアクセスが拒否されました");
  // The folder is asked for once and the resulting path is reused; asking again could name one
  // file in the question and open another.
  EXPECT_EQ(host.folder_asks, 1);

  // Output for Notepad never asks where a file would go.
  Recording_Host small(Fake_Picture(60, 56, White));
  Command1_Click(small, random);
  EXPECT_EQ(small.folder_asks, 0);
}

// Exactly three events: the button was not yet switched off, so no "button on" follows the
// message.
TEST(Command1_Click, FileThatCannotBeOpenedIsReported) {
  Recording_Host host(Fake_Picture(160, 213, White));
  host.file_opens = false;
  Random_Source random;
  Command1_Click(host, random);
  ASSERT_EQ(host.log.size(), 3u);
  EXPECT_EQ(host.log[1], "open file C:\\無題.txt");
  EXPECT_EQ(host.log[2], "message: ファイル『C:\\無題.txt』に出力できません。\r\nアクセスが拒否されました");
}

// Unlike a file that cannot be opened, this brings no message from the run, and the button is left
// untouched.
TEST(Command1_Click, UnreachableNotepadEndsTheRunQuietly) {
  Recording_Host host(Fake_Picture(60, 56, White));
  host.notepad_opens = false;
  Random_Source random;
  Command1_Click(host, random);
  EXPECT_EQ(host.log, (Event_Log{"open notepad"}));
}

// Writes are counted from the header as number 0, so failing at 3 means the third row, with two
// rows already recorded. When writing and closing both fail, the reason for the write is the one
// shown. A file's reason is wrapped in a sentence with the path, Notepad's is shown as it is, and
// an empty one suppresses the message.
TEST(Command1_Click, ChannelFailuresEndTheRunWithOneMessage) {
  const struct {
    const char* name;
    int rows;               // 213 rows go to a file, 5 to Notepad
    int fail_at_write;      // -1: none
    bool finish_ok;
    const char16_t* notepad_failure;
    int lines_written;
    const char* message;    // nullptr: no message
  } cases[] = {
      {"file: third row fails", 213, 3, true, u"", 2,
       "message: ファイル『C:\\無題.txt』に出力できません。\r\n書き込めません"},
      {"file: header fails", 213, 0, true, u"", 0,
       "message: ファイル『C:\\無題.txt』に出力できません。\r\n書き込めません"},
      {"file: write and close fail", 213, 3, false, u"", 2,
       "message: ファイル『C:\\無題.txt』に出力できません。\r\n書き込めません"},
      {"file: close fails", 213, -1, false, u"", 213,
       "message: ファイル『C:\\無題.txt』に出力できません。\r\nディスクがいっぱいです"},
      {"notepad gone", 5, 2, true, u"メモ帳が見つかりません", 1, "message: メモ帳が見つかりません"},
      {"notepad already told the user", 5, 2, true, u"", 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recording_Host host(Fake_Picture(160, c.rows, White));
    host.configure_channel = [&](Recording_Channel& channel) {
      channel.fail_at_write = c.fail_at_write;
      channel.finish_ok = c.finish_ok;
      // Only the Notepad cases replace the failure text; the file cases keep the channel's own
      // texts, which differ for writing and closing.
      if (c.rows == 5) channel.failure_text = c.notepad_failure;
    };
    Random_Source random;
    Command1_Click(host, random);

    EXPECT_EQ(static_cast<int>(host.Lines().size()), c.lines_written);
    int messages = 0;
    for (const auto& event : host.log) messages += event.rfind("message: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(messages, c.message ? 1 : 0);
    // Closed before the message is shown; the button comes back last.
    const size_t n = host.log.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(host.log[n - 1], "button on");
    if (c.message) {
      EXPECT_EQ(host.log[n - 2], c.message);
      // The channel is finished even after a failed write, and before the message, so the output
      // is not held open while the user reads it.
      EXPECT_NE(host.log[n - 3].find(" finish"), std::string::npos);
    } else {
      EXPECT_NE(host.log[n - 2].find(" finish"), std::string::npos);
    }
  }
}

TEST(Command1_Click, ClosingTheWindowStopsAtTheNextRow) {
  Recording_Host host(Fake_Picture(160, 213, White));
  int turns = 0;
  // The first two turns return true and the third returns false, so the run stops with three rows
  // written. The row before the yield is kept, and finishing and restoring the button still
  // happen, without a message.
  host.on_events = [&](Recording_Host&) { return ++turns < 3; };
  Random_Source random;
  Command1_Click(host, random);
  EXPECT_EQ(host.Lines().size(), 3u);
  const Event_Log tail(host.log.end() - 4, host.log.end());
  EXPECT_EQ(tail, (Event_Log{"file line: " + Utf8(Text(160, u'\u3000')), "events", "file finish", "button on"}));
}

TEST(Command1_Click, WidthChangeMidRunChangesLaterRowsOnly) {
  Recording_Host host(Fake_Picture(60, 6, Black));
  int turns = 0;
  host.on_events = [&](Recording_Host& h) {
    // The second turn comes after row 1, so rows 2 to 5 are the first to see the new width. The
    // width is taken afresh for each row, the number of rows is not.
    if (++turns == 2) h.picture.Resize(20, 2);  // a narrower, shorter grid after row 1
    return true;
  };
  Random_Source random;
  Random_Source reference;
  Command1_Click(host, random);

  EXPECT_EQ(host.log[2], "notepad header: ■　文字数 60×6");
  const auto lines = host.Lines();
  ASSERT_EQ(lines.size(), 6u) << "the row count stays as at the start";
  const size_t expected_widths[] = {60, 60, 20, 20, 20, 20};
  for (size_t row = 0; row < 6; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(lines[row].size(), expected_widths[row]);
  }
  // Rows past the new grid read as white: in normal mode the blank character.
  EXPECT_EQ(lines[5], Text(20, u'\u3000'));
  EXPECT_NE(Char_Table()[40].find(lines[1][0]), Text_View::npos);
  // Two rows of 60 and four of 20 make 200 draws. Rows below the new grid count as well, although
  // they have no pixels left to read.
  for (int i = 0; i < 60 * 2 + 20 * 4; ++i) reference.Next();
  EXPECT_EQ(random.State(), reference.State());
}

// With no rows there is no yield to the window either, yet the channel is still opened, given its
// header and finished.
TEST(Command1_Click, EmptyGridWritesTheHeaderAlone) {
  Recording_Host host(Fake_Picture(60, 0, White));
  Random_Source random;
  Command1_Click(host, random);
  EXPECT_EQ(host.log, (Event_Log{"open notepad", "button off", "notepad header: ■　文字数 60×0",
                                 "notepad finish", "button on"}));
}

// The level is 0 for white, or 40 when negative, minus the correction, held within 0 to 40. So -30
// gives 30, 12 on a negative gives 40 - 12 = 28, and -5 on a negative would give 45 and stops at
// 40. The header shows the rounded number, and leaves the correction out when it comes to zero.
TEST(Command1_Click, CorrectionCaptionAndNegativeFlag) {
  const struct {
    const char16_t* caption;
    bool negative;
    const char* header_tail;
    int level;  // of a white picture
  } cases[] = {
      {u"0", false, "文字数 20×1", 0},
      {u" 5", false, "文字数 20×1　明度補正 5", 0},
      {u"-30", false, "文字数 20×1　明度補正-30", 30},
      {u"-5", true, "文字数 20×1　明度補正-5　ネガティブ指定", 40},
      {u"12", true, "文字数 20×1　明度補正 12　ネガティブ指定", 28},
      {u"4.5", false, "文字数 20×1　明度補正 4", 0},     // halves to even
      {u"-5.5", false, "文字数 20×1　明度補正-6", 6},
      {u"99999", false, "文字数 20×1", 0},               // out of range: no correction
      {u"abc", false, "文字数 20×1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.caption));
    Recording_Host host(Fake_Picture(20, 1, White));
    host.correction_caption = c.caption;
    host.negative = c.negative;
    Random_Source random;
    Command1_Click(host, random);
    ASSERT_GE(host.log.size(), 4u);
    EXPECT_EQ(host.log[2], std::string("notepad header: ■　") + c.header_tail);
    const auto lines = host.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The draw decides which character of the level appears, so each one is only looked up in the
    // row of the table for the expected level.
    for (char16_t ch : lines[0]) {
      EXPECT_NE(Char_Table()[static_cast<size_t>(c.level)].find(ch), Text_View::npos);
    }
  }
}

}  // namespace
}  // namespace glyphora
