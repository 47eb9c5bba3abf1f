// Module System: the name of the running Windows version and the search for a
// top-level window by wildcard caption or class, with the two readers it uses.
// The naming and matching rules are in os_name.h and window_match.h; this is
// the Win32 side: GetVersionExA, EnumWindows, GetWindowTextA, GetClassNameA.
#pragma once

#include <windows.h>

#include <vector>

#include "notepad/os_name.h"
#include "platform/text.h"

namespace glyphora {

// "95", "98", "NT4.0", "NT5.0", ... worked out on the first call, then kept.
Text Get_OS_Name();

// The version record as GetVersionExA fills it (148 bytes, cleared first).
Os_Version Query_Windows_Version();

// The first top-level window whose caption equals or matches caption_pattern,
// or whose class name matches class_pattern; 0 for none. An empty pattern is
// not tested. Both empty is a programming error: a message, then the program
// ends at once.
HWND Find_Wild_Window(Text class_pattern, Text caption_pattern);

// The EnumWindows callback of Find_Wild_Window: FALSE (stop) once a window is
// taken. `extra` is not read.
BOOL CALLBACK Find_Wild_Window_Proc(HWND window, LPARAM extra);

// Every top-level window that Find_Wild_Window would take, in the same order.
std::vector<HWND> Find_All_Wild_Windows(Text_View class_pattern, Text_View caption_pattern);

// The caption (at most 99 bytes of it) and the class name (at most 98 bytes);
// empty when the system reports none.
Text Get_Win_Text(HWND window);
Text Get_Win_Class(HWND window);

}  // namespace glyphora
