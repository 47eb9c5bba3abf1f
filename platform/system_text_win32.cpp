// The A or W entry points, chosen once. Each function below is written once,
// over the kind of character: the W entry points looked up at start-up on NT,
// or the A ones, imported as they always were, with the texts through the ANSI
// code page.
#include "platform/system_text_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <vector>

#include "platform/ansi.h"

namespace glyphora {

namespace {

// Every entry point that takes or gives text: its DLL, its name without the
// A or W, and the member of Entry_Points that holds it. One line gives both
// forms, so the two tables cannot drift apart. The A form of each is
// imported, so every DLL named here is loaded already when the W forms are
// looked up.
#define GLYPHORA_TEXT_ENTRY_POINTS(ENTRY)                                    \
  ENTRY(user32, GetClassInfoEx, get_class_info_ex)                           \
  ENTRY(user32, RegisterClassEx, register_class_ex)                          \
  ENTRY(user32, UnregisterClass, unregister_class)                           \
  ENTRY(user32, CreateWindowEx, create_window_ex)                            \
  ENTRY(user32, DefWindowProc, def_window_proc)                              \
  ENTRY(user32, GetWindowText, get_window_text)                              \
  ENTRY(user32, GetWindowTextLength, get_window_text_length)                 \
  ENTRY(user32, SetWindowText, set_window_text)                              \
  ENTRY(user32, SendMessage, send_message)                                   \
  ENTRY(user32, MessageBox, message_box)                                     \
  ENTRY(user32, GetMessage, get_message)                                     \
  ENTRY(user32, PeekMessage, peek_message)                                   \
  ENTRY(user32, DispatchMessage, dispatch_message)                           \
  ENTRY(gdi32, CreateFont, create_font)                                      \
  ENTRY(kernel32, CreateFile, create_file)                                   \
  ENTRY(kernel32, FindFirstFile, find_first_file)                            \
  ENTRY(kernel32, FindNextFile, find_next_file)                              \
  ENTRY(kernel32, GetCurrentDirectory, get_current_directory)                \
  ENTRY(kernel32, SetCurrentDirectory, set_current_directory)                \
  ENTRY(kernel32, SetEnvironmentVariable, set_environment_variable)          \
  ENTRY(kernel32, GetModuleFileName, get_module_file_name)                   \
  ENTRY(kernel32, CreateProcess, create_process)                             \
  ENTRY(kernel32, FormatMessage, format_message)                             \
  ENTRY(kernel32, GetPrivateProfileString, get_private_profile_string)       \
  ENTRY(kernel32, WritePrivateProfileString, write_private_profile_string)   \
  ENTRY(version, GetFileVersionInfoSize, get_file_version_info_size)         \
  ENTRY(version, GetFileVersionInfo, get_file_version_info)                  \
  ENTRY(version, VerQueryValue, ver_query_value)                             \
  ENTRY(shell32, ShellExecute, shell_execute)                                \
  ENTRY(comdlg32, GetOpenFileName, get_open_file_name)

constexpr bool Is_Ansi(char) { return true; }
constexpr bool Is_Ansi(wchar_t) { return false; }

// The A or the W form of a type, a record or a number, after the character.
template <typename Char, typename A, typename W>
using Pick = std::conditional_t<Is_Ansi(Char()), A, W>;
template <typename Char>
constexpr UINT Pick_Number(UINT a, UINT w) { return Is_Ansi(Char()) ? a : w; }

// The entry points of one kind of character. decltype names each one's type
// without referring to the function, so the W ones are not imported.
template <typename Char>
struct Entry_Points;
template <>
struct Entry_Points<char> {
// The line for MessageBox becomes decltype(&MessageBoxA) message_box = nullptr. Pasting takes the
// name before macro expansion, so the MessageBox macro of windows.h does not get in the way.
#define GLYPHORA_DECLARE_ANSI(dll, name, member) decltype(&name##A) member = nullptr;
  GLYPHORA_TEXT_ENTRY_POINTS(GLYPHORA_DECLARE_ANSI)
#undef GLYPHORA_DECLARE_ANSI
};
template <>
struct Entry_Points<wchar_t> {
#define GLYPHORA_DECLARE_WIDE(dll, name, member) decltype(&name##W) member = nullptr;
  GLYPHORA_TEXT_ENTRY_POINTS(GLYPHORA_DECLARE_WIDE)
#undef GLYPHORA_DECLARE_WIDE
};

template <typename Char>
using Window_Class_Record = Pick<Char, WNDCLASSEXA, WNDCLASSEXW>;
template <typename Char>
using Tool_Record = Pick<Char, TTTOOLINFOA, TTTOOLINFOW>;
template <typename Char>
using Find_Record = Pick<Char, WIN32_FIND_DATAA, WIN32_FIND_DATAW>;
template <typename Char>
using Startup_Record = Pick<Char, STARTUPINFOA, STARTUPINFOW>;

// Stores the found address or null in function and tells which, so calls can be chained with &&.
// The export's signature is not checked: the caller's pointer type must match it, calling
// convention included.
template <typename Function>
bool Look_Up(HMODULE module, const char* name, Function& function) {
  function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                    : nullptr;
  return function != nullptr;
}

Entry_Points<char> Imported_Entry_Points() {
  Entry_Points<char> points;
#define GLYPHORA_TAKE_IMPORTED(dll, name, member) points.member = &name##A;
  GLYPHORA_TEXT_ENTRY_POINTS(GLYPHORA_TAKE_IMPORTED)
#undef GLYPHORA_TAKE_IMPORTED
  return points;
}

bool Look_Up_Wide_Entry_Points(Entry_Points<wchar_t>& points) {
  // GetModuleHandleA finds a DLL only when it is already loaded and adds no reference, so nothing
  // has to be freed. A DLL not found gives null, which Look_Up turns into false.
  const HMODULE user32 = GetModuleHandleA("user32.dll");
  const HMODULE gdi32 = GetModuleHandleA("gdi32.dll");
  const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  const HMODULE version = GetModuleHandleA("version.dll");
  const HMODULE shell32 = GetModuleHandleA("shell32.dll");
  const HMODULE comdlg32 = GetModuleHandleA("comdlg32.dll");
#define GLYPHORA_LOOK_UP_WIDE(dll, name, member) &&Look_Up(dll, #name "W", points.member)
  // Expands to true && Look_Up(user32, "GetClassInfoExW", points.get_class_info_ex) and so on,
  // stopping at the first name not found. The table may then be half filled, so after a false
  // result none of it may be used.
  return true GLYPHORA_TEXT_ENTRY_POINTS(GLYPHORA_LOOK_UP_WIDE);
#undef GLYPHORA_LOOK_UP_WIDE
}

#undef GLYPHORA_TEXT_ENTRY_POINTS

bool Is_Nt_Family() {
  OSVERSIONINFOA record{};
  // GetVersionExA rejects a record whose size is not filled in first. A failed call counts as not
  // NT, which leads to the A entry points.
  record.dwOSVersionInfoSize = sizeof record;
  return GetVersionExA(&record) && record.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The W entry points, looked up on the first call. Null on 95 and 98; on NT
// too, should a system lack one of them, so that the A ones serve as before.
const Entry_Points<wchar_t>* Wide_Entry_Points() {
  // The outer static keeps the outcome, a failure included, so the lookup is made once; the inner
  // static keeps the table alive for as long as the pointer is used.
  static const Entry_Points<wchar_t>* const found = [] {
    static Entry_Points<wchar_t> points;
    // The family is tested before the lookup because Windows 95 and 98 export many W names as
    // stubs that only fail: finding an address there does not prove that the function works.
    return Is_Nt_Family() && Look_Up_Wide_Entry_Points(points) ? &points : nullptr;
  }();
  return found;
}

// The entry points of that kind of character; null for W where the system has none.
template <typename Char>
const Entry_Points<Char>* Entry_Points_Of() {
  // The branch must be chosen at compile time: for wchar_t, returning the address of an
  // Entry_Points<char> would not compile. The A table's address is never null.
  if constexpr (Is_Ansi(Char())) {
    static const Entry_Points<char> imported = Imported_Entry_Points();
    return &imported;
  } else {
    return Wide_Entry_Points();
  }
}

// Set only by Ansi_Texts_For_Tests.
std::atomic<bool> ansi_for_tests{false};

// Calls `call` with the entry points in use, as With_System_Characters chooses them.
template <typename Call>
decltype(auto) Through_Entry_Points(Call&& call) {
  // The lambda gets a character value only for its type. The table is dereferenced without a test,
  // so wchar_t may be passed on only where Wide_Entry_Points is not null, the condition
  // Texts_Are_Wide checks.
  return With_System_Characters(
      [&]<typename Char>(Char) -> decltype(auto) { return call(*Entry_Points_Of<Char>()); });
}

// One entry point of a kind of character chosen by the caller; when the
// system has none (W on Windows 95 and 98), what a failed call gives.
template <typename Char, typename Function, typename... Arguments>
auto Call_Entry_Point(Function Entry_Points<Char>::*member, Arguments... arguments) {
  // Char is deduced from the member pointer, so the caller's own records and buffers decide the
  // form, not the system or the test switch. The decltype below does not evaluate its operand, so
  // a null table is not read there.
  const Entry_Points<Char>* points = Entry_Points_Of<Char>();
  using Result = decltype((points->*member)(arguments...));
  return points ? (points->*member)(arguments...) : Result();
}

// A window class's name as the entry points take it. Names are ASCII; a
// name may also be an atom, given in the low word of the pointer.
template <typename Char>
class Class_Name {
 public:
  // Each char is widened by itself when Char is wchar_t, which is right for ASCII alone. An atom
  // is only a number in the pointer and must not be read as a string, so the test comes before the
  // copy.
  explicit Class_Name(const char* name) : name_(name) {
    if (!Is_Atom()) storage_.assign(name, name + std::char_traits<char>::length(name));
  }
  const Char* Get() const {
    return Is_Atom() ? reinterpret_cast<const Char*>(name_) : storage_.c_str();
  }

 private:
  bool Is_Atom() const { return reinterpret_cast<ULONG_PTR>(name_) <= 0xFFFF; }

  const char* name_;
  std::basic_string<Char> storage_;
};

// The SHGetFolderPath and SHGetSpecialFolderPath of the shell, when it has them.
template <typename Char>
using Get_Folder_Path = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, Char*);
template <typename Char>
using Get_Special_Folder_Path = BOOL(WINAPI*)(HWND, Char*, int, BOOL);

// The shell's numbers of the time (shlobj.h of Internet Explorer 4 and 5).
constexpr int Csidl_Flag_Create = 0x8000;    // make the folder when it is missing
constexpr DWORD Shgfp_Type_Current = 0;      // where it is now, not by default
constexpr size_t Shell_Path_Capacity = 260;  // MAX_PATH, as both functions expect

// Prefers SHGetFolderPath and tries SHGetSpecialFolderPath only when the first is not exported; a
// first function that exists but fails ends the attempt. Without a loaded shell32 both lookups
// fail and nothing is returned.
template <typename Char>
std::optional<Text> Made_Special_Folder_Path_Through(int folder) {
  const HMODULE shell32 = GetModuleHandleA("shell32.dll");
  const char* const suffix = Is_Ansi(Char()) ? "A" : "W";
  Char buffer[Shell_Path_Capacity] = {};
  Get_Folder_Path<Char> get_folder_path = nullptr;
  Get_Special_Folder_Path<Char> get_special_folder_path = nullptr;
  if (Look_Up(shell32, (std::string("SHGetFolderPath") + suffix).c_str(), get_folder_path)) {
    // The flag is joined to the folder number: 0x0005 | 0x8000 = 0x8005. Only S_OK counts, since
    // S_FALSE, which a SUCCEEDED test would accept, reports a folder that does not exist.
    if (get_folder_path(nullptr, folder | Csidl_Flag_Create, nullptr, Shgfp_Type_Current,
                        buffer) != S_OK) {
      return std::nullopt;
    }
  } else if (Look_Up(shell32, (std::string("SHGetSpecialFolderPath") + suffix).c_str(),
                     get_special_folder_path)) {
    if (!get_special_folder_path(nullptr, buffer, folder, TRUE)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  Text path = From_System_Buffer(buffer, Shell_Path_Capacity);
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace

bool Texts_Are_Wide() {
  // The test switch is read first, so it overrides a system that has the W forms. Relaxed order is
  // enough because the flag guards no other data.
  return !ansi_for_tests.load(std::memory_order_relaxed) && Wide_Entry_Points() != nullptr;
}

unsigned Ansi_Code_Page() {
  // Looked up, not imported: it is not among the reviewed imports.
  static const unsigned code_page = [] {
    UINT(WINAPI * get_acp)() = nullptr;
    return Look_Up(GetModuleHandleA("kernel32.dll"), "GetACP", get_acp) ? get_acp() : 0u;
  }();
  return code_page;
}

template <>
std::string System_String<char>(Text_View text) {
  return To_Ansi(text);
}
template <>
std::wstring System_String<wchar_t>(Text_View text) {
  // On Windows wchar_t is a UTF-16 unit like char16_t, so the units are copied one for one and
  // surrogate pairs stay together.
  return std::wstring(text.begin(), text.end());
}

Text From_System(std::string_view text) { return From_Ansi(text); }
Text From_System(std::wstring_view text) { return Text(text.begin(), text.end()); }

Text From_System_Buffer(const char* buffer, size_t capacity) {
  return From_Ansi_Buffer(buffer, capacity);
}
Text From_System_Buffer(const wchar_t* buffer, size_t capacity) {
  // The search is bounded by capacity: a buffer without a NUL is taken whole and not read past its
  // end.
  const wchar_t* const end = std::find(buffer, buffer + capacity, L'\0');
  return From_System(std::wstring_view(buffer, static_cast<size_t>(end - buffer)));
}

// exchange keeps the earlier setting, so nested objects restore it in turn: an inner one saves
// true and puts true back, the outer one saves false and ends the switch.
Ansi_Texts_For_Tests::Ansi_Texts_For_Tests() : was_on_(ansi_for_tests.exchange(true)) {}
Ansi_Texts_For_Tests::~Ansi_Texts_For_Tests() { ansi_for_tests.store(was_on_); }

// ---- Window classes, windows and their texts ----

bool Class_Is_Registered(HINSTANCE instance, const char* name) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    Window_Class_Record<Char> existing{};
    existing.cbSize = sizeof existing;
    return call.get_class_info_ex(instance, Class_Name<Char>(name).Get(), &existing) != 0;
  });
}

bool Register_Window_Class(const Class_Record& record) {
  // The form used here decides whether windows of this class are Unicode windows, and thus how
  // texts in their messages arrive; a window procedure has to read them by the same choice.
  // Members not set stay zero: no class menu and no extra bytes.
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    const Class_Name<Char> name(record.name);
    Window_Class_Record<Char> made{};
    made.cbSize = sizeof made;
    made.style = record.style;
    made.lpfnWndProc = record.procedure;
    made.hInstance = record.instance;
    made.hCursor = record.cursor;
    made.hIcon = record.icon;
    made.hIconSm = record.small_icon;
    made.hbrBackground = record.background;
    made.lpszClassName = name.Get();
    return call.register_class_ex(&made) != 0;
  });
}

