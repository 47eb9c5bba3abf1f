// The Windows tests' own helpers: a wait that is never met fails and names what
// it awaited; a box nobody answers is closed at the answerer's deadline and
// fails the test instead of holding it; a child past its deadline is killed;
// a scratch folder goes with every file in it, whatever its name.
#include "testing/support/win32_test_support.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi.h"

namespace glyphora {
namespace {

TEST(Test_Support, AWaitThatIsNeverMetNamesWhatItAwaited) {
  const auto result = testing::Wait_Until("the moon", [] { return false; }, 200);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("waited 200 ms for the moon"), std::string::npos)
      << result.message();
  EXPECT_TRUE(testing::Wait_Until("nothing", [] { return true; }, 0));
}

// A box under another caption than the one awaited, on this very thread.
int Box_Nobody_Awaits() {
  testing::Dialog_Answerer answerer(u"Glyphora", IDOK, 500);
  const int answer = MessageBoxA(nullptr, "stray text", "Stray", MB_OK);
  EXPECT_TRUE(answerer.Results().empty());
  return answer;
}

TEST(Test_Support, ABoxLeftAfterTheAnswerersDeadlineIsClosedAndFailsTheTest) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = Box_Nobody_Awaits(),
                          "a dialog was still open after the 500 ms the answerer waited for "
                          "\"Glyphora\"; it was closed: \"Stray\" saying \"stray text\"");
  EXPECT_NE(answer, 0);  // the box came back to this thread
}

TEST(Test_Support, AScratchFolderGoesWithFilesNamedBeyondTheCodePage) {
  Text path;
  {
    testing::Scratch_Folder folder;
    path = folder.Path();
    for (const char16_t* name : {u"고양이.bmp", u"猫.txt", u"plain.txt"}) {
      SCOPED_TRACE(Text_To_Utf8(name));
      ASSERT_TRUE(testing::Write_File_Bytes(folder.File(name), "x"));
      EXPECT_EQ(testing::Read_File_Bytes(folder.File(name)), "x");
    }
  }
  const std::wstring wide(path.begin(), path.end());
  EXPECT_EQ(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES) << Text_To_Utf8(path);
}

TEST(Test_Support, DISABLED_RunsLong) { Sleep(60000); }

// Starts this program, in a case that runs for a minute, under a deadline of
// one second; gives the child's exit code.
DWORD Child_Past_Its_Deadline() {
  std::string command = "\"";
  command += To_Ansi(testing::This_Executable());
  command += "\" --gtest_filter=Test_Support.DISABLED_RunsLong --gtest_also_run_disabled_tests";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 0;
  }
  DWORD exit_code = 0;
  {
    testing::Child_Deadline deadline("the long case", 1000);
    WaitForSingleObject(process.hProcess, testing::Scaled_Ms(20000));
  }
  GetExitCodeProcess(process.hProcess, &exit_code);
  if (exit_code == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exit_code;
}

TEST(Test_Support, AChildPastItsDeadlineIsKilledAndFailsTheTest) {
  DWORD exit_code = 0;
  EXPECT_NONFATAL_FAILURE(
      exit_code = Child_Past_Its_Deadline(),
      "waited 1000 ms for the long case; the processes this test started were killed");
  EXPECT_EQ(exit_code, 99u);
}

}  // namespace
}  // namespace glyphora
