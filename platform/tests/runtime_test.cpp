/*
 * Checks the Windows side of the platform layer against the running system. Message_Box returns
 * only once its box is answered, so a Dialog_Answerer is created before the call; its own thread
 * finds the box by caption and presses the button. Tests that touch files work in a
 * Scratch_Folder, which clears itself away when it goes out of scope. The program facts expected
 * here are those of the test executable itself.
 */
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include "platform/ansi.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::Dialog_Answerer;
using testing::Scratch_Folder;

TEST(Ansi, ConvertsThroughCodePage932) {
  EXPECT_CP932_EQ(To_Ansi(u"表示"), "\x95\x5C\x8E\xA6");
  EXPECT_EQ(From_Ansi("\xB1\xB2"), u"ｱｲ");
  const char buffer[8] = {'a', 'b', '\0', 'c'};
  // The text ends at the first zero, so the c behind it must not appear although the whole buffer
  // is passed.
  EXPECT_EQ(From_Ansi_Buffer(buffer, sizeof buffer), u"ab");
}

TEST(Message_Box, OkBoxWithTheApplicationTitle) {
  Dialog_Answerer answerer(u"Glyphora", IDOK);
  EXPECT_EQ(Message_Box(u"画像を読み込めません\r\n『a.bmp』"), Message_Answer::Ok);
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, u"画像を読み込めません\r\n『a.bmp』");
}

TEST(Message_Box, YesNoWithItsOwnCaption) {
  const struct {
    int button;
    Message_Answer expected;
  } cases[] = {{IDYES, Message_Answer::Yes}, {IDNO, Message_Answer::No}};
  for (const auto& c : cases) {
    // Each round has its own answerer, whose destructor waits for its thread, so the Yes watcher
    // is gone before the No box opens.
    Dialog_Answerer answerer(u"INI_Read", c.button);
    EXPECT_EQ(Message_Box(u"ｾｸｼｮﾝ｢a｣", Message_Buttons::Yes_No, u"INI_Read"), c.expected);
    EXPECT_TRUE(answerer.Result().seen);
  }
}

// The statement runs in a child process. If End_At_Once returned, the child would leave with code
// 3 and the test would fail.
TEST(End_At_Once, EndsWithoutRunningFurtherCode) {
  EXPECT_EXIT(
      {
        End_At_Once();
        std::fputs("still running", stderr);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Program, FactsOfTheRunningExecutable) {
  const Program_Facts& facts = Program();
  EXPECT_EQ(facts.name, u"platform_win32_test");
  EXPECT_EQ(facts.major, 1);
  EXPECT_EQ(facts.minor, 2);
  EXPECT_EQ(facts.revision, 0);
  EXPECT_EQ(facts.instance, GetModuleHandleA(nullptr));
  ASSERT_FALSE(facts.folder.empty());
  // The folder comes without a trailing backslash, so the join below supplies one.
  EXPECT_NE(facts.folder.back(), u'\\');
  EXPECT_EQ(facts.folder + u"\\" + facts.name + u".exe", testing::This_Executable());
}

TEST(Current_Directory, ChangesAndComesBack) {
  const Text before = Current_Directory();
  ASSERT_GE(before.size(), 3u);
  EXPECT_EQ(before[1], u':');
  Scratch_Folder folder;
  ASSERT_TRUE(Set_Current_Directory(folder.Path()));
  EXPECT_TRUE(Text_Equal_No_Case(Current_Directory(), folder.Path()));
  // Z: is the Linux root under Wine; each drive keeps its own directory.
  ASSERT_TRUE(Set_Current_Drive(u'z'));
  EXPECT_EQ(Current_Directory().substr(0, 2), u"Z:");
  ASSERT_TRUE(Set_Current_Drive(folder.Path()[0]));
  EXPECT_TRUE(Text_Equal_No_Case(Current_Directory(), folder.Path()));
  EXPECT_FALSE(Set_Current_Drive(u'?'));
  EXPECT_FALSE(Set_Current_Directory(folder.File(u"missing")));
  // Windows does not remove a folder that is a process's current directory, so the test leaves it
  // before the Scratch_Folder is destroyed.
  ASSERT_TRUE(Set_Current_Directory(before));
}

// The second argument lets more kinds of entry through: 0 finds the plain file, but the hidden
// file needs Entry_Hidden and the folder Entry_Directory. No match, an empty path and a name with
// a forbidden character all give empty text.
TEST(First_Directory_Entry, FiltersByAttribute) {
  Scratch_Folder folder;
  ASSERT_TRUE(testing::Write_File_Bytes(folder.File(u"plain.txt"), "x"));
  ASSERT_TRUE(testing::Write_File_Bytes(folder.File(u"hidden.txt"), "x"));
  ASSERT_TRUE(SetFileAttributesA(To_Ansi(folder.File(u"hidden.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CreateDirectoryA(To_Ansi(folder.File(u"sub")).c_str(), nullptr));

  EXPECT_EQ(First_Directory_Entry(folder.File(u"plain.txt"), 0), u"plain.txt");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"p*.t?t"), 0), u"plain.txt");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"hidden.txt"), Entry_Directory), u"");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"hidden.txt"), Entry_Hidden), u"hidden.txt");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"sub"), 0), u"");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"sub"), Entry_Directory), u"sub");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"missing"), Entry_Directory), u"");
  EXPECT_EQ(First_Directory_Entry(u"", Entry_Directory), u"");
  EXPECT_EQ(First_Directory_Entry(folder.File(u"a<b"), Entry_Directory), u"");
  // A trailing backslash lists the folder's contents; "." and ".." do not count.
  EXPECT_FALSE(First_Directory_Entry(folder.Path() + u"\\", Entry_Directory).empty());
  // A raw search of an empty folder still reports "." and "..", so the empty result shows that
  // both are passed over.
  EXPECT_EQ(First_Directory_Entry(folder.File(u"sub") + u"\\", Entry_Directory), u"");
}

TEST(Start_Program, StartsWithoutWaiting) {
  Scratch_Folder folder;
  const Text marker = folder.File(u"started.txt");
  const auto id = Start_Program(u"cmd.exe /c echo ok > " + marker);
  ASSERT_TRUE(id.has_value());
  // Start_Program gives a process id and not a handle, so the test opens one itself, to wait for
  // the end before it reads the marker.
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, *id);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, testing::Scaled_Ms(20000)), WAIT_OBJECT_0);
  CloseHandle(process);
  // Only two bytes are compared, because echo also writes the blank before the > and a line break.
  EXPECT_EQ(testing::Read_File_Bytes(marker).substr(0, 2), "ok");
  EXPECT_FALSE(Start_Program(u"no-such-program-here.exe").has_value());
}

TEST(Error_Text, NamesTheError) {
  EXPECT_FALSE(Error_Text(ERROR_PATH_NOT_FOUND).empty());
  // A code that names no ordinary system error must still give the user some text.
  EXPECT_FALSE(Error_Text(0xDEADBEEF).empty());
}

// The shell's function is looked up at run time; under Wine, as on Windows
// from Vista on, the folder is "Documents" in the user's profile.
TEST(Documents_Folder, IsTheProfilesDocumentsAndExists) {
  const std::optional<Text> documents = Documents_Folder();
  ASSERT_TRUE(documents.has_value());
  char profile[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, sizeof profile);
  EXPECT_EQ(*documents, From_Ansi(profile) + u"\\Documents");
  const DWORD attributes = GetFileAttributesA(To_Ansi(*documents).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
}  // namespace glyphora
