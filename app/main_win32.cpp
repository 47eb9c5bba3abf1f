// glyphora.exe: the entry point. Registers the window class, creates the one
// top-level window and runs the message loop until that window is closed.
#include <windows.h>

#include "app/main_window_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  glyphora::Main_Window window;
  if (!window.Create(instance, show)) return 1;
  return glyphora::Run_Message_Loop();
}
