// notepad.exe: a minimal Notepad for the development and test machines that run
// our Windows programs under Wine. Wine's own Notepad captions its untitled
// window "(無題) - メモ帳", so the Notepad channel, which looks for "無題 - " and
// the system's Notepad word, would never find it. This program is built beside
// every other program so that starting "notepad" finds it first. It is not part
// of what a Windows user installs: there the system's own Notepad is used.
//
//   notepad        an untitled window, "無題 - ﾒﾓ帳" on 95 and NT 4.0,
//                  "無題 - メモ帳" on 98, 2000 and every later system;
//   notepad FILE   that file (code page 932 text), captioned "name - " + the word.
// Its edit area is a direct "Edit" child, or, when GLYPHORA_EDITOR_FORM is
// "windows11", nested as in Windows 11's Notepad (editor_form.h).
#include <windows.h>

#include <string>

#include "editor/editor_form.h"
#include "editor/editor_window_win32.h"
#include "platform/ansi.h"

namespace {

glyphora::Editor_Form Form_From_Environment() {
  char value[32] = {};
  const DWORD length = GetEnvironmentVariableA(glyphora::Editor_Form_Variable, value, sizeof value);
  if (length == 0 || length >= sizeof value) return glyphora::Editor_Form::Classic;
  return glyphora::Editor_Form_Of(std::string(value, length));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  HWND window = glyphora::Create_Editor_Window(instance, glyphora::From_Ansi(command_line), show,
                                               true, Form_From_Environment());
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
