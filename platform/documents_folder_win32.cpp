// The Documents folder from the shell, through functions looked up at run time:
// the program's headers and imports stay those of Windows 95 (checks/check-shipped-exe.sh).
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {

// The shell's numbers of the time (shlobj.h of Internet Explorer 4 and 5).
constexpr int Csidl_Personal = 0x0005;       // "My Documents"
constexpr int Csidl_Flag_Create = 0x8000;    // make the folder when it is missing
constexpr DWORD Shgfp_Type_Current = 0;      // where it is now, not by default
constexpr size_t Shell_Path_Capacity = 260;  // MAX_PATH, as both functions expect

// SHGetFolderPath: shell32 of Windows 2000, Me and later (and shfolder.dll).
template <typename Char>
using Get_Folder_Path = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, Char*);
// SHGetSpecialFolderPath: shell32 4.71, from Internet Explorer 4 and Windows 98 on.
template <typename Char>
using Get_Special_Folder_Path = BOOL(WINAPI*)(HWND, Char*, int, BOOL);

template <typename Function>
Function Shell_Function(HMODULE shell, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(shell, name)));
}

// The path the shell wrote into `buffer`; nothing when it wrote none.
std::optional<Text> Path_From(const char* buffer, size_t capacity) {
  Text path = From_Ansi_Buffer(buffer, capacity);
  if (path.empty()) return std::nullopt;
  return path;
}
std::optional<Text> Path_From(const wchar_t* buffer, size_t capacity) {
  Text path(buffer, std::find(buffer, buffer + capacity, L'\0'));
  if (path.empty()) return std::nullopt;
  return path;
}

// The folder through the A functions (suffix "A") or the W ones ("W").
template <typename Char>
std::optional<Text> Documents_Folder_Through(HMODULE shell, const char* suffix) {
  Char buffer[Shell_Path_Capacity] = {};
  const std::string folder_path_name = std::string("SHGetFolderPath") + suffix;
  const std::string special_path_name = std::string("SHGetSpecialFolderPath") + suffix;
  if (const auto get_folder_path =
          Shell_Function<Get_Folder_Path<Char>>(shell, folder_path_name.c_str())) {
    if (get_folder_path(nullptr, Csidl_Personal | Csidl_Flag_Create, nullptr, Shgfp_Type_Current,
                        buffer) != S_OK) {
      return std::nullopt;
    }
    return Path_From(buffer, Shell_Path_Capacity);
  }
  if (const auto get_special_folder_path =
          Shell_Function<Get_Special_Folder_Path<Char>>(shell, special_path_name.c_str())) {
    if (!get_special_folder_path(nullptr, buffer, Csidl_Personal, TRUE)) return std::nullopt;
    return Path_From(buffer, Shell_Path_Capacity);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Text> Documents_Folder() {
  const Module_Handle shell(LoadLibraryA("shell32.dll"));
  if (!shell) return std::nullopt;
  if (Texts_Are_Wide()) return Documents_Folder_Through<wchar_t>(shell.Get(), "W");
  return Documents_Folder_Through<char>(shell.Get(), "A");
}

}  // namespace glyphora
