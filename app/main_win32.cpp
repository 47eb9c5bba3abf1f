// glyphora.exe: the entry point. Creates the main window Form1 (which restores
// itself from the settings file before it is shown) and runs the message loop
// until the window is closed. The program takes no arguments.
#include <windows.h>

#include "ui/form1_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // A drive that is not ready (an empty CD or card drive named by a stored
  // folder or picture) makes the file system's calls fail quietly instead of
  // putting up the system's "no disk" box: the existence tests then read false.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  glyphora::Form1 form(instance);
  if (!form.Create()) return 1;
  form.Show(show);
  return glyphora::Run_Message_Loop(form);
}