void Unregister_Window_Class(const char* name, HINSTANCE instance) {
  Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    call.unregister_class(Class_Name<Char>(name).Get(), instance);
  });
}

HWND Create_Window_Ex(DWORD extended_style, const char* window_class, Text_View caption,
                      DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu_or_id, HINSTANCE instance, void* creation_data) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // The converted name and caption are temporaries that live to the end of the full call
    // expression, so they are still valid while the window procedure handles WM_CREATE inside it.
    return call.create_window_ex(extended_style, Class_Name<Char>(window_class).Get(),
                                 System_String<Char>(caption).c_str(), style, x, y, width,
                                 height, parent, menu_or_id, instance, creation_data);
  });
}

LRESULT Default_Window_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The form must match that of the window's class: DefWindowProcA on a Unicode window would take
  // a UTF-16 caption for ANSI bytes.
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.def_window_proc(window, message, wparam, lparam);
  });
}

Text Window_Text(HWND window) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // The reported length may be larger than the text, so the count actually copied sets the final
    // size. For a length of 5 the buffer has 6 characters, one for the NUL. An empty text and a
    // failure both give 0.
    const int length = call.get_window_text_length(window);
    if (length <= 0) return Text();
    std::basic_string<Char> buffer(static_cast<size_t>(length) + 1, Char());
    const int copied = call.get_window_text(window, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return From_System(std::basic_string_view<Char>(buffer));
  });
}

