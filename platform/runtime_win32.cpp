#include "platform/runtime.h"

#include <string>
#include <vector>

#include "platform/ansi.h"
#include "platform/win32_handles.h"

namespace glyphora {

Message_Answer Message_Box(Text_View text, Message_Buttons buttons, Text_View caption, HWND owner) {
  const std::string ansi_text = To_Ansi(text);
  const std::string ansi_caption = To_Ansi(caption.empty() ? Text_View(Application_Title) : caption);
  const UINT type = buttons == Message_Buttons::Yes_No ? MB_YESNO : MB_OK;
  if (!owner) owner = GetActiveWindow();
  const int pressed = MessageBoxA(owner, ansi_text.c_str(), ansi_caption.c_str(), type);
  switch (pressed) {
    case IDOK: return Message_Answer::Ok;
    case IDYES: return Message_Answer::Yes;
    case IDNO: return Message_Answer::No;
    default: return Message_Answer::Failed;
  }
}

void End_At_Once() { ExitProcess(0); }

bool Process_Pending_Events() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

std::optional<DWORD> Start_Program(Text_View command_line) {
  std::string command = To_Ansi(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // The program started gets the system's usual error mode, not ours.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                      nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  // Nothing waits for the program: both handles go at once.
  const Kernel_Handle thread(process.hThread);
  const Kernel_Handle started(process.hProcess);
  return process.dwProcessId;
}

namespace {

void Read_Version(const std::string& module_path, Program_Facts& facts) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(module_path.c_str(), &ignored);
  if (size == 0) return;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(module_path.c_str(), 0, size, block.data())) return;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &info_size) || !info) {
    return;
  }
  facts.major = HIWORD(info->dwFileVersionMS);
  facts.minor = LOWORD(info->dwFileVersionMS);
  facts.revision = HIWORD(info->dwFileVersionLS);
}

Program_Facts Read_Program_Facts() {
  Program_Facts facts;
  facts.instance = GetModuleHandleA(nullptr);
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const Text full = From_Ansi_Buffer(path, sizeof path);
  const size_t slash = full.find_last_of(u'\\');
  Text folder = slash == Text::npos ? Text() : full.substr(0, slash);
  if (folder.size() == 2 && folder[1] == u':') folder += u'\\';  // a drive's root keeps its "\"
  Text file = slash == Text::npos ? full : full.substr(slash + 1);
  const size_t dot = file.find_last_of(u'.');
  facts.folder = folder;
  facts.name = dot == Text::npos ? file : file.substr(0, dot);
  Read_Version(path, facts);
  return facts;
}

}  // namespace

const Program_Facts& Program() {
  static const Program_Facts facts = Read_Program_Facts();
  return facts;
}

Text Current_Directory() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  return From_Ansi(std::string_view(buffer, length));
}

bool Set_Current_Drive(char16_t letter) {
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - 0x20);
  if (letter < u'A' || letter > u'Z') return false;
  // Each drive keeps its own current directory in the hidden "=X:" variable.
  const char drive[3] = {static_cast<char>(letter), ':', '\0'};
  return SetCurrentDirectoryA(drive) != 0;
}

bool Set_Current_Directory(Text_View path) {
  const std::string ansi = To_Ansi(path);
  if (!SetCurrentDirectoryA(ansi.c_str())) return false;
  // Remember it as its drive's current directory in the hidden "=X:" variable,
  // as the C runtime's chdir does, so that coming back to the drive finds it.
  char now[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof now, now);
  if (length >= 2 && length <= MAX_PATH && now[1] == ':') {
    char letter = now[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const char variable[4] = {'=', letter, ':', '\0'};
    SetEnvironmentVariableA(variable, now);
  }
  return true;
}

Text First_Directory_Entry(Text_View pattern, unsigned include) {
  Text query(pattern);
  if (query.empty()) return {};
  if (query.back() == u'\\' || query.back() == u':') query += u"*.*";
  const std::string ansi = To_Ansi(query);
  WIN32_FIND_DATAA entry{};
  const Find_Handle search(FindFirstFileA(ansi.c_str(), &entry));
  if (!search) return {};
  const unsigned filtered = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  Text found;
  do {
    const std::string_view name(entry.cFileName);
    if (name == "." || name == "..") continue;
    if ((entry.dwFileAttributes & filtered & ~include) != 0) continue;
    found = From_Ansi(name);
    break;
  } while (FindNextFileA(search.Get(), &entry));
  return found;
}

Text Error_Text(DWORD error) {
  char* message = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
  Text text;
  if (length > 0 && message) text = From_Ansi(std::string_view(message, length));
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    const std::string code = "error " + std::to_string(error);
    text.assign(code.begin(), code.end());
  }
  return text;
}

}  // namespace glyphora
