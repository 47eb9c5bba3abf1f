// The file channel under Wine: the question, the exact bytes in code page 932
// with CR LF, No writing nothing, and a file that cannot be created.
#include "conversion/win32/file_channel_win32.h"

#include <gtest/gtest.h>

#include <vector>

#include "conversion/win32/working_picture_win32.h"
#include "platform/ansi.h"
#include "platform/cp932.h"
#include "platform/runtime.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/run_fakes.h"
#include "testing/support/win32_test_support.h"
#include "ui/display_run.h"

namespace glyphora {
namespace {

using testing::Dialog_Answerer;
using testing::Read_File_Bytes;

Text Fixture(Text_View name) { return Program().folder + u"\\fixtures\\" + Text(name); }

class Recording_Channel : public Output_Channel {
 public:
  explicit Recording_Channel(std::vector<Text>& lines) : lines_(lines) {}
  bool Write_Header(Text_View header) override { return Write_Line(header); }
  bool Write_Line(Text_View line) override {
    lines_.emplace_back(line);
    return true;
  }
  bool Finish() override { return true; }
  Text Failure() const override { return {}; }

 private:
  std::vector<Text>& lines_;
};

// The window around a run, as far as the run sees it: real message boxes,
// the real file channel, the real working picture.
class Test_Window : public Run_Host, public Working_Picture_Host {
 public:
  Text Line_Width_Caption() const override { return line_width; }
  void Set_Size_Label(Text_View) override {}

  Text Correction_Caption() const override { return u"0"; }
  bool Negative() const override { return false; }
  Text Picture_File() const override { return boxes.Pic_File(); }
  const Working_Picture& Picture() const override { return boxes; }
  bool Ask_Yes_No(Text_View question) override {
    return Message_Box(question, Message_Buttons::Yes_No) == Message_Answer::Yes;
  }
  void Show_Message(Text_View message) override { Message_Box(message); }
  std::unique_ptr<Output_Channel> Open_Notepad_Channel() override {
    return std::make_unique<Recording_Channel>(notepad_lines);
  }
  std::unique_ptr<Output_Channel> Open_File_Channel(Text_View path, Text& why) override {
    return File_Channel::Open(path, why);
  }
  void Set_Display_Button_Enabled(bool enabled) override { button_states.push_back(enabled); }
  bool Process_Pending_Events() override { return glyphora::Process_Pending_Events(); }

  Text line_width = u"160";
  Working_Picture_Boxes boxes{*this};
  std::vector<Text> notepad_lines;
  std::vector<bool> button_states;
};

class File_Channel_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = parent_window_.Handle();
    ASSERT_TRUE(window_.boxes.Create(parent_, {4, 24}, {50, 71}, {20, 40}));
    // The output goes to the root of C: under the picture's name. glyphora.exe's
    // own test writes C:\tall-60x90.txt: a name of our own keeps the two apart
    // when both run at once.
    const Text picture = folder_.File(u"file-channel-tall-60x90.bmp");
    ASSERT_TRUE(CopyFileA(To_Ansi(Fixture(u"tall-60x90.bmp")).c_str(), To_Ansi(picture).c_str(),
                          FALSE));
    ASSERT_TRUE(window_.boxes.Load_Picture(picture));  // 160 x 240 grid
    Remove_Output();
  }
  void TearDown() override {
    Remove_Output();
  }
  void Remove_Output() {
    const std::string ansi = To_Ansi(output_);
    SetFileAttributesA(ansi.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(ansi.c_str());
    RemoveDirectoryA(ansi.c_str());
  }

  const Text output_ = u"C:\\file-channel-tall-60x90.txt";
  testing::Scratch_Folder folder_;
  testing::Test_Parent_Window parent_window_;
  HWND parent_ = nullptr;
  Test_Window window_;
};

TEST_F(File_Channel_Test, YesWritesTheExactBytes) {
  Dialog_Answerer answerer(u"Glyphora", IDYES);
  Random_Source random;
  Command1_Click(window_, random);
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, File_Question(output_));
  EXPECT_TRUE(window_.notepad_lines.empty());
  EXPECT_EQ(window_.button_states, (std::vector<bool>{false, true}));

  // The same lines again, from the same start of the random source.
  const Text header = Header_Line(window_.boxes.Pic_File(), 160, 240, 0, false);
  const std::string expected = testing::Expected_Cp932_Bytes(window_.boxes, {window_.boxes.Pic_File()});
  const std::string written = Read_File_Bytes(output_);
  EXPECT_EQ(written.size(), static_cast<size_t>(Output_Size(header, 162, 242)));
  EXPECT_EQ(written.size(), 160u * 240u * 2u + 240u * 2u + To_Cp932(header).size() + 2u);
  EXPECT_CP932_EQ(written, expected);
}

TEST_F(File_Channel_Test, NoWritesNothing) {
  Dialog_Answerer answerer(u"Glyphora", IDNO);
  Random_Source random;
  Command1_Click(window_, random);
  EXPECT_TRUE(answerer.Result().seen);
  EXPECT_EQ(GetFileAttributesA(To_Ansi(output_).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(window_.button_states.empty());
}

TEST_F(File_Channel_Test, YesReplacesAnExistingFile) {
  ASSERT_TRUE(testing::Write_File_Bytes(output_, std::string(100000, 'x')));
  Dialog_Answerer answerer(u"Glyphora", IDYES);
  Random_Source random;
  Command1_Click(window_, random);
  const Text header = Header_Line(window_.boxes.Pic_File(), 160, 240, 0, false);
  EXPECT_EQ(Read_File_Bytes(output_).size(), static_cast<size_t>(Output_Size(header, 162, 242)));
}

TEST_F(File_Channel_Test, AFileThatCannotBeCreatedIsReported) {
  ASSERT_TRUE(CreateDirectoryA(To_Ansi(output_).c_str(), nullptr));  // a folder in the way
  // The question comes first, then the report.
  Dialog_Answerer answerer(u"Glyphora", std::vector<int>{IDYES, IDOK});
  Random_Source random;
  Command1_Click(window_, random);
  const auto seen = answerer.Results();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, File_Question(output_));
  EXPECT_NE(seen[1].message.find(output_), Text::npos);
  // Nothing was started, so the display button was never disabled.
  EXPECT_TRUE(window_.button_states.empty());
}

TEST(File_Channel, FailureNamesTheReason) {
  Text why;
  EXPECT_EQ(File_Channel::Open(u"Q:\\no\\such\\folder\\out.txt", why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace glyphora