bool Set_Window_Text(HWND window, Text_View text) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.set_window_text(window, System_String<Char>(text).c_str()) != 0;
  });
}

LRESULT Send_Text_Message(HWND window, UINT message, WPARAM wparam, Text_View text) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // SendMessage returns only after the window has handled the message, so the local text lives
    // long enough. A message whose receiver keeps the pointer must not be sent this way.
    const std::basic_string<Char> system_text = System_String<Char>(text);
    return call.send_message(window, message, wparam,
                             reinterpret_cast<LPARAM>(system_text.c_str()));
  });
}

void Send_Tool_Text(HWND tooltip, bool update, HWND owner, UINT_PTR id, UINT flags,
                    Text_View text) {
  Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    std::basic_string<Char> system_text = System_String<Char>(text);
    Tool_Record<Char> tool{};
    // The V1 size ends the record at lpszText; the common controls of Windows 95 know no longer
    // one and refuse a larger size. The owner and id together identify the tool, so an update must
    // repeat those used when it was added.
    tool.cbSize = Pick_Number<Char>(TTTOOLINFOA_V1_SIZE, TTTOOLINFOW_V1_SIZE);
    tool.uFlags = flags;
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = system_text.data();
    const UINT message = update ? Pick_Number<Char>(TTM_UPDATETIPTEXTA, TTM_UPDATETIPTEXTW)
                                : Pick_Number<Char>(TTM_ADDTOOLA, TTM_ADDTOOLW);
    call.send_message(tooltip, message, 0, reinterpret_cast<LPARAM>(&tool));
  });
}

