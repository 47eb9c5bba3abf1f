// The A or W entry points, chosen once. Each function below reads as one call:
// the W entry point looked up at start-up on NT, or the A one, imported as it
// always was, with the text through the ANSI code page.
#include "platform/system_text_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/ansi.h"

namespace glyphora {

namespace {

// The W entry points the program uses, looked up by name. decltype names each
// one's type without referring to the function, so none is imported.
struct Wide_Calls {
  decltype(&GetClassInfoExW) get_class_info_ex;
  decltype(&RegisterClassExW) register_class_ex;
  decltype(&UnregisterClassW) unregister_class;
  decltype(&CreateWindowExW) create_window_ex;
  decltype(&DefWindowProcW) def_window_proc;
  decltype(&GetWindowTextW) get_window_text;
  decltype(&GetWindowTextLengthW) get_window_text_length;
  decltype(&SetWindowTextW) set_window_text;
  decltype(&SendMessageW) send_message;
  decltype(&MessageBoxW) message_box;
  decltype(&GetMessageW) get_message;
  decltype(&PeekMessageW) peek_message;
  decltype(&DispatchMessageW) dispatch_message;
  decltype(&CreateFontW) create_font;
  decltype(&CreateFileW) create_file;
  decltype(&FindFirstFileW) find_first_file;
  decltype(&FindNextFileW) find_next_file;
  decltype(&GetCurrentDirectoryW) get_current_directory;
  decltype(&SetCurrentDirectoryW) set_current_directory;
  decltype(&SetEnvironmentVariableW) set_environment_variable;
  decltype(&GetModuleFileNameW) get_module_file_name;
  decltype(&CreateProcessW) create_process;
  decltype(&FormatMessageW) format_message;
  decltype(&GetFileVersionInfoSizeW) get_file_version_info_size;
  decltype(&GetFileVersionInfoW) get_file_version_info;
  decltype(&VerQueryValueW) ver_query_value;
  decltype(&ShellExecuteW) shell_execute;
};

using Get_Acp_Call = UINT(WINAPI*)();

template <typename Function>
bool Look_Up(HMODULE module, const char* name, Function& function) {
  function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                    : nullptr;
  return function != nullptr;
}

// Every module named here is one the program imports, so it is loaded already.
bool Look_Up_Wide_Calls(Wide_Calls& calls) {
  const HMODULE user = GetModuleHandleA("user32.dll");
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const HMODULE gdi = GetModuleHandleA("gdi32.dll");
  const HMODULE version = GetModuleHandleA("version.dll");
  const HMODULE shell = GetModuleHandleA("shell32.dll");
  return Look_Up(user, "GetClassInfoExW", calls.get_class_info_ex) &&
         Look_Up(user, "RegisterClassExW", calls.register_class_ex) &&
         Look_Up(user, "UnregisterClassW", calls.unregister_class) &&
         Look_Up(user, "CreateWindowExW", calls.create_window_ex) &&
         Look_Up(user, "DefWindowProcW", calls.def_window_proc) &&
         Look_Up(user, "GetWindowTextW", calls.get_window_text) &&
         Look_Up(user, "GetWindowTextLengthW", calls.get_window_text_length) &&
         Look_Up(user, "SetWindowTextW", calls.set_window_text) &&
         Look_Up(user, "SendMessageW", calls.send_message) &&
         Look_Up(user, "MessageBoxW", calls.message_box) &&
         Look_Up(user, "GetMessageW", calls.get_message) &&
         Look_Up(user, "PeekMessageW", calls.peek_message) &&
         Look_Up(user, "DispatchMessageW", calls.dispatch_message) &&
         Look_Up(gdi, "CreateFontW", calls.create_font) &&
         Look_Up(kernel, "CreateFileW", calls.create_file) &&
         Look_Up(kernel, "FindFirstFileW", calls.find_first_file) &&
         Look_Up(kernel, "FindNextFileW", calls.find_next_file) &&
         Look_Up(kernel, "GetCurrentDirectoryW", calls.get_current_directory) &&
         Look_Up(kernel, "SetCurrentDirectoryW", calls.set_current_directory) &&
         Look_Up(kernel, "SetEnvironmentVariableW", calls.set_environment_variable) &&
         Look_Up(kernel, "GetModuleFileNameW", calls.get_module_file_name) &&
         Look_Up(kernel, "CreateProcessW", calls.create_process) &&
         Look_Up(kernel, "FormatMessageW", calls.format_message) &&
         Look_Up(version, "GetFileVersionInfoSizeW", calls.get_file_version_info_size) &&
         Look_Up(version, "GetFileVersionInfoW", calls.get_file_version_info) &&
         Look_Up(version, "VerQueryValueW", calls.ver_query_value) &&
         Look_Up(shell, "ShellExecuteW", calls.shell_execute);
}

bool Is_Nt_Family() {
  OSVERSIONINFOA record{};
  record.dwOSVersionInfoSize = sizeof record;
  return GetVersionExA(&record) && record.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The choice, made on the first call. Null on 95 and 98; on NT too, should a
// system lack one of the W entry points, so that the A ones serve as before.
const Wide_Calls* Wide() {
  static const Wide_Calls* const chosen = [] {
    static Wide_Calls calls{};
    return Is_Nt_Family() && Look_Up_Wide_Calls(calls) ? &calls : nullptr;
  }();
  return chosen;
}

std::wstring Wide_Text(Text_View text) { return std::wstring(text.begin(), text.end()); }
Text From_Wide(const wchar_t* text, size_t length) { return Text(text, text + length); }
std::wstring Wide_Ascii(const char* text) {
  return text ? std::wstring(text, text + std::char_traits<char>::length(text)) : std::wstring();
}
// A class name may also be an atom, given in the low word of the pointer.
bool Is_Atom(const char* name) { return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF; }
const wchar_t* Wide_Class_Name(const char* name, std::wstring& storage) {
  if (Is_Atom(name)) return reinterpret_cast<const wchar_t*>(name);
  storage = Wide_Ascii(name);
  return storage.c_str();
}

}  // namespace

bool Texts_Are_Wide() { return Wide() != nullptr; }

unsigned Ansi_Code_Page() {
  // Looked up, not imported: it is not among the reviewed imports.
  static const unsigned code_page = [] {
    Get_Acp_Call get_acp = nullptr;
    return Look_Up(GetModuleHandleA("kernel32.dll"), "GetACP", get_acp) ? get_acp() : 0u;
  }();
  return code_page;
}

// ---- Window classes, windows and their texts ----

bool Class_Is_Registered(HINSTANCE instance, const char* name) {
  if (const Wide_Calls* wide = Wide()) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    std::wstring storage;
    return wide->get_class_info_ex(instance, Wide_Class_Name(name, storage), &existing) != 0;
  }
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  return GetClassInfoExA(instance, name, &existing) != 0;
}

bool Register_Window_Class(const Class_Record& record) {
  if (const Wide_Calls* wide = Wide()) {
    const std::wstring name = Wide_Ascii(record.name);
    WNDCLASSEXW made{};
    made.cbSize = sizeof made;
    made.style = record.style;
    made.lpfnWndProc = record.procedure;
    made.hInstance = record.instance;
    made.hCursor = record.cursor;
    made.hIcon = record.icon;
    made.hIconSm = record.small_icon;
    made.hbrBackground = record.background;
    made.lpszClassName = name.c_str();
    return wide->register_class_ex(&made) != 0;
  }
  WNDCLASSEXA made{};
  made.cbSize = sizeof made;
  made.style = record.style;
  made.lpfnWndProc = record.procedure;
  made.hInstance = record.instance;
  made.hCursor = record.cursor;
  made.hIcon = record.icon;
  made.hIconSm = record.small_icon;
  made.hbrBackground = record.background;
  made.lpszClassName = record.name;
  return RegisterClassExA(&made) != 0;
}

void Unregister_Window_Class(const char* name, HINSTANCE instance) {
  if (const Wide_Calls* wide = Wide()) {
    std::wstring storage;
    wide->unregister_class(Wide_Class_Name(name, storage), instance);
    return;
  }
  UnregisterClassA(name, instance);
}

HWND Create_Window_Ex(DWORD extended_style, const char* window_class, Text_View caption,
                      DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu_or_id, HINSTANCE instance, void* creation_data) {
  if (const Wide_Calls* wide = Wide()) {
    std::wstring storage;
    const std::wstring text = Wide_Text(caption);
    return wide->create_window_ex(extended_style, Wide_Class_Name(window_class, storage),
                                  text.c_str(), style, x, y, width, height, parent, menu_or_id,
                                  instance, creation_data);
  }
  const std::string text = To_Ansi(caption);
  return CreateWindowExA(extended_style, window_class, text.c_str(), style, x, y, width, height,
                         parent, menu_or_id, instance, creation_data);
}

LRESULT Default_Window_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (const Wide_Calls* wide = Wide()) return wide->def_window_proc(window, message, wparam, lparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

Text Window_Text(HWND window) {
  if (const Wide_Calls* wide = Wide()) {
    const int length = wide->get_window_text_length(window);
    if (length <= 0) return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = wide->get_window_text(window, buffer.data(), static_cast<int>(buffer.size()));
    return From_Wide(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
  }
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return From_Ansi(buffer);
}

bool Set_Window_Text(HWND window, Text_View text) {
  if (const Wide_Calls* wide = Wide()) return wide->set_window_text(window, Wide_Text(text).c_str()) != 0;
  return SetWindowTextA(window, To_Ansi(text).c_str()) != 0;
}

LRESULT Send_Text_Message(HWND window, UINT message, WPARAM wparam, Text_View text) {
  if (const Wide_Calls* wide = Wide()) {
    const std::wstring wide_text = Wide_Text(text);
    return wide->send_message(window, message, wparam, reinterpret_cast<LPARAM>(wide_text.c_str()));
  }
  const std::string ansi = To_Ansi(text);
  return SendMessageA(window, message, wparam, reinterpret_cast<LPARAM>(ansi.c_str()));
}

void Send_Tool_Text(HWND tooltip, bool update, HWND owner, UINT_PTR id, UINT flags,
                    Text_View text) {
  if (const Wide_Calls* wide = Wide()) {
    std::wstring wide_text = Wide_Text(text);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.uFlags = flags;
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = wide_text.data();
    wide->send_message(tooltip, update ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                       reinterpret_cast<LPARAM>(&tool));
    return;
  }
  std::string ansi = To_Ansi(text);
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = flags;
  tool.hwnd = owner;
  tool.uId = id;
  tool.lpszText = ansi.data();
  SendMessageA(tooltip, update ? TTM_UPDATETIPTEXTA : TTM_ADDTOOLA, 0,
               reinterpret_cast<LPARAM>(&tool));
}

int Show_Message_Box(HWND owner, Text_View text, Text_View caption, UINT type) {
  if (const Wide_Calls* wide = Wide()) {
    return wide->message_box(owner, Wide_Text(text).c_str(), Wide_Text(caption).c_str(), type);
  }
  return MessageBoxA(owner, To_Ansi(text).c_str(), To_Ansi(caption).c_str(), type);
}

// ---- The message loop ----

BOOL Get_Message(MSG& message) {
  if (const Wide_Calls* wide = Wide()) return wide->get_message(&message, nullptr, 0, 0);
  return GetMessageA(&message, nullptr, 0, 0);
}

bool Peek_Message(MSG& message) {
  if (const Wide_Calls* wide = Wide()) return wide->peek_message(&message, nullptr, 0, 0, PM_REMOVE) != 0;
  return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0;
}

LRESULT Dispatch_Message(const MSG& message) {
  if (const Wide_Calls* wide = Wide()) return wide->dispatch_message(&message);
  return DispatchMessageA(&message);
}

// ---- Fonts ----

HFONT Create_Font_Named(int height, int weight, bool underline, BYTE char_set,
                        BYTE pitch_and_family, Text_View face) {
  if (const Wide_Calls* wide = Wide()) {
    return wide->create_font(height, 0, 0, 0, weight, FALSE, underline, FALSE, char_set,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             pitch_and_family, Wide_Text(face).c_str());
  }
  return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, char_set,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch_and_family,
                     To_Ansi(face).c_str());
}

// ---- Files, folders and programs ----

HANDLE Create_File(Text_View path, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  if (const Wide_Calls* wide = Wide()) {
    return wide->create_file(Wide_Text(path).c_str(), access, share, nullptr, creation, flags,
                             nullptr);
  }
  return CreateFileA(To_Ansi(path).c_str(), access, share, nullptr, creation, flags, nullptr);
}

Directory_Listing::~Directory_Listing() {
  if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
}

std::optional<Directory_Entry> Directory_Listing::Open(Text_View pattern) {
  if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  if (const Wide_Calls* wide = Wide()) {
    WIN32_FIND_DATAW found{};
    handle_ = wide->find_first_file(Wide_Text(pattern).c_str(), &found);
    if (handle_ == INVALID_HANDLE_VALUE) return std::nullopt;
    return Directory_Entry{From_Wide(found.cFileName, wcslen(found.cFileName)),
                           found.dwFileAttributes};
  }
  WIN32_FIND_DATAA found{};
  handle_ = FindFirstFileA(To_Ansi(pattern).c_str(), &found);
  if (handle_ == INVALID_HANDLE_VALUE) return std::nullopt;
  return Directory_Entry{From_Ansi(found.cFileName), found.dwFileAttributes};
}

std::optional<Directory_Entry> Directory_Listing::Next() {
  if (handle_ == INVALID_HANDLE_VALUE) return std::nullopt;
  if (const Wide_Calls* wide = Wide()) {
    WIN32_FIND_DATAW found{};
    if (!wide->find_next_file(handle_, &found)) return std::nullopt;
    return Directory_Entry{From_Wide(found.cFileName, wcslen(found.cFileName)),
                           found.dwFileAttributes};
  }
  WIN32_FIND_DATAA found{};
  if (!FindNextFileA(handle_, &found)) return std::nullopt;
  return Directory_Entry{From_Ansi(found.cFileName), found.dwFileAttributes};
}

Text Current_Directory_Text() {
  if (const Wide_Calls* wide = Wide()) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = wide->get_current_directory(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return {};
    return From_Wide(buffer, length);
  }
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  return From_Ansi(std::string_view(buffer, length));
}

bool Set_Current_Directory_Text(Text_View path) {
  if (const Wide_Calls* wide = Wide()) return wide->set_current_directory(Wide_Text(path).c_str()) != 0;
  return SetCurrentDirectoryA(To_Ansi(path).c_str()) != 0;
}

bool Set_Environment_Text(Text_View name, Text_View value) {
  if (const Wide_Calls* wide = Wide()) {
    return wide->set_environment_variable(Wide_Text(name).c_str(), Wide_Text(value).c_str()) != 0;
  }
  return SetEnvironmentVariableA(To_Ansi(name).c_str(), To_Ansi(value).c_str()) != 0;
}

Text Module_File_Name(HMODULE module) {
  if (const Wide_Calls* wide = Wide()) {
    // Long enough for any path; the system cuts a longer one.
    wchar_t buffer[1024] = {};
    const DWORD length = wide->get_module_file_name(module, buffer, 1023);
    return From_Wide(buffer, length);
  }
  char buffer[MAX_PATH + 1] = {};
  GetModuleFileNameA(module, buffer, MAX_PATH);
  return From_Ansi_Buffer(buffer, sizeof buffer);
}

bool Create_Process(Text_View command_line, DWORD flags, WORD show_window,
                    PROCESS_INFORMATION& process) {
  if (const Wide_Calls* wide = Wide()) {
    std::wstring command = Wide_Text(command_line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_window;
    return wide->create_process(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                                nullptr, &startup, &process) != 0;
  }
  std::string command = To_Ansi(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show_window;
  return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &process) != 0;
}

std::optional<VS_FIXEDFILEINFO> File_Version(Text_View path) {
  DWORD ignored = 0;
  std::vector<char> block;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (const Wide_Calls* wide = Wide()) {
    const std::wstring wide_path = Wide_Text(path);
    const DWORD size = wide->get_file_version_info_size(wide_path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    block.resize(size);
    if (!wide->get_file_version_info(wide_path.c_str(), 0, size, block.data()) ||
        !wide->ver_query_value(block.data(), L"\\", reinterpret_cast<void**>(&info), &info_size)) {
      return std::nullopt;
    }
  } else {
    const std::string ansi_path = To_Ansi(path);
    const DWORD size = GetFileVersionInfoSizeA(ansi_path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    block.resize(size);
    if (!GetFileVersionInfoA(ansi_path.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &info_size)) {
      return std::nullopt;
    }
  }
  if (!info) return std::nullopt;
  return *info;
}

Text System_Error_Text(DWORD error) {
  constexpr DWORD Flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  Text text;
  if (const Wide_Calls* wide = Wide()) {
    wchar_t* message = nullptr;
    const DWORD length = wide->format_message(Flags, nullptr, error, 0,
                                              reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length > 0 && message) text = From_Wide(message, length);
    if (message) LocalFree(message);
    return text;
  }
  char* message = nullptr;
  const DWORD length =
      FormatMessageA(Flags, nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
  if (length > 0 && message) text = From_Ansi(std::string_view(message, length));
  if (message) LocalFree(message);
  return text;
}

HINSTANCE Shell_Open_File(HWND owner, Text_View file, Text_View directory, int show) {
  if (const Wide_Calls* wide = Wide()) {
    const std::wstring wide_directory = Wide_Text(directory);
    return wide->shell_execute(owner, L"open", Wide_Text(file).c_str(), nullptr,
                               directory.empty() ? nullptr : wide_directory.c_str(), show);
  }
  const std::string ansi_directory = To_Ansi(directory);
  return ShellExecuteA(owner, "open", To_Ansi(file).c_str(), nullptr,
                       directory.empty() ? nullptr : ansi_directory.c_str(), show);
}

}  // namespace glyphora
