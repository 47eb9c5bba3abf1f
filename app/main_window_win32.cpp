/*
 * Registers a window class, creates a top-level window and hands its messages to the C++ object
 * that owns the handle. Destroying the window posts WM_QUIT, which ends Run_Message_Loop. The
 * window keeps a raw pointer to its Main_Window, so the object must outlive it and stay at the
 * same address.
 */
#include "app/main_window_win32.h"

#include "platform/ansi.h"
#include "platform/runtime.h"

namespace glyphora {

bool Main_Window::Create(HINSTANCE instance, int show) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour passes as a brush only as its index plus one, which keeps index 0 distinct
  // from a null brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = Main_Window_Class;
  if (!RegisterClassExA(&window_class)) return false;

  const std::string caption = To_Ansi(Application_Title);
  handle_ = CreateWindowExA(0, Main_Window_Class, caption.c_str(), WS_OVERLAPPEDWINDOW,
                            CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, nullptr, nullptr, instance,
                            this);
  if (!handle_) return false;
  ShowWindow(handle_, show);
  UpdateWindow(handle_);
  return true;
}

LRESULT CALLBACK Main_Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The window object rides in the creation parameters and then in the user data.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Main_Window*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    // Stored already here, because Handle_Message needs it for messages such as WM_CREATE that
    // arrive before CreateWindowExA returns.
    self->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Main_Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // WM_GETMINMAXINFO can come before WM_NCCREATE, when no object is attached yet.
  if (!self) return DefWindowProcA(window, message, wparam, lparam);
  return self->Handle_Message(message, wparam, lparam);
}

LRESULT Main_Window::Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(handle_, message, wparam, lparam);
  }
}

int Run_Message_Loop() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace glyphora