int Show_Message_Box(HWND owner, Text_View text, Text_View caption, UINT type) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.message_box(owner, System_String<Char>(text).c_str(),
                            System_String<Char>(caption).c_str(), type);
  });
}

// ---- The message loop ----

BOOL Get_Message(MSG& message) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // Passed on as BOOL, not bool: GetMessage gives 0 for WM_QUIT but -1 for an error, and a bool
    // would make -1 look like an ordinary message.
    return call.get_message(&message, nullptr, 0, 0);
  });
}

bool Peek_Message(MSG& message) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.peek_message(&message, nullptr, 0, 0, PM_REMOVE) != 0;
  });
}

LRESULT Dispatch_Message(const MSG& message) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.dispatch_message(&message);
  });
}

// ---- Fonts ----

HFONT Create_Font_Named(int height, int weight, bool underline, BYTE char_set,
                        BYTE pitch_and_family, Text_View face) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.create_font(height, 0, 0, 0, weight, FALSE, underline, FALSE, char_set,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            pitch_and_family, System_String<Char>(face).c_str());
  });
}

// ---- Files, folders and programs ----

HANDLE Create_File(Text_View path, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.create_file(System_String<Char>(path).c_str(), access, share, nullptr, creation,
                            flags, nullptr);
  });
}

Directory_Listing::~Directory_Listing() {
  if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
}

