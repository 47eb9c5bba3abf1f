// glyphora.exe: the entry point. Creates the main window Form1 (which restores
// itself from the settings file before it is shown) and runs the message loop
// until the window is closed. The program takes no arguments.
#include <windows.h>

#include "ui/form1_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  glyphora::Form1 form(instance);
  if (!form.Create()) return 1;
  form.Show(show);
  return glyphora::Run_Message_Loop(form);
}
