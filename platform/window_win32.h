// The one way our windows are made: a class derived from Window registers its
// window class once, creates its window with itself in the creation data, and
// gets every message from WM_NCCREATE to WM_NCDESTROY in Handle_Message. The
// object always knows whether its window still exists: the handle is cleared
// on WM_NCDESTROY, also when a parent destroyed the window with its own.
#pragma once

#include <windows.h>

#include "platform/text.h"

namespace glyphora {

struct Window_Class {
  const char* name;
  UINT style = 0;
  HCURSOR cursor = nullptr;
  // Icons must live as long as the class: the system's shared ones, or ones
  // whose owner unregisters the class before it frees them.
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HBRUSH background = nullptr;
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Null before creation and once the window has been destroyed.
  HWND Handle() const { return handle_; }

  // Destroys the window if it still exists. A derived class that handles
  // WM_DESTROY or WM_NCDESTROY calls this in its own destructor, while its
  // handler can still run.
  void Destroy();

 protected:
  // Registers the class with the shared window procedure unless `instance`
  // has it already. False when the system refuses it.
  static bool Register_Class(HINSTANCE instance, const Window_Class& window_class);

  // Creates the window, a Unicode one on the NT family (system_text_win32.h);
  // messages reach Handle_Message from WM_NCCREATE on.
  bool Create_Window(DWORD extended_style, const char* class_name, Text_View caption, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu_or_id,
                     HINSTANCE instance);

  // Every message of the window; what is not handled goes to Default.
  virtual LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam) const;

  // Called after WM_NCDESTROY, when the handle is already cleared: the last
  // thing that happens to the window. An object that lives as long as its
  // window may delete itself here.
  virtual void Window_Gone() {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
};

}  // namespace glyphora