std::optional<Directory_Entry> Directory_Listing::Open(Text_View pattern) {
  // An earlier search is closed first, since handle_ is overwritten below and its handle would be
  // lost. After a failed open handle_ holds INVALID_HANDLE_VALUE, so Next gives nothing and the
  // destructor closes nothing.
  if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  return Through_Entry_Points(
      [&]<typename Char>(const Entry_Points<Char>& call) -> std::optional<Directory_Entry> {
        Find_Record<Char> found{};
        handle_ = call.find_first_file(System_String<Char>(pattern).c_str(), &found);
        if (handle_ == INVALID_HANDLE_VALUE) return std::nullopt;
        return Directory_Entry{From_System_Buffer(found.cFileName, MAX_PATH),
                               found.dwFileAttributes};
      });
}

std::optional<Directory_Entry> Directory_Listing::Next() {
  if (handle_ == INVALID_HANDLE_VALUE) return std::nullopt;
  return Through_Entry_Points(
      [&]<typename Char>(const Entry_Points<Char>& call) -> std::optional<Directory_Entry> {
        Find_Record<Char> found{};
        // The end of the listing and an error both give nothing; the search stays open until the
        // destructor or another Open closes it.
        if (!call.find_next_file(handle_, &found)) return std::nullopt;
        return Directory_Entry{From_System_Buffer(found.cFileName, MAX_PATH),
                               found.dwFileAttributes};
      });
}

