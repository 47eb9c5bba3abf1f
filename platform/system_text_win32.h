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
#pragma once

#include <windows.h>

#include <optional>

#include "platform/text.h"

namespace glyphora {

// True on the NT family: texts go to the W entry points.
bool Texts_Are_Wide();

// The system's ANSI code page (932 on Japanese systems).
unsigned Ansi_Code_Page();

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

}  // namespace glyphora
