// Starting, watching and ending a copy of glyphora.exe for the end-to-end tests.
// Tooltip texts live in the program's memory, so they are read with a small
// buffer placed in its address space.
#include "app/tests/running_glyphora_win32.h"

#include <commctrl.h>

#include <cmath>
#include <vector>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "ui/form1_controls.h"

namespace glyphora::testing {

namespace {

int Screen_Dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

struct Window_Search {
  DWORD process_id;
  const char* window_class;
  std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, so a process with several windows of the class
// yields them all. The class name is compared without regard to case.
BOOL CALLBACK Collect_Window(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Window_Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (owner == search->process_id && lstrcmpiA(name, search->window_class) == 0) {
    search->found.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> Top_Level_Windows(DWORD process_id, const char* window_class) {
  Window_Search search{process_id, window_class, {}};
  EnumWindows(Collect_Window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Memory in another process, freed when it goes.
class Remote_Memory {
 public:
  // The process handle is borrowed and must stay open for as long as this object lives. A failed
  // allocation leaves the address null, which the user has to test.
  Remote_Memory(HANDLE process, size_t size)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~Remote_Memory() {
    // MEM_RELEASE demands a size of 0 and gives back the whole region.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  Remote_Memory(const Remote_Memory&) = delete;
  Remote_Memory& operator=(const Remote_Memory&) = delete;
  char* Address() const { return static_cast<char*>(address_); }

 private:
  HANDLE process_;
  void* address_;
};

}  // namespace

// An inch has 1440 twips, so at 96 dpi a pixel is 15 twips: 100 twips are 6.67 pixels and round to
// 7.
int Twips_To_Pixels(double twips) {
  return static_cast<int>(std::lround(twips * Screen_Dpi() / 1440.0));
}

double Pixels_To_Twips(int pixels) { return pixels * 1440.0 / Screen_Dpi(); }

Running_Glyphora::Running_Glyphora(const Scratch_Folder& folder) : folder_(folder) {
  // The program and its readme as shipped, from the build's bin folder beside
  // test-bin; the editor stand-in from beside this test.
  const Text shipped = Program().folder + u"\\..\\bin";
  const struct {
    Text folder;
    Text name;
  } copies[] = {{shipped, u"glyphora.exe"}, {shipped, u"glyphora.txt"},
                {Program().folder, u"notepad.exe"}};
  for (const auto& copy : copies) {
    const std::string from = To_Ansi(copy.folder + u"\\" + copy.name);
    const std::string to = To_Ansi(folder_.File(copy.name));
    CopyFileA(from.c_str(), to.c_str(), FALSE);
  }
}

// TerminateProcess returns before the process has gone, hence the wait. Handles that Start never
// filled are null and are skipped.
Running_Glyphora::~Running_Glyphora() {
  if (Running()) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, Scaled_Ms(10000));
  }
  if (process_.hThread) CloseHandle(process_.hThread);
  if (process_.hProcess) CloseHandle(process_.hProcess);
}

void Running_Glyphora::Write_Settings(const std::string& lines) const {
  Write_File_Bytes(folder_.File(u"glyphora.ini"), "[glyphora]\r\n" + lines);
}

// The first line that begins with the key wins, whatever section it stands in, and its value comes
// back raw: width=" 160" keeps its quotes and space. A key with nothing after the sign gives an
// empty string, a missing key nullopt.
std::optional<std::string> Running_Glyphora::Setting(const std::string& key) const {
  const std::string bytes = Read_File_Bytes(folder_.File(u"glyphora.ini"));
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comparing the equals sign too keeps a key such as "wid" from matching "width=".
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    start = end + 1;
  }
  return std::nullopt;
}

::testing::AssertionResult Running_Glyphora::Start() {
  const std::string exe = To_Ansi(folder_.File(u"glyphora.exe"));
  const std::string folder = To_Ansi(folder_.Path());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Wine now and then refuses to start a process for a moment with
  // ERROR_INTERNAL_ERROR (seen under load, while an earlier test's program
  // was still ending); a few tries a moment apart tell that from a program
  // that cannot be started, which fails with its own error at once.
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) Sleep(Scaled_Ms(500));
    if (CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &process_)) {
      error = ERROR_SUCCESS;
      break;
    }
    error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
  }
  if (error != ERROR_SUCCESS) {
    return ::testing::AssertionFailure() << "glyphora.exe could not be started: error " << error;
  }
  // The editor it starts may outlive it and must still count as this test's.
  Note_Own_Process(process_.dwProcessId);
  auto shown = Wait_Until("glyphora.exe to show its window", [this] {
    for (HWND window : Top_Level_Windows(process_.dwProcessId, Form1_Class)) {
      if (IsWindowVisible(window)) window_ = window;
    }
    return window_ != nullptr || !Running();
  });
  if (shown && !window_) return ::testing::AssertionFailure() << "glyphora.exe ended without a window";
  return shown;
}

// A wait of zero milliseconds only polls the handle. Before Start the handle is null and the
// answer is false.
bool Running_Glyphora::Running() const {
  return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// True means that the program ended by itself within the wait and with exit code 0. After a
// timeout it is left running for the destructor to end.
bool Running_Glyphora::Close() {
  if (!Running()) return false;
  // Posted, not sent, so that a program busy or showing a dialog cannot block the test here.
  PostMessageA(window_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, Scaled_Ms(20000)) != WAIT_OBJECT_0) return false;
  DWORD exit_code = 99;
  GetExitCodeProcess(process_.hProcess, &exit_code);
  return exit_code == 0;
}

Text Running_Glyphora::Caption(int id) const {
  char text[512] = {};
  const int length = GetWindowTextA(Control(id), text, sizeof text);
  return From_Ansi(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
}

RECT Running_Glyphora::Screen_Rect(HWND window) const {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Windows does not carry the structure behind this message across processes, so both it and its
// text buffer must lie in the program's memory. The block holds the TTTOOLINFOA first and the text
// straight after it. Each tooltip window of the process is asked in turn, and the first text that
// is not empty is returned.
Text Running_Glyphora::Tooltip(HWND control) const {
  constexpr size_t Text_Size = 1024;  // what the tooltip may write (INFOTIPSIZE)
  Remote_Memory memory(process_.hProcess, sizeof(TTTOOLINFOA) + Text_Size);
  if (!memory.Address()) return {};
  for (HWND tooltip : Top_Level_Windows(process_.dwProcessId, TOOLTIPS_CLASSA)) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // An address in the program, not in this process: it may be reached only through
    // WriteProcessMemory and ReadProcessMemory.
    tool.lpszText = memory.Address() + sizeof tool;
    const char nothing[1] = {};
    WriteProcessMemory(process_.hProcess, memory.Address(), &tool, sizeof tool, nullptr);
    // Emptying the buffer before each question lets a tooltip that does not know the control read
    // as no text.
    WriteProcessMemory(process_.hProcess, tool.lpszText, nothing, 1, nullptr);
    SendMessageA(tooltip, TTM_GETTEXTA, Text_Size, reinterpret_cast<LPARAM>(memory.Address()));
    char text[Text_Size] = {};
    // One byte less than the buffer is read, so the local copy always ends in a zero.
    ReadProcessMemory(process_.hProcess, tool.lpszText, text, Text_Size - 1, nullptr);
    if (text[0] != '\0') return From_Ansi_Buffer(text, Text_Size);
  }
  return {};
}

// GetFocus would see only the calling thread's windows, so the program's first thread is queried
// instead. Null means that the query failed or that no window of that thread has the focus.
HWND Running_Glyphora::Focused() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(process_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace glyphora::testing