Text Current_Directory_Text() {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    Char buffer[MAX_PATH + 1] = {};
    const DWORD length = call.get_current_directory(MAX_PATH + 1, buffer);
    // A path that does not fit makes the system return the size it needs instead of the length
    // copied. The buffer holds 260 characters and a NUL, so a result of 261 or more means there is
    // no path to read.
    if (length == 0 || length > MAX_PATH) return Text();
    return From_System(std::basic_string_view<Char>(buffer, length));
  });
}

bool Set_Current_Directory_Text(Text_View path) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.set_current_directory(System_String<Char>(path).c_str()) != 0;
  });
}

bool Set_Environment_Text(Text_View name, Text_View value) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    return call.set_environment_variable(System_String<Char>(name).c_str(),
                                         System_String<Char>(value).c_str()) != 0;
  });
}

Text Module_File_Name(HMODULE module) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // Long enough for any path; the system cuts a longer one. The last
    // character stays NUL: Windows XP leaves a cut name unterminated.
    Char buffer[1024] = {};
    call.get_module_file_name(module, buffer, 1023);
    return From_System_Buffer(buffer, 1024);
  });
}

bool Create_Process(Text_View command_line, DWORD flags, WORD show_window,
                    PROCESS_INFORMATION& process) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    // CreateProcessW may write into the command line, so it gets a copy of its own that is not
    // const.
    std::basic_string<Char> command = System_String<Char>(command_line);
    Startup_Record<Char> startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_window;
    // With no application name given, the program is the first word of the command, so a path with
    // spaces needs quotes. FALSE keeps the new process from inheriting handles.
    return call.create_process(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                               nullptr, &startup, &process) != 0;
  });
}

