// Test helpers for the Notepad channel and the editor under Wine.
#include "testing/support/editor_windows_win32.h"

#include <algorithm>
#include <string>

#include "platform/ansi.h"
#include "testing/editor/editor_form.h"
#include "testing/editor/editor_language.h"
#include "testing/editor/editor_role.h"
#include "testing/support/win32_test_support.h"

namespace glyphora::testing {

namespace {

// Finds, reads, closes and sets up the editors a test works with. Editor_Windows lists the windows
// by class name and owning process, and both Wait_For_New_Editor and Editor_Cleanup compare such a
// list with an earlier one to tell new editors from old. The small classes change the registry or
// this process's environment while they live and undo it in their destructors. A started program
// copies the environment, so these objects must exist before the editor they are meant for is
// started.
BOOL CALLBACK Collect_Editor(HWND window, LPARAM data) {
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (std::string_view(class_name) == Editor_Class && Is_Own_Process(owner)) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  }
  // FALSE would end the enumeration here and lose any further editors.
  return TRUE;
}

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

constexpr DWORD Close_Timeout_Ms = 10000;

}  // namespace

std::vector<HWND> Editor_Windows() {
  std::vector<HWND> windows;
  EnumWindows(Collect_Editor, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Looks at least once, even with a timeout of 0. A new window without a caption is passed over and
// looked at again in the next round; nullptr means the time ran out.
HWND Wait_For_New_Editor(const std::vector<HWND>& before, DWORD timeout_ms) {
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
  // to 0x10 is 0x20, 32 ms.
  const DWORD start = GetTickCount();
  do {
    for (HWND window : Editor_Windows()) {
      if (!Contains(before, window) && GetWindowTextLengthA(window) > 0) return window;
    }
    Sleep(50);
  } while (GetTickCount() - start < Scaled_Ms(timeout_ms));
  return nullptr;
}

namespace {

// Depth first, comparing class names here: Wine's FindWindowEx does not know
// a class by the name that another process registered it under.
HWND Nested_Edit(HWND parent) {
  for (HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(parent, child, nullptr, nullptr)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::string_view(name) == "RichEditD2DPT") return child;
    if (HWND edit = Nested_Edit(child)) return edit;
  }
  return nullptr;
}

}  // namespace

// Tries the direct child first and searches the nested windows only when there is none. The editor
// must not be null, which FindWindowExA takes as the desktop.
HWND Edit_Of(HWND editor) {
  if (HWND edit = FindWindowExA(editor, nullptr, "Edit", nullptr)) return edit;
  return Nested_Edit(editor);
}

std::string Edit_Bytes(HWND editor) {
  HWND edit = Edit_Of(editor);
  if (!edit) return "(no edit control)";
  const auto length = static_cast<size_t>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
  // WM_GETTEXT counts the terminating null in the buffer size: 5 bytes of text need 6.
  std::string bytes(length + 1, '\0');
  const auto got = static_cast<size_t>(
      SendMessageA(edit, WM_GETTEXT, bytes.size(), reinterpret_cast<LPARAM>(bytes.data())));
  // Drops the spare null, and the unfilled rest if fewer bytes came than were announced: length 5
  // and got 3 leave 3.
  bytes.resize(std::min(got, length));
  return bytes;
}

std::string Caption_Bytes(HWND window) {
  char caption[512] = {};
  const int length = GetWindowTextA(window, caption, sizeof caption);
  return std::string(caption, length > 0 ? static_cast<size_t>(length) : 0);
}

bool Close_Editor(HWND editor) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(editor, &process_id);
  // Opened before WM_CLOSE is posted, because a process that has already ended may no longer be
  // found by its number.
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process_id);
  PostMessageA(editor, WM_CLOSE, 0, 0);
  if (!process) return false;
  bool ended = WaitForSingleObject(process, Scaled_Ms(Close_Timeout_Ms)) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(process, 99);
    // TerminateProcess only starts the ending; this waits until the process has really gone.
    WaitForSingleObject(process, Scaled_Ms(Close_Timeout_Ms));
  }
  CloseHandle(process);
  return ended;
}

Editor_Cleanup::Editor_Cleanup() : before_(Editor_Windows()) {}

