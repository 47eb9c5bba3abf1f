// Helpers for tests that run under Wine: answering message boxes and dialogs
// from a watcher thread, running child processes with a deadline, scratch folders.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace glyphora::testing {

// What a watcher saw of the dialog it answered.
struct Seen_Dialog {
  bool seen = false;
  Text caption;
  Text message;  // the message box's text (its static control 0xFFFF)
};

// Watches, from its own thread, for a top-level dialog (class "#32770") with the
// given caption, in any process, reads its message and presses the button with
// the given id (IDOK, IDYES, IDNO, IDCANCEL). Gives up after the timeout.
// With several buttons it answers that many dialogs in turn, one button each
// (a question, then the report that follows it).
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
  void Wait_For_Watcher();

  Text caption_;
  std::vector<int> button_ids_;
  DWORD timeout_ms_;
  std::vector<Seen_Dialog> seen_;
  HANDLE thread_ = nullptr;
};

// Runs `action` in a child process (a gtest death test, so call it from a test
// body; gtest runs that body again in the child) which must show a message box
// captioned `caption` and then end at once with exit code 0, running nothing
// after `action`. This process answers the box and returns what it said.
Seen_Dialog Expect_Message_Then_End(Text caption, const std::function<void()>& action);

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

// The top-level windows of class #32770 with this caption now on the desktop.
std::vector<HWND> Find_Dialogs(Text_View caption);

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

// Whole-file helpers in raw bytes.
std::string Read_File_Bytes(Text_View path);
bool Write_File_Bytes(Text_View path, const std::string& bytes);

}  // namespace glyphora::testing
