// Helpers for tests that run under Wine: answering message boxes and dialogs
// from a watcher thread, running child processes with a deadline, scratch folders.
//
// Several test programs may run at once on one desktop, so a test only ever
// touches windows of its own processes: this one and those it started, at any
// depth (a glyphora.exe it started, and the Notepad that one started). And
// every wait has a deadline, after which the test fails saying what it awaited
// instead of hanging until ctest gives up on it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_text_win32.h"
#include "platform/text.h"

namespace glyphora::testing {

// What a watcher saw of the dialog it answered.
struct Seen_Dialog {
  bool seen = false;
  Text caption;
  Text message;  // the message box's text (its static control 0xFFFF)
};

// True for this process and for every process it started, directly or not.
// A process whose parent has already ended counts when that parent was started
// through Note_Own_Process or Run_Child, or was seen here as ours before.
bool Is_Own_Process(DWORD process_id);
// Makes a process this test started count as its own, with all it starts.
void Note_Own_Process(DWORD process_id);

// Watches, from its own thread, for a top-level dialog (class "#32770") with the
// given caption in one of this test's own processes, reads its message and
// presses the button with the given id (IDOK, IDYES, IDNO, IDCANCEL).
// With several buttons it answers that many dialogs in turn, one button each
// (a question, then the report that follows it). Fewer may come: each one is
// awaited up to the timeout, and the test counts what Results() gives.
//
// After that deadline a dialog of our processes may still be open (a box with
// another caption, or one that came late); left alone, a box on the test's own
// thread would hold the test forever. Until Result() or Results() is called the
// watcher closes every such dialog it finds, and the test then fails naming
// each one.
class Dialog_Answerer {
 public:
  Dialog_Answerer(Text caption, int button_id, DWORD timeout_ms = 15000);
  Dialog_Answerer(Text caption, std::vector<int> button_ids, DWORD timeout_ms = 15000);
  ~Dialog_Answerer();
  Dialog_Answerer(const Dialog_Answerer&) = delete;
  Dialog_Answerer& operator=(const Dialog_Answerer&) = delete;

  // Waits for the watcher to finish and tells what it saw of the first dialog.
  Seen_Dialog Result();
  // Every dialog answered, in order.
  std::vector<Seen_Dialog> Results();

 private:
  static DWORD WINAPI Watch(void* self);
  void Answer();
  void Close_Leftovers();
  void Wait_For_Watcher();

  Text caption_;
  std::vector<int> button_ids_;
  DWORD timeout_ms_;
  std::vector<Seen_Dialog> seen_;
  std::vector<Seen_Dialog> closed_;  // dialogs still open after the deadline
  HANDLE answered_ = nullptr;        // set when the answering is over
  HANDLE stop_ = nullptr;            // set by the test when it takes the results
  HANDLE thread_ = nullptr;
};

// Runs `action` in a child process (a gtest death test, so call it from a test
// body; gtest runs that body again in the child) which must show a message box
// captioned `caption` and then end at once with exit code 0, running nothing
// after `action`. This process answers the box and returns what it said.
// A child still running after `timeout_ms` is killed, and the test fails.
Seen_Dialog Expect_Message_Then_End(Text caption, const std::function<void()>& action,
                                    DWORD timeout_ms = 30000);

// Kills, at its deadline, every process this one started that still runs, and
// tells the test so; for waits that are not ours to bound, such as a death
// test's wait for its child.
class Child_Deadline {
 public:
  Child_Deadline(std::string awaited, DWORD timeout_ms);
  ~Child_Deadline();
  Child_Deadline(const Child_Deadline&) = delete;
  Child_Deadline& operator=(const Child_Deadline&) = delete;

 private:
  static DWORD WINAPI Watch(void* self);

  std::string awaited_;
  DWORD timeout_ms_;
  bool fired_ = false;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
};

// A plain hidden top-level window, for tests that need a parent.
class Test_Parent_Window {
 public:
  Test_Parent_Window();
  ~Test_Parent_Window();
  Test_Parent_Window(const Test_Parent_Window&) = delete;
  Test_Parent_Window& operator=(const Test_Parent_Window&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The visible top-level windows of class #32770 with this caption that belong
// to this test's own processes.
std::vector<HWND> Find_Dialogs(Text_View caption);

// Every visible top-level dialog of this test's own processes, whatever its
// caption.
std::vector<HWND> Own_Dialogs();

// How many times the deadlines of the tests are stretched: the whole number in
// the environment variable GLYPHORA_TEST_TIME_SCALE, 1 when it is unset. Set
// where programs run slower than on the machines the deadlines were sized on,
// as in the emulated 32-bit PC (testing/guest/), so that a slow run does not fail.
DWORD Time_Scale();
// A deadline in milliseconds, stretched by Time_Scale().
inline DWORD Scaled_Ms(DWORD milliseconds) { return milliseconds * Time_Scale(); }

// Asks the check every 50 ms until it holds or the deadline (stretched by
// Time_Scale()) passes. On time
// out the result fails and names what was awaited:
//   EXPECT_TRUE(Wait_Until("the editor to show the readme", [&] { ... }, 5000));
template <typename Check>
::testing::AssertionResult Wait_Until(std::string_view awaited, Check check,
                                      DWORD timeout_ms = 20000) {
  const DWORD start = GetTickCount();
  timeout_ms = Scaled_Ms(timeout_ms);
  while (!check()) {
    if (GetTickCount() - start > timeout_ms) {
      return ::testing::AssertionFailure()
             << "waited " << timeout_ms << " ms for " << awaited << ", in vain";
    }
    Sleep(50);
  }
  return ::testing::AssertionSuccess();
}

struct Child_Result {
  bool finished = false;  // false: killed at the deadline
  DWORD exit_code = 0;
};

// Runs a command line and waits up to the deadline; a child still running then
// is terminated.
Child_Result Run_Child(Text_View command_line, DWORD timeout_ms = 30000);

// The full path of the running test executable.
Text This_Executable();

// A new empty folder under the system's temporary folder, removed with its
// files (one level) when the object goes.
class Scratch_Folder {
 public:
  Scratch_Folder();
  ~Scratch_Folder();
  Scratch_Folder(const Scratch_Folder&) = delete;
  Scratch_Folder& operator=(const Scratch_Folder&) = delete;

  const Text& Path() const { return path_; }  // without a final "\"
  Text File(Text_View name) const { return path_ + u"\\" + Text(name); }

 private:
  Text path_;
};

// The two ways the program's texts cross into the system: the W entry points,
// as on the NT family (the rig's Windows 2000), and the A ones through the
// ANSI code page, as on Windows 95 and 98.
enum class Text_Path { Wide, Ansi };
inline const auto Both_Text_Paths = ::testing::Values(Text_Path::Wide, Text_Path::Ansi);
// "W" or "A", to name a parameterised test's cases.
std::string Text_Path_Name(const ::testing::TestParamInfo<Text_Path>& info);

// Takes the given path for as long as it lives (Ansi_Texts_For_Tests).
// A fixture holds one, made from its parameter, and checks In_Use() in SetUp:
// the W path can only be taken where the system offers it.
class On_Text_Path {
 public:
  explicit On_Text_Path(Text_Path path);
  bool Wide() const { return !ansi_.has_value(); }
  ::testing::AssertionResult In_Use() const;

 private:
  std::optional<Ansi_Texts_For_Tests> ansi_;
};

// Whole-file helpers in raw bytes.
std::string Read_File_Bytes(Text_View path);
bool Write_File_Bytes(Text_View path, const std::string& bytes);

}  // namespace glyphora::testing
