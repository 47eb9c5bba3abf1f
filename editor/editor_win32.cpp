// notepad.exe: a minimal Notepad for the development and test machines that run
// our Windows programs under Wine. Wine's own Notepad captions its untitled
// window "(無題) - メモ帳", so the Notepad channel, which looks for "無題 - " and
// the system's Notepad word, would never find it. This program is built beside
// every other program so that starting "notepad" finds it first. It is not part
// of what a Windows user installs: there the system's own Notepad is used.
//
//   notepad        an untitled window, "無題 - ﾒﾓ帳" on 95 and NT 4.0,
//                  "無題 - メモ帳" on 98 and 2000;
//   notepad FILE   that file (code page 932 text), captioned "name - " + the word.
#include <windows.h>

#include "editor/editor_window_win32.h"
#include "platform/ansi.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  HWND window =
      glyphora::Create_Editor_Window(instance, glyphora::From_Ansi(command_line), show, true);
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
