/*
 * Draws a bitmap in a child window and turns mouse input over it into messages to the parent.
 * Create keeps the picture and size that Paint copies with, and pressed_ carries a press over to
 * the release, where a click is decided. SendMessageA makes the parent's handler finish before the
 * seal's own returns.
 */
#include "ui/seal_win32.h"

#include "platform/win32_handles.h"

namespace glyphora {

namespace {

constexpr char Seal_Class[] = "GlyphoraSeal";

}  // namespace

// Destroys the window here because virtual calls no longer reach Seal's Handle_Message once the
// base destructor runs.
Seal::~Seal() { Destroy(); }

bool Seal::Create(HWND parent, int id, POINT corner, SIZE size, HBITMAP picture) {
  picture_ = picture;
  size_ = size;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  // CS_DBLCLKS: the second press of a double-click comes as WM_LBUTTONDBLCLK,
  // which starts no click.
  const Window_Class seal_class{Seal_Class, CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr,
                                nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  return Register_Class(instance, seal_class) &&
         Create_Window(0, Seal_Class, u"", WS_CHILD | WS_VISIBLE, corner.x, corner.y, size.cx,
                       size.cy, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                       instance);
}

void Seal::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  if (picture_) {
    Memory_Dc source(CreateCompatibleDC(dc));
    if (source) {
      // Declared after source, so it is destroyed first, while the memory DC still exists.
      Selection picture(source.Get(), picture_);
      BitBlt(dc, 0, 0, size_.cx, size_.cy, source.Get(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(Handle(), &paint);
}

LRESULT Seal::Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_MOUSEMOVE:
      SendMessageA(GetParent(Handle()), Seal_Mouse_Move, wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      return 0;
    case WM_LBUTTONUP: {
      const bool was_pressed = pressed_;
      pressed_ = false;
      RECT client;
      GetClientRect(Handle(), &client);
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      // PtInRect leaves out the right and bottom edges: in a seal 40 pixels wide, x = 39 counts
      // and x = 40 does not.
      if (was_pressed && PtInRect(&client, at)) {
        SendMessageA(GetParent(Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(Handle()), STN_CLICKED),
                     reinterpret_cast<LPARAM>(Handle()));
      }
      return 0;
    }
    default:
      return Default(message, wparam, lparam);
  }
}

}  // namespace glyphora
