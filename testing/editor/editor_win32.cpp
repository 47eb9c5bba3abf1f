// notepad.exe: a minimal Notepad for the development and test machines that run
// our Windows programs under Wine. Wine's own Notepad captions its untitled
// window "(無題) - メモ帳", so the Notepad channel, which looks for "無題 - " and
// the system's Notepad word, finds it only by its class once that caption has
// not shown in the whole wait. This program is built beside every other
// program so that starting "notepad" finds it first, captioned as a Windows
// user's Notepad is. It is not part of what a Windows user installs: there the
// system's own Notepad is used.
//
//   notepad        an untitled window, "無題 - ﾒﾓ帳" on 95 and NT 4.0,
//                  "無題 - メモ帳" on 98, 2000 and every later system;
//   notepad FILE   that file (code page 932 text), captioned "name - " + the word.
// Through GLYPHORA_EDITOR_LANGUAGE it plays the Notepad of an English, Chinese
// or Korean system instead ("Untitled - Notepad" ..., editor_language.h), or
// Wine's Japanese one ("(無題) - メモ帳"); its window class is Notepad's own in
// every language.
// Its edit area is a direct "Edit" child, or, when GLYPHORA_EDITOR_FORM is
// "windows11", nested as in Windows 11's Notepad (editor_form.h). Through
// GLYPHORA_EDITOR_ROLE a test makes it a resident, or makes the editors
// started later hand their window over to that resident (editor_role.h).
#include <windows.h>

#include <string>

#include "platform/ansi.h"
#include "testing/editor/editor_form.h"
#include "testing/editor/editor_resident_win32.h"
#include "testing/editor/editor_role.h"
#include "testing/editor/editor_window_win32.h"

namespace {

// The variable's value; empty when it is unset or too long to be one of ours.
std::string Environment_Value(const char* variable) {
  char value[256] = {};
  const DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
  if (length == 0 || length >= sizeof value) return {};
  return std::string(value, length);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  const glyphora::Editor_Form form =
      glyphora::Editor_Form_Of(Environment_Value(glyphora::Editor_Form_Variable));
  const glyphora::Editor_Role role =
      glyphora::Editor_Role_Of(Environment_Value(glyphora::Editor_Role_Variable));
  switch (role.kind) {
    case glyphora::Editor_Role_Kind::Resident:
      return glyphora::Run_Resident_Editor(instance, role.resident_name, form);
    case glyphora::Editor_Role_Kind::Handoff: {
      // It ends either way. Without its resident there is nothing to do: the
      // resident served this process and has ended, or was never there.
      const bool taken = glyphora::Hand_Over_To_Resident(role.resident_name, command_line, show);
      return taken || !FindWindowA(glyphora::Editor_Resident_Class, role.resident_name.c_str()) ? 0 : 1;
    }
    case glyphora::Editor_Role_Kind::Own_Window:
      break;
  }
  HWND window = glyphora::Create_Editor_Window(instance, glyphora::From_Ansi(command_line), show,
                                               true, form);
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
