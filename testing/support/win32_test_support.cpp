#include "testing/support/win32_test_support.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/ansi.h"

namespace glyphora::testing {

DWORD Time_Scale() {
  static const DWORD scale = [] {
    char value[16] = {};
    const DWORD length = GetEnvironmentVariableA("GLYPHORA_TEST_TIME_SCALE", value, sizeof value);
    const long parsed = length > 0 && length < sizeof value ? std::strtol(value, nullptr, 10) : 1;
    return parsed >= 1 && parsed <= 100 ? static_cast<DWORD>(parsed) : 1;
  }();
  return scale;
}

namespace {

// Each process's parent, from one look at the process list.
std::vector<std::pair<DWORD, DWORD>> Process_Parents() {
  std::vector<std::pair<DWORD, DWORD>> parents;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return parents;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    parents.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
  }
  CloseHandle(snapshot);
  return parents;
}

// The processes known to be ours: this one, those started through these
// helpers, and every process seen with one of them as its parent. A process
// keeps its parent's number after that parent has ended (the Notepad that a
// short-lived child started), so an ended process stays known until the list
// has been searched for its children once; then it is forgotten, before the
// system can give its number to a process of another program.
class Own_Processes {
 public:
  Own_Processes() { InitializeCriticalSection(&lock_); }
  ~Own_Processes() { DeleteCriticalSection(&lock_); }
  Own_Processes(const Own_Processes&) = delete;
  Own_Processes& operator=(const Own_Processes&) = delete;

  void Add(DWORD process_id) {
    EnterCriticalSection(&lock_);
    if (!Known(process_id)) known_.push_back({process_id, GetTickCount()});
    LeaveCriticalSection(&lock_);
  }

  // Learns from the process list, then answers for one process.
  bool Contains(DWORD process_id, const std::vector<std::pair<DWORD, DWORD>>& parents) {
    EnterCriticalSection(&lock_);
    // A child is listed before or after its parent: repeat until nothing new.
    for (bool learned = true; learned;) {
      learned = false;
      for (const auto& [child, parent] : parents) {
        if (child != parent && !Known(child) && Known(parent)) {
          known_.push_back({child, GetTickCount()});
          learned = true;
        }
      }
    }
    const bool ours = Known(process_id);
    // The list may have been taken just before a process was added: only one
    // known for a while and missing from the list has ended.
    const DWORD now = GetTickCount();
    if (!parents.empty()) {
      std::erase_if(known_, [&](const Known_Process& known) {
        return now - known.since > 2000 &&
               std::none_of(parents.begin(), parents.end(),
                            [&](const auto& listed) { return listed.first == known.id; });
      });
    }
    LeaveCriticalSection(&lock_);
    return ours;
  }

 private:
  struct Known_Process {
    DWORD id;
    DWORD since;  // tick count when it became known
  };

  bool Known(DWORD process_id) const {
    return process_id == GetCurrentProcessId() ||
           std::any_of(known_.begin(), known_.end(),
                       [&](const Known_Process& known) { return known.id == process_id; });
  }

