// The Documents folder from the shell, through functions looked up at run time:
// the program's headers and imports stay those of Windows 95 (checks/check-shipped-exe.sh).
#include <windows.h>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {

// The shell's numbers of the time (shlobj.h of Internet Explorer 4 and 5).
constexpr int Csidl_Personal = 0x0005;       // "My Documents"
constexpr int Csidl_Flag_Create = 0x8000;    // make the folder when it is missing
constexpr DWORD Shgfp_Type_Current = 0;      // where it is now, not by default
constexpr size_t Shell_Path_Capacity = 260;  // MAX_PATH, as both functions expect

// SHGetFolderPathA: shell32 of Windows 2000, Me and later (and shfolder.dll).
using Get_Folder_Path = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
// SHGetSpecialFolderPathA: shell32 4.71, from Internet Explorer 4 and Windows 98 on.
using Get_Special_Folder_Path = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);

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

}  // namespace

std::optional<Text> Documents_Folder() {
  const Module_Handle shell(LoadLibraryA("shell32.dll"));
  if (!shell) return std::nullopt;
  char buffer[Shell_Path_Capacity] = {};
  if (const auto get_folder_path = Shell_Function<Get_Folder_Path>(shell.Get(), "SHGetFolderPathA")) {
    if (get_folder_path(nullptr, Csidl_Personal | Csidl_Flag_Create, nullptr, Shgfp_Type_Current,
                        buffer) != S_OK) {
      return std::nullopt;
    }
    return Path_From(buffer, sizeof buffer);
  }
  if (const auto get_special_folder_path =
          Shell_Function<Get_Special_Folder_Path>(shell.Get(), "SHGetSpecialFolderPathA")) {
    if (!get_special_folder_path(nullptr, buffer, Csidl_Personal, TRUE)) return std::nullopt;
    return Path_From(buffer, sizeof buffer);
  }
  return std::nullopt;
}

}  // namespace glyphora
