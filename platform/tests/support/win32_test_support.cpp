/*
 * Gives the Windows tests their helpers for dialogs, child processes and scratch files. A
 * Dialog_Answerer polls for a dialog from its own thread, records the message and presses a
 * button, while the code under test is held up in the box. That thread alone fills seen_, and the
 * results are read only after Wait_For_Watcher has seen it end, which takes the place of a lock.
 * Paths and captions pass through To_Ansi and From_Ansi because the A forms of the Windows calls
 * are used.
 */
#include "platform/tests/support/win32_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/ansi.h"

namespace glyphora::testing {

namespace {

// Carries the wanted caption into the EnumWindows callback and the matches out, as the callback
// gets a single LPARAM. The caption is in ANSI bytes to compare directly with what GetWindowTextA
// gives.
struct Dialog_Search {
  std::string caption;
  std::vector<HWND> found;
};

// #32770 is the window class of Windows dialogs, message boxes included. The callback returns TRUE
// even after a match, since FALSE would end the enumeration.
BOOL CALLBACK Collect_Dialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Dialog_Search*>(data);
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::string_view(class_name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  char caption[512] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (search->caption == caption) search->found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> Find_Dialogs(Text_View caption) {
  Dialog_Search search{To_Ansi(caption), {}};
  EnumWindows(Collect_Dialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Dialog_Answerer::Dialog_Answerer(Text caption, int button_id, DWORD timeout_ms)
    : Dialog_Answerer(std::move(caption), std::vector<int>{button_id}, timeout_ms) {}

Dialog_Answerer::Dialog_Answerer(Text caption, std::vector<int> button_ids, DWORD timeout_ms)
    : caption_(std::move(caption)), button_ids_(std::move(button_ids)), timeout_ms_(timeout_ms) {
  // The thread starts in the body, once the members are set, because Watch may read them at once.
  thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

Dialog_Answerer::~Dialog_Answerer() { Wait_For_Watcher(); }

// Clearing the handle makes a second call do nothing, so Result, Results and the destructor can
// follow one another in any order.
void Dialog_Answerer::Wait_For_Watcher() {
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
}

// Gives the first dialog only, or a default Seen_Dialog if none appeared in time.
Seen_Dialog Dialog_Answerer::Result() {
  Wait_For_Watcher();
  return seen_.empty() ? Seen_Dialog{} : seen_.front();
}

std::vector<Seen_Dialog> Dialog_Answerer::Results() {
  Wait_For_Watcher();
  return seen_;
}

// Answers one dialog for each button id, in order, all with the same caption: {IDYES, IDNO}
// presses Yes in the first box and No in the second. Each search has the full timeout to itself,
// and the first that finds nothing ends the watch, leaving later ids unused.
DWORD WINAPI Dialog_Answerer::Watch(void* raw) {
  auto* self = static_cast<Dialog_Answerer*>(raw);
  for (const int button_id : self->button_ids_) {
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, or 32 ms.
    while (!dialog && GetTickCount() - start < self->timeout_ms_) {
      const std::vector<HWND> dialogs = Find_Dialogs(self->caption_);
      if (dialogs.empty()) {
        Sleep(30);
      } else {
        dialog = dialogs.front();
      }
    }
    if (!dialog) return 0;
    Sleep(50);  // let the box finish showing before it is pressed
    char message[2048] = {};
    // The control with id 0xFFFF holds the message. It is read before the press, because the box
    // and its text are gone afterwards.
    GetDlgItemTextA(dialog, 0xFFFF, message, sizeof message);
    self->seen_.push_back({true, self->caption_, From_Ansi_Buffer(message, sizeof message)});
    HWND button = GetDlgItem(dialog, button_id);
    // Posting returns at once, where sending would hold the watcher until the dialog had dealt
    // with the press.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    // The next dialog is another one: wait until this one has gone.
    const DWORD pressed = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - pressed < self->timeout_ms_) Sleep(20);
  }
  return 0;
}

// The action runs in the death test's child process, and the answerer in the parent presses OK
// from outside. An action that returns leads to exit code 3 and a failed test.
Seen_Dialog Expect_Message_Then_End(Text caption, const std::function<void()>& action) {
  // Only the parent watches for the box; in the child this runs only to reach
  // the death test's statement.
  std::optional<Dialog_Answerer> answerer;
  if (!::testing::internal::InDeathTestChild()) answerer.emplace(std::move(caption), IDOK);
  EXPECT_EXIT(
      {
        action();
        std::fputs("ran on after the message", stderr);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  return answerer ? answerer->Result() : Seen_Dialog{};
}

Test_Parent_Window::Test_Parent_Window() {
  constexpr char class_name[] = "GlyphoraTestParent";
  WNDCLASSA window_class{};
  // A class name can be registered once per process, so later windows use the class the first one
  // made.
  if (!GetClassInfoA(GetModuleHandleA(nullptr), class_name, &window_class)) {
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name;
    RegisterClassA(&window_class);
  }
  window_ = CreateWindowA(class_name, "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
}

Test_Parent_Window::~Test_Parent_Window() {
  if (window_) DestroyWindow(window_);
}

// The finished flag is set only when the child ends within the timeout. A child that runs over is
// terminated and its exit code is not recorded; one that cannot start gives the default result.
Child_Result Run_Child(Text_View command_line, DWORD timeout_ms) {
  // CreateProcessA takes a pointer to writable characters, so it gets a local copy.
  std::string command = To_Ansi(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  Child_Result result;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return result;
  }
  if (WaitForSingleObject(process.hProcess, timeout_ms) == WAIT_OBJECT_0) {
    result.finished = true;
    GetExitCodeProcess(process.hProcess, &result.exit_code);
  } else {
    TerminateProcess(process.hProcess, 99);
    // TerminateProcess only asks for the end and returns, so a short wait lets the child really
    // go.
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

Text This_Executable() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return From_Ansi_Buffer(path, sizeof path);
}

Scratch_Folder::Scratch_Folder() {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  static LONG counter = 0;
  // The process id keeps test programs running side by side apart, and the counter keeps folders
  // within one process apart: the second folder of process 812 ends in 812-2.
  const std::string base = std::string(temp) + "glyphora-test-" +
                           std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(InterlockedIncrement(&counter));
  CreateDirectoryA(base.c_str(), nullptr);
  path_ = From_Ansi(base);
}

// Clears one level only. RemoveDirectoryA takes empty folders alone, so a test that fills a
// subfolder has to empty it first.
Scratch_Folder::~Scratch_Folder() {
  const std::string base = To_Ansi(path_);
  WIN32_FIND_DATAA entry{};
  HANDLE search = FindFirstFileA((base + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = base + "\\" + name;
      // DeleteFileA refuses a read-only file, so the attributes are reset first.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryA(full.c_str());
      } else {
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    // The search handle keeps the folder in use and must be closed before the folder is removed.
    FindClose(search);
  }
  RemoveDirectoryA(base.c_str());
}

// A file that cannot be opened gives the same empty string as an empty file. Sharing for writing
// lets a file be read while another process still has it open.
std::string Read_File_Bytes(Text_View path) {
  const std::string ansi = To_Ansi(path);
  HANDLE file = CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool Write_File_Bytes(Text_View path, const std::string& bytes) {
  const std::string ansi = To_Ansi(path);
  HANDLE file = CreateFileA(ansi.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // A write that stops short counts as a failure too, not just a failed call.
  return ok && written == bytes.size();
}

}  // namespace glyphora::testing