Editor_Cleanup::~Editor_Cleanup() {
  for (HWND editor : New_Editors()) Close_Editor(editor);
}

std::vector<HWND> Editor_Cleanup::New_Editors() const {
  std::vector<HWND> fresh;
  for (HWND window : Editor_Windows()) {
    if (!Contains(before_, window)) fresh.push_back(window);
  }
  return fresh;
}

App_Version::App_Version(std::string exe_name, const char* version)
    : key_("Software\\Wine\\AppDefaults\\" + exe_name) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    // The size of a REG_SZ value includes its null: "win98" is stored as 6 bytes.
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                   static_cast<DWORD>(std::string_view(version).size() + 1));
    RegCloseKey(key);
  }
}

// The whole key goes, not just its Version value, so two objects for the same program name must
// not overlap.
App_Version::~App_Version() { RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str()); }

Editor_Form_Choice::Editor_Form_Choice(const char* value) {
  SetEnvironmentVariableA(Editor_Form_Variable, value);
}

// Removes the variable rather than restoring an earlier value, so choices do not nest.
Editor_Form_Choice::~Editor_Form_Choice() { SetEnvironmentVariableA(Editor_Form_Variable, nullptr); }

Editor_Language_Choice::Editor_Language_Choice(const char* value) {
  SetEnvironmentVariableA(Editor_Language_Variable, value);
}

Editor_Language_Choice::~Editor_Language_Choice() {
  SetEnvironmentVariableA(Editor_Language_Variable, nullptr);
}

namespace {

// A resident's name no other test's resident has: this process and a count.
std::string New_Resident_Name() {
  static int count = 0;
  return "glyphora-resident-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
}

}  // namespace

Resident_Editor::Resident_Editor() : name_(New_Resident_Name()) {
  // The resident is started with its own role; everything started later
  // inherits the hand-over.
  SetEnvironmentVariableA(Editor_Role_Variable, Resident_Role_Value(name_).c_str());
  // Appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary.
  std::string command = "\"";
  // Quoted, so that a space in the folder's path does not split the command.
  command.append(To_Ansi(Beside_This_Test(u"notepad.exe"))).append("\"");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process_) != 0;
  // The resident already has its own copy of the environment, so this reaches only programs
  // started from now on.
  SetEnvironmentVariableA(Editor_Role_Variable, Handoff_Role_Value(name_).c_str());
  if (!started) return;
  Note_Own_Process(process_.dwProcessId);
  const DWORD start = GetTickCount();
  // The wait on the process is both the pause between looks and the check that it still runs: if
  // the resident ends early, the loop stops at once and window_ stays null for Ready to report.
  while (!window_ && GetTickCount() - start < Scaled_Ms(30000) &&
         WaitForSingleObject(process_.hProcess, 50) == WAIT_TIMEOUT) {
    window_ = FindWindowA(Editor_Resident_Class, name_.c_str());
  }
}

Resident_Editor::~Resident_Editor() {
  // Comes before the early return, since the constructor sets the hand-over even when the resident
  // did not start.
  SetEnvironmentVariableA(Editor_Role_Variable, nullptr);
  if (!process_.hProcess) return;
  if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, Scaled_Ms(Close_Timeout_Ms)) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, Scaled_Ms(Close_Timeout_Ms));
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

::testing::AssertionResult Resident_Editor::Ready() const {
  if (!process_.hProcess) return ::testing::AssertionFailure() << "the resident editor did not start";
  if (!window_) {
    return ::testing::AssertionFailure() << "the resident editor showed no window named " << name_
                                         << " within " << Scaled_Ms(30000) << " ms";
  }
  return ::testing::AssertionSuccess();
}

std::string Editor_Start_Name(const ::testing::TestParamInfo<Editor_Start>& info) {
  return info.param == Editor_Start::Resident ? "Resident" : "NewProcess";
}

Text Beside_This_Test(Text_View exe_name) {
  const Text self = This_Executable();
  // Keeps the folder with its backslash: for C:\t\a.exe the last one is at 4, so 5 characters
  // stay. Without a backslash, npos + 1 is 0 and the bare name is returned.
  return self.substr(0, self.find_last_of(u'\\') + 1) + Text(exe_name);
}

}  // namespace glyphora::testing