  CRITICAL_SECTION lock_;
  std::vector<Known_Process> known_;
};

Own_Processes& Ours() {
  static Own_Processes ours;
  return ours;
}

bool Descends_From_Us(DWORD process_id, const std::vector<std::pair<DWORD, DWORD>>& parents) {
  return Ours().Contains(process_id, parents);
}

struct Dialog_Search {
  std::optional<Text> caption;  // nothing: any caption
  std::vector<std::pair<DWORD, DWORD>> parents;
  std::vector<HWND> found;
};

// Read as UTF-16, whatever the system's code page: a program on NT shows any
// character, and the ANSI code page would make "?" of what it lacks.
Text Wide_Window_Text(HWND window) {
  wchar_t text[2048] = {};
  const int length = window ? GetWindowTextW(window, text, 2048) : 0;
  return Text(text, text + (length > 0 ? length : 0));
}

BOOL CALLBACK Collect_Dialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Dialog_Search*>(data);
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::string_view(class_name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if (search->caption && *search->caption != Wide_Window_Text(window)) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (Descends_From_Us(owner, search->parents)) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> Search_Dialogs(std::optional<Text> caption) {
  Dialog_Search search{std::move(caption), Process_Parents(), {}};
  EnumWindows(Collect_Dialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Seen_Dialog Read_Dialog(HWND dialog) {
  return {true, Wide_Window_Text(dialog), Wide_Window_Text(GetDlgItem(dialog, 0xFFFF))};
}

std::string Describe(const Seen_Dialog& dialog) {
  std::string text = "\"";
  text += Text_To_Utf8(dialog.caption);
  text += "\" saying \"";
  text += Text_To_Utf8(dialog.message);
  text += '"';
  return text;
}

// Every process this one started that still runs, killed; gives their number.
int Kill_Own_Children() {
  const DWORD self = GetCurrentProcessId();
  const auto parents = Process_Parents();
  int killed = 0;
  for (const auto& [process_id, parent] : parents) {
    if (process_id == self || !Descends_From_Us(process_id, parents)) continue;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, process_id);
    if (!process) continue;
    if (TerminateProcess(process, 99)) ++killed;
    CloseHandle(process);
  }
  return killed;
}

// A program a test started and left running would keep the test program's
// output open, and ctest would wait for it until its timeout; at the end of the
// run every such program is stopped and named in the output.
class Leftover_Processes : public ::testing::Environment {
 public:
  void TearDown() override {
    if (const int killed = Kill_Own_Children()) {
      std::fprintf(stderr, "%d program(s) started by the tests were still running; stopped\n",
                   killed);
    }
  }
};

[[maybe_unused]] ::testing::Environment* const leftover_processes =
    ::testing::AddGlobalTestEnvironment(new Leftover_Processes);

}  // namespace

bool Is_Own_Process(DWORD process_id) { return Descends_From_Us(process_id, Process_Parents()); }

void Note_Own_Process(DWORD process_id) { Ours().Add(process_id); }

std::vector<HWND> Find_Dialogs(Text_View caption) { return Search_Dialogs(Text(caption)); }

std::vector<HWND> Own_Dialogs() { return Search_Dialogs(std::nullopt); }

Dialog_Answerer::Dialog_Answerer(Text caption, int button_id, DWORD timeout_ms)
    : Dialog_Answerer(std::move(caption), std::vector<int>{button_id}, timeout_ms) {}

Dialog_Answerer::Dialog_Answerer(Text caption, std::vector<int> button_ids, DWORD timeout_ms)
    : caption_(std::move(caption)),
      button_ids_(std::move(button_ids)),
      timeout_ms_(Scaled_Ms(timeout_ms)),
      answered_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

Dialog_Answerer::~Dialog_Answerer() {
  Wait_For_Watcher();
  CloseHandle(answered_);
  CloseHandle(stop_);
}

void Dialog_Answerer::Wait_For_Watcher() {
  if (!thread_) return;
  // The answering ends by itself: each dialog is awaited up to the timeout.
  WaitForSingleObject(answered_, INFINITE);
  SetEvent(stop_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  for (const Seen_Dialog& dialog : closed_) {
    ADD_FAILURE() << "a dialog was still open after the " << timeout_ms_
                  << " ms the answerer waited for \"" << Text_To_Utf8(caption_)
                  << "\"; it was closed: " << Describe(dialog);
  }
}

Seen_Dialog Dialog_Answerer::Result() {
  Wait_For_Watcher();
  return seen_.empty() ? Seen_Dialog{} : seen_.front();
}

std::vector<Seen_Dialog> Dialog_Answerer::Results() {
  Wait_For_Watcher();
  return seen_;
}

DWORD WINAPI Dialog_Answerer::Watch(void* raw) {
  auto* self = static_cast<Dialog_Answerer*>(raw);
  self->Answer();
  SetEvent(self->answered_);
  self->Close_Leftovers();
  return 0;
}

void Dialog_Answerer::Answer() {
  for (const int button_id : button_ids_) {
    HWND dialog = nullptr;
    const DWORD start = GetTickCount();
    while (!dialog && GetTickCount() - start < timeout_ms_) {
      const std::vector<HWND> dialogs = Find_Dialogs(caption_);
      if (dialogs.empty()) {
        Sleep(30);
      } else {
        dialog = dialogs.front();
      }
    }
    if (!dialog) return;
    Sleep(50);  // let the box finish showing before it is pressed
    Seen_Dialog seen = Read_Dialog(dialog);
    seen.caption = caption_;
    seen_.push_back(std::move(seen));
    HWND button = GetDlgItem(dialog, button_id);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button_id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    // The next dialog is another one: wait until this one has gone.
    const DWORD pressed = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - pressed < timeout_ms_) Sleep(20);
  }
}

void Dialog_Answerer::Close_Leftovers() {
  std::vector<HWND> closing;
  do {
    for (HWND dialog : Own_Dialogs()) {
      if (std::find(closing.begin(), closing.end(), dialog) != closing.end()) continue;
      closing.push_back(dialog);
      closed_.push_back(Read_Dialog(dialog));
      // IDCANCEL ends a message box of any kind, and any common dialog.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
  } while (WaitForSingleObject(stop_, 100) == WAIT_TIMEOUT);
}

Child_Deadline::Child_Deadline(std::string awaited, DWORD timeout_ms)
    : awaited_(std::move(awaited)),
      timeout_ms_(Scaled_Ms(timeout_ms)),
      stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

Child_Deadline::~Child_Deadline() {
  SetEvent(stop_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(stop_);
  if (fired_) {
    ADD_FAILURE() << "waited " << timeout_ms_ << " ms for " << awaited_
                  << "; the processes this test started were killed";
  }
}

DWORD WINAPI Child_Deadline::Watch(void* raw) {
  auto* self = static_cast<Child_Deadline*>(raw);
  if (WaitForSingleObject(self->stop_, self->timeout_ms_) != WAIT_TIMEOUT) return 0;
  Kill_Own_Children();
  self->fired_ = true;
  return 0;
}

Seen_Dialog Expect_Message_Then_End(Text caption, const std::function<void()>& action,
                                    DWORD timeout_ms) {
  // Only the parent watches for the box; in the child this runs only to reach
  // the death test's statement.
  std::optional<Dialog_Answerer> answerer;
  std::optional<Child_Deadline> deadline;
  if (!::testing::internal::InDeathTestChild()) {
    std::string awaited = "the child to show \"";
    awaited += Text_To_Utf8(caption);
    awaited += "\" and end";
    deadline.emplace(std::move(awaited), timeout_ms);
    answerer.emplace(std::move(caption), IDOK);
  }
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

Child_Result Run_Child(Text_View command_line, DWORD timeout_ms) {
  std::string command = To_Ansi(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  Child_Result result;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return result;
  }
  Note_Own_Process(process.dwProcessId);
  if (WaitForSingleObject(process.hProcess, Scaled_Ms(timeout_ms)) == WAIT_OBJECT_0) {
    result.finished = true;
    GetExitCodeProcess(process.hProcess, &result.exit_code);
  } else {
    TerminateProcess(process.hProcess, 99);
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
  const std::string base = std::string(temp) + "glyphora-test-" +
                           std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(InterlockedIncrement(&counter));
  CreateDirectoryA(base.c_str(), nullptr);
  path_ = From_Ansi(base);
}

// By UTF-16 names: a test may name a file with characters beyond the ANSI
// code page (a Korean picture's name), which the A functions cannot reach.
Scratch_Folder::~Scratch_Folder() {
  const std::wstring base(path_.begin(), path_.end());
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW((base + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = base + L"\\" + name;
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(full.c_str());
      } else {
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(base.c_str());
}

std::string Read_File_Bytes(Text_View path) {
  // By its UTF-16 name: a file may be named with characters beyond the
  // ANSI code page.
  const std::wstring wide(path.begin(), path.end());
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
  const std::wstring wide(path.begin(), path.end());  // any name, as Read_File_Bytes
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::string Text_Path_Name(const ::testing::TestParamInfo<Text_Path>& info) {
  return info.param == Text_Path::Wide ? "W" : "A";
}

On_Text_Path::On_Text_Path(Text_Path path) {
  if (path == Text_Path::Ansi) ansi_.emplace();
}

::testing::AssertionResult On_Text_Path::In_Use() const {
  if (Texts_Are_Wide() == Wide()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the " << (Wide() ? "W" : "A")
                                       << " entry points are not the ones in use";
}

}  // namespace glyphora::testing
