// The program's one top-level window, captioned "Glyphora". Closing it ends the
// program.
#pragma once

#include <windows.h>

namespace glyphora {

inline constexpr char Main_Window_Class[] = "GlyphoraMainWindow";

class Main_Window {
 public:
  bool Create(HINSTANCE instance, int show);
  HWND Handle() const { return handle_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
};

// Dispatches messages until WM_QUIT; returns its exit code.
int Run_Message_Loop();

}  // namespace glyphora
