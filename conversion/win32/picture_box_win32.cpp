#include "conversion/win32/picture_box_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/ansi.h"

namespace glyphora {

namespace {

constexpr char Picture_Box_Class[] = "GlyphoraPictureBox";

bool Register_Class(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA window_class{};
  if (GetClassInfoExA(instance, Picture_Box_Class, &window_class)) return true;
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.lpszClassName = Picture_Box_Class;
  return RegisterClassExA(&window_class) != 0;
}

// The image format Windows calls 0x00RRGGBB in memory, swapped to the colour
// value 0x00BBGGRR that point reads give.
int32_t To_Colour_Value(uint32_t dib_pixel) {
  const uint32_t red = (dib_pixel >> 16) & 0xFF;
  const uint32_t green = (dib_pixel >> 8) & 0xFF;
  const uint32_t blue = dib_pixel & 0xFF;
  return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

}  // namespace

Picture_Box::~Picture_Box() {
  Release_Backing_Image();
  if (tooltip_) DestroyWindow(tooltip_);
  if (window_) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool Picture_Box::Create(HWND parent, int left, int top, int outer_width, int outer_height,
                         Border border, bool visible) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  if (!Register_Class(instance, Procedure)) return false;
  border_ = border == Border::Flat ? 1 : 0;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (border_) style |= WS_BORDER;
  if (visible) style |= WS_VISIBLE;
  window_ = CreateWindowExA(0, Picture_Box_Class, "", style, left, top, outer_width, outer_height,
                            parent, nullptr, instance, nullptr);
  if (!window_) return false;
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return Set_Size(outer_width, outer_height);
}

bool Picture_Box::Set_Size(int outer_width, int outer_height) {
  outer_width = std::max(outer_width, 0);
  outer_height = std::max(outer_height, 0);
  if (!Resize_Backing_Image(std::max(outer_width - 2 * border_, 0),
                            std::max(outer_height - 2 * border_, 0))) {
    return false;
  }
  outer_width_ = outer_width;
  outer_height_ = outer_height;
  Fit_Window();
  return true;
}

void Picture_Box::Fit_Window() {
  SetWindowPos(window_, nullptr, 0, 0, outer_width_, outer_height_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Picture_Box::Swap_Image(Picture_Box& other) {
  std::swap(outer_width_, other.outer_width_);
  std::swap(outer_height_, other.outer_height_);
  std::swap(inner_width_, other.inner_width_);
  std::swap(inner_height_, other.inner_height_);
  std::swap(backing_dc_, other.backing_dc_);
  std::swap(backing_bitmap_, other.backing_bitmap_);
  std::swap(original_bitmap_, other.original_bitmap_);
  std::swap(pixels_, other.pixels_);
  Fit_Window();
  other.Fit_Window();
}

bool Picture_Box::Resize_Backing_Image(int inner_width, int inner_height) {
  HDC new_dc = nullptr;
  HBITMAP new_bitmap = nullptr;
  HGDIOBJ new_original = nullptr;
  uint32_t* new_pixels = nullptr;
  if (inner_width > 0 && inner_height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = inner_width;
    info.bmiHeader.biHeight = -inner_height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    new_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    new_dc = new_bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!new_dc) {
      if (new_bitmap) DeleteObject(new_bitmap);
      return false;
    }
    new_pixels = static_cast<uint32_t*>(bits);
    new_original = SelectObject(new_dc, new_bitmap);
    const RECT all{0, 0, inner_width, inner_height};
    FillRect(new_dc, &all, GetSysColorBrush(COLOR_WINDOW));
    if (backing_dc_) BitBlt(new_dc, 0, 0, inner_width_, inner_height_, backing_dc_, 0, 0, SRCCOPY);
  }
  Release_Backing_Image();
  backing_dc_ = new_dc;
  backing_bitmap_ = new_bitmap;
  original_bitmap_ = new_original;
  pixels_ = new_pixels;
  inner_width_ = new_dc ? inner_width : 0;
  inner_height_ = new_dc ? inner_height : 0;
  return true;
}

void Picture_Box::Release_Backing_Image() {
  if (backing_dc_) {
    SelectObject(backing_dc_, original_bitmap_);
    DeleteDC(backing_dc_);
  }
  if (backing_bitmap_) DeleteObject(backing_bitmap_);
  backing_dc_ = nullptr;
  backing_bitmap_ = nullptr;
  pixels_ = nullptr;
}

int32_t Picture_Box::Point(int x, int y) const {
  if (!pixels_ || x < 0 || y < 0 || x >= inner_width_ || y >= inner_height_) return -1;
  GdiFlush();  // drawing by GDI may still be queued
  return To_Colour_Value(pixels_[static_cast<size_t>(y) * static_cast<size_t>(inner_width_) +
                                 static_cast<size_t>(x)]);
}

void Picture_Box::Redraw() {
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void Picture_Box::Set_Tooltip(Text_View text) {
  tooltip_text_ = Text(text);
  if (!tooltip_) {
    InitCommonControls();  // the one Windows 95 and NT 4.0 have
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                               nullptr, nullptr, nullptr);
  }
  if (!tooltip_) return;
  std::string ansi = To_Ansi(tooltip_text_);
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(window_);
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  tool.lpszText = ansi.data();
  if (SendMessageA(tooltip_, TTM_GETTOOLCOUNT, 0, 0) == 0) {
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Picture_Box::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (backing_dc_) BitBlt(dc, 0, 0, inner_width_, inner_height_, backing_dc_, 0, 0, SRCCOPY);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK Picture_Box::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<Picture_Box*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && message == WM_PAINT) {
    self->Paint();
    return 0;
  }
  if (message == WM_ERASEBKGND && self && self->backing_dc_) return 1;
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace glyphora
