/*
 * Binds each system window to a C++ object through the window's user data. Create_Window passes
 * the object as creation data, Procedure stores it on WM_NCCREATE, and later messages go to the
 * virtual Handle_Message. WM_NCDESTROY cuts the link in both directions.
 */
#include "platform/window_win32.h"

#include "platform/system_text_win32.h"

namespace glyphora {

// The derived part is already gone here, so messages sent during this call reach Window's own
// Handle_Message and Window_Gone.
Window::~Window() { Destroy(); }

void Window::Destroy() {
  if (!handle_) return;
  // WM_NCDESTROY arrives inside this call, so Procedure has normally cleared handle_ before it
  // returns.
  DestroyWindow(handle_);
  // A window that refused to go no longer reaches this object.
  if (handle_) {
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    handle_ = nullptr;
  }
}

bool Window::Register_Class(HINSTANCE instance, const Window_Class& window_class) {
  if (Class_Is_Registered(instance, window_class.name)) return true;
  return Register_Window_Class({window_class.name, Procedure, instance, window_class.style,
                                window_class.cursor, window_class.icon, window_class.small_icon,
                                window_class.background});
}

bool Window::Create_Window(DWORD extended_style, const char* class_name, Text_View caption,
                           DWORD style, int x, int y, int width, int height, HWND parent,
                           HMENU menu_or_id, HINSTANCE instance) {
  return Create_Window_Ex(extended_style, class_name, caption, style, x, y, width, height, parent,
                          menu_or_id, instance, this) != nullptr &&
         handle_ != nullptr;
}

LRESULT Window::Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  return Default(message, wparam, lparam);
}

LRESULT Window::Default(UINT message, WPARAM wparam, LPARAM lparam) const {
  return Default_Window_Procedure(handle_, message, wparam, lparam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The object rides in the creation data and then in the window's user data.
  // The creation data sits at the same place in the A and the W record.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    if (self) {
      self->handle_ = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is stored
  // yet.
  if (!self) return Default_Window_Procedure(window, message, wparam, lparam);
  if (message != WM_NCDESTROY) return self->Handle_Message(message, wparam, lparam);
  // The handler runs before the link is cut, because Default still needs handle_.
  const LRESULT result = self->Handle_Message(message, wparam, lparam);
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  self->handle_ = nullptr;
  // Window_Gone may delete the object, so nothing touches self afterwards and the result waits in
  // a local.
  self->Window_Gone();
  return result;
}

}  // namespace glyphora
