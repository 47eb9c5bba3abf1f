// Test helpers for the Notepad channel and the editor under Wine: finding our
// editor's windows, reading their text, closing every editor a test caused to
// start, making Wine report a chosen Windows version to a program, and choosing
// the form of the editors a test starts.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace glyphora::testing {

// The window class of our editor (testing/editor/editor_window_win32.h): Notepad's own.
inline constexpr char Editor_Class[] = "Notepad";

// Our editor's top-level windows in this test's own processes now, in the
// system's order.
std::vector<HWND> Editor_Windows();

// Waits up to the deadline for an editor window that is not among `before`
// and is ready: it has its caption, which the editor sets only once its edit
// area exists. A window found by its class alone may still be being made.
HWND Wait_For_New_Editor(const std::vector<HWND>& before, DWORD timeout_ms = 10000);

// The edit area of an editor in either form: its direct "Edit" child, or the
// "RichEditD2DPT" control nested below it.
HWND Edit_Of(HWND editor);
// The edit control's text as ANSI bytes (WM_GETTEXT), code page 932 here.
std::string Edit_Bytes(HWND editor);
std::string Caption_Bytes(HWND window);

// WM_CLOSE, then waits for the process to end; terminates it as the last resort.
// True when it ended on its own.
bool Close_Editor(HWND editor);

// Closes, when it goes, every editor that was not open when it was made.
class Editor_Cleanup {
 public:
  Editor_Cleanup();
  ~Editor_Cleanup();
  Editor_Cleanup(const Editor_Cleanup&) = delete;
  Editor_Cleanup& operator=(const Editor_Cleanup&) = delete;

  std::vector<HWND> New_Editors() const;
  const std::vector<HWND>& Before() const { return before_; }

 private:
  std::vector<HWND> before_;
};

// Makes Wine report a Windows version (win31, win95, win98, nt40, win2k, winxp,
// vista, win7, win10 ...) to every program started under this executable name
// while it lives.
class App_Version {
 public:
  App_Version(std::string exe_name, const char* version);
  ~App_Version();
  App_Version(const App_Version&) = delete;
  App_Version& operator=(const App_Version&) = delete;

 private:
  std::string key_;
};

// Makes every editor started while it lives, by this test or by a program it
// starts, take a form (testing/editor/editor_form.h): "windows11" nests the edit area
// as Windows 11's Notepad does.
class Editor_Form_Choice {
 public:
  explicit Editor_Form_Choice(const char* value);
  ~Editor_Form_Choice();
  Editor_Form_Choice(const Editor_Form_Choice&) = delete;
  Editor_Form_Choice& operator=(const Editor_Form_Choice&) = delete;
};

// Makes every editor started while it lives, by this test or by a program it
// starts, play the Notepad of a language (testing/editor/editor_language.h): "english"
// captions it "Untitled - Notepad", "wine-japanese" "(無題) - メモ帳".
class Editor_Language_Choice {
 public:
  explicit Editor_Language_Choice(const char* value);
  ~Editor_Language_Choice();
  Editor_Language_Choice(const Editor_Language_Choice&) = delete;
  Editor_Language_Choice& operator=(const Editor_Language_Choice&) = delete;
};

// An editor started ahead of time and waiting as a resident (testing/editor/editor_role.h):
// while the object lives, every notepad.exe started by this test or by a
// program it starts gets its window from the resident, the moment the process
// appears, and hands over and ends once it gets going. The program under test
// still starts "notepad" and waits for a new window by its caption as always;
// only the seconds a new process takes to show a window are spared, which an
// emulated PC needs more of than the program waits. Make it after
// App_Version("notepad.exe", ...) and Editor_Form_Choice: the resident's
// windows take the system and the form it was started with. The resident ends
// when its last window is closed (Editor_Cleanup), or when the object goes.
class Resident_Editor {
 public:
  Resident_Editor();
  ~Resident_Editor();
  Resident_Editor(const Resident_Editor&) = delete;
  Resident_Editor& operator=(const Resident_Editor&) = delete;

  // Whether the resident is up and waiting; a failure says why not.
  ::testing::AssertionResult Ready() const;

 private:
  std::string name_;
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// How the editors of a scenario come up: each as a new process of its own, as
// on a user's machine, or handed over to a Resident_Editor started ahead.
enum class Editor_Start { New_Process, Resident };

// "NewProcess" or "Resident", for the names of parameterised tests.
std::string Editor_Start_Name(const ::testing::TestParamInfo<Editor_Start>& info);

// The full path of a program beside the running test (every program of the
// build sits in one folder).
Text Beside_This_Test(Text_View exe_name);

}  // namespace glyphora::testing