std::optional<VS_FIXEDFILEINFO> File_Version(Text_View path) {
  return Through_Entry_Points(
      [&]<typename Char>(const Entry_Points<Char>& call) -> std::optional<VS_FIXEDFILEINFO> {
        const std::basic_string<Char> system_path = System_String<Char>(path);
        DWORD ignored = 0;
        const DWORD size = call.get_file_version_info_size(system_path.c_str(), &ignored);
        if (size == 0) return std::nullopt;
        std::vector<char> block(size);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT info_size = 0;
        // The order matters: the block must be filled before it is queried. The root block "\"
        // holds the fixed version numbers, and info is set to point into block, not to memory of
        // its own.
        if (!call.get_file_version_info(system_path.c_str(), 0, size, block.data()) ||
            !call.ver_query_value(block.data(), System_String<Char>(u"\\").c_str(),
                                  reinterpret_cast<void**>(&info), &info_size) ||
            !info) {
          return std::nullopt;
        }
        // Copied out here because block is freed when the lambda returns.
        return *info;
      });
}

Text System_Error_Text(DWORD error) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    constexpr DWORD Flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    Char* message = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address, so
    // the Char* parameter really takes a Char**; hence the cast and the LocalFree.
    const DWORD length = call.format_message(Flags, nullptr, error, 0,
                                             reinterpret_cast<Char*>(&message), 0, nullptr);
    Text text;
    if (length > 0 && message) text = From_System(std::basic_string_view<Char>(message, length));
    if (message) LocalFree(message);
    return text;
  });
}

HINSTANCE Shell_Open_File(HWND owner, Text_View file, Text_View directory, int show) {
  return Through_Entry_Points([&]<typename Char>(const Entry_Points<Char>& call) {
    const std::basic_string<Char> system_directory = System_String<Char>(directory);
    // ShellExecute reports success by a value above 32; the HINSTANCE is not a module handle. An
    // empty directory is passed as null, which leaves the current directory in force.
    return call.shell_execute(owner, System_String<Char>(u"open").c_str(),
                              System_String<Char>(file).c_str(), nullptr,
                              directory.empty() ? nullptr : system_directory.c_str(), show);
  });
}

std::optional<Text> Made_Special_Folder_Path(int folder) {
  return With_System_Characters(
      [&]<typename Char>(Char) { return Made_Special_Folder_Path_Through<Char>(folder); });
}

// ---- Calls whose records and buffers the caller fills ----

bool Get_Open_File_Name(OPENFILENAMEA& record) {
  return Call_Entry_Point(&Entry_Points<char>::get_open_file_name, &record) != 0;
}
bool Get_Open_File_Name(OPENFILENAMEW& record) {
  // False covers a cancelled dialog, an error and a system without the W entry point.
  return Call_Entry_Point(&Entry_Points<wchar_t>::get_open_file_name, &record) != 0;
}

DWORD Get_Private_Profile_String(const char* section, const char* key, const char* fallback,
                                 char* buffer, DWORD size, const char* file) {
  return Call_Entry_Point(&Entry_Points<char>::get_private_profile_string, section, key,
                          fallback, buffer, size, file);
}
DWORD Get_Private_Profile_String(const wchar_t* section, const wchar_t* key,
                                 const wchar_t* fallback, wchar_t* buffer, DWORD size,
                                 const wchar_t* file) {
  // When the W form is missing the result is 0 and the buffer is left as it was; otherwise it is
  // the count of characters copied, without the NUL.
  return Call_Entry_Point(&Entry_Points<wchar_t>::get_private_profile_string, section, key,
                          fallback, buffer, size, file);
}

bool Write_Private_Profile_String(const char* section, const char* key, const char* value,
                                  const char* file) {
  // A null value removes the key and a null key removes the whole section, as the system defines
  // it; both pass through unchanged.
  return Call_Entry_Point(&Entry_Points<char>::write_private_profile_string, section, key, value,
                          file) != 0;
}
bool Write_Private_Profile_String(const wchar_t* section, const wchar_t* key,
                                  const wchar_t* value, const wchar_t* file) {
  return Call_Entry_Point(&Entry_Points<wchar_t>::write_private_profile_string, section, key,
                          value, file) != 0;
}

}  // namespace glyphora
