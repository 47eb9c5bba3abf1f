// How the program's texts cross into Win32. On the NT family (NT 4.0 to 11)
// every text goes to the "W" entry points as the UTF-16 the program holds, so
// that nothing passes through the system's ANSI code page and a system set to
// any language shows the Japanese texts and takes any file name. On Windows 95
// and 98 the same calls go to the "A" entry points through the ANSI code page,
// as they always did.
//
// The choice is made once, on the first call, from GetVersionExA's platform id.
// The W entry points are looked up with GetProcAddress and never imported: the
// shipped program imports only what Windows 95 has (app/win95-imports.txt).
// Window classes are named in ASCII; every other text is the program's Text.
//
// Code elsewhere that fills a system record itself (the open dialog's, the
// profile functions' buffers) does so once, over the kind of character:
//   With_System_Characters([&]<typename Char>(Char) { ... System_String<Char>(text) ... });
// and hands the record to the overload of its call here that takes it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora {

// True on the NT family: texts go to the W entry points.
bool Texts_Are_Wide();

// The system's ANSI code page (932 on Japanese systems).
unsigned Ansi_Code_Page();

// Calls `call` with a value of the character type the system's texts take:
// wchar_t for the W entry points, char for the A ones. Every choice between
// the two goes through here.
template <typename Call>
decltype(auto) With_System_Characters(Call&& call) {
  if (Texts_Are_Wide()) return call(wchar_t());
  return call(char());
}

// The program's text as the entry points of that character take it: the
// UTF-16 units as they are for W, the ANSI code page's bytes for A.
template <typename Char>
std::basic_string<Char> System_String(Text_View text);
template <>
std::string System_String<char>(Text_View text);
template <>
std::wstring System_String<wchar_t>(Text_View text);

// A text the system gave, back as the program's.
Text From_System(std::string_view text);
Text From_System(std::wstring_view text);
// The text of a NUL-terminated buffer the system filled, up to its first NUL.
Text From_System_Buffer(const char* buffer, size_t capacity);
Text From_System_Buffer(const wchar_t* buffer, size_t capacity);

// For tests only: while one lives, every call here takes the A path, through
// the ANSI code page, as on Windows 95 and 98, even on NT; so one test program
// runs both paths. The program never makes one, so that what it does on any
// system is as chosen above. Windows made on one path are best used on it.
class Ansi_Texts_For_Tests {
 public:
  Ansi_Texts_For_Tests();
  ~Ansi_Texts_For_Tests();
  Ansi_Texts_For_Tests(const Ansi_Texts_For_Tests&) = delete;
  Ansi_Texts_For_Tests& operator=(const Ansi_Texts_For_Tests&) = delete;

 private:
  bool was_on_;
};

// ---- Window classes, windows and their texts ----

struct Class_Record {
  const char* name;
  WNDPROC procedure;
  HINSTANCE instance;
  UINT style = 0;
  HCURSOR cursor = nullptr;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HBRUSH background = nullptr;
};

bool Class_Is_Registered(HINSTANCE instance, const char* name);
bool Register_Window_Class(const Class_Record& record);
void Unregister_Window_Class(const char* name, HINSTANCE instance);

HWND Create_Window_Ex(DWORD extended_style, const char* window_class, Text_View caption,
                      DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu_or_id, HINSTANCE instance, void* creation_data);
LRESULT Default_Window_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

Text Window_Text(HWND window);
bool Set_Window_Text(HWND window, Text_View text);

// A message whose lParam is a NUL-terminated text, such as EM_REPLACESEL.
LRESULT Send_Text_Message(HWND window, UINT message, WPARAM wparam, Text_View text);

// Adds a tool to a tooltip control, or (update) changes the text of one.
// The record has the size of the first common controls (Windows 95, NT 4.0).
void Send_Tool_Text(HWND tooltip, bool update, HWND owner, UINT_PTR id, UINT flags,
                    Text_View text);

int Show_Message_Box(HWND owner, Text_View text, Text_View caption, UINT type);

// ---- The message loop ----

BOOL Get_Message(MSG& message);
bool Peek_Message(MSG& message);
LRESULT Dispatch_Message(const MSG& message);

// ---- Fonts ----

HFONT Create_Font_Named(int height, int weight, bool underline, BYTE char_set,
                        BYTE pitch_and_family, Text_View face);

// ---- Files, folders and programs ----

HANDLE Create_File(Text_View path, DWORD access, DWORD share, DWORD creation, DWORD flags);

struct Directory_Entry {
  Text name;
  DWORD attributes = 0;
};
// A directory listing: Open gives the first entry, Next the following ones.
class Directory_Listing {
 public:
  Directory_Listing() = default;
  ~Directory_Listing();
  Directory_Listing(const Directory_Listing&) = delete;
  Directory_Listing& operator=(const Directory_Listing&) = delete;

  std::optional<Directory_Entry> Open(Text_View pattern);
  std::optional<Directory_Entry> Next();

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

Text Current_Directory_Text();
bool Set_Current_Directory_Text(Text_View path);
bool Set_Environment_Text(Text_View name, Text_View value);
Text Module_File_Name(HMODULE module);

// CreateProcess with the command line given; the startup record is the A or
// W one to match, filled from the fields that hold no text.
bool Create_Process(Text_View command_line, DWORD flags, WORD show_window,
                    PROCESS_INFORMATION& process);

// The file version from a file's version resource, as VS_FIXEDFILEINFO holds it.
std::optional<VS_FIXEDFILEINFO> File_Version(Text_View path);

Text System_Error_Text(DWORD error);

// ShellExecute with the "open" verb.
HINSTANCE Shell_Open_File(HWND owner, Text_View file, Text_View directory, int show);

// The path of one of the shell's special folders (a CSIDL number), made when
// it is missing: through SHGetFolderPath where the shell has it (Windows 2000,
// Me and later), else SHGetSpecialFolderPath (shell32 4.71, from Internet
// Explorer 4 and Windows 98 on). Both are looked up by name, also in their A
// form, which Windows 95 lacks. Nothing when neither is there or the shell
// gives no path.
std::optional<Text> Made_Special_Folder_Path(int folder);

// ---- Calls whose records and buffers the caller fills, one for each kind of character ----

// GetOpenFileName: true when the user chose a file.
bool Get_Open_File_Name(OPENFILENAMEA& record);
bool Get_Open_File_Name(OPENFILENAMEW& record);

// GetPrivateProfileString: the count of characters (bytes for A) put into buffer.
DWORD Get_Private_Profile_String(const char* section, const char* key, const char* fallback,
                                 char* buffer, DWORD size, const char* file);
DWORD Get_Private_Profile_String(const wchar_t* section, const wchar_t* key,
                                 const wchar_t* fallback, wchar_t* buffer, DWORD size,
                                 const wchar_t* file);

// WritePrivateProfileString.
bool Write_Private_Profile_String(const char* section, const char* key, const char* value,
                                  const char* file);
bool Write_Private_Profile_String(const wchar_t* section, const wchar_t* key,
                                  const wchar_t* value, const wchar_t* file);

}  // namespace glyphora
