/*
 * Pairs a child window with a memory image that callers draw into through Backing_Dc; painting
 * copies that image to the screen, and Point reads it directly. Set_Size builds the new image
 * first and changes the recorded sizes and the window only when that has succeeded. Create ends in
 * Set_Size, so the window exists before its image does, and the message handler has to work
 * without one.
 */
#include "conversion/win32/picture_box_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/system_text_win32.h"

namespace glyphora {

namespace {

constexpr char Picture_Box_Class[] = "GlyphoraPictureBox";

// The image format Windows calls 0x00RRGGBB in memory, swapped to the colour
// value 0x00BBGGRR that point reads give.
int32_t To_Colour_Value(uint32_t dib_pixel) {
  // 0x00FF8000 becomes 0x000080FF. The top byte is dropped, so no pixel gives a negative value
  // that could be mistaken for Point's -1.
  const uint32_t red = (dib_pixel >> 16) & 0xFF;
  const uint32_t green = (dib_pixel >> 8) & 0xFF;
  const uint32_t blue = dib_pixel & 0xFF;
  return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

}  // namespace

Picture_Box::~Picture_Box() { Destroy(); }

bool Picture_Box::Create(HWND parent, int left, int top, int outer_width, int outer_height,
                         Border border, bool visible) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  if (!Register_Class(instance, {Picture_Box_Class, 0, LoadCursor(nullptr, IDC_ARROW)})) {
    return false;
  }
  border_ = border == Border::Flat ? 1 : 0;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (border_) style |= WS_BORDER;
  if (visible) style |= WS_VISIBLE;
  if (!Create_Window(0, Picture_Box_Class, u"", style, left, top, outer_width, outer_height, parent,
                     nullptr, instance)) {
    return false;
  }
  return Set_Size(outer_width, outer_height);
}

bool Picture_Box::Set_Size(int outer_width, int outer_height) {
  outer_width = std::max(outer_width, 0);
  outer_height = std::max(outer_height, 0);
  // Done before the sizes are stored, so that a failure leaves the box as it was. With a flat
  // border an outer width of 102 gives 100 inside, and 1 gives 0, an empty image.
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
  if (!Handle()) return;
  SetWindowPos(Handle(), nullptr, 0, 0, outer_width_, outer_height_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Picture_Box::Swap_Image(Picture_Box& other) {
  // The sizes travel with the images but border_ does not, so both boxes need the same border for
  // sizes and images to agree.
  std::swap(outer_width_, other.outer_width_);
  std::swap(outer_height_, other.outer_height_);
  std::swap(backing_, other.backing_);
  Fit_Window();
  other.Fit_Window();
}

bool Picture_Box::Resize_Backing_Image(int inner_width, int inner_height) {
  Backing_Image made;
  // An inner area of 0 in either direction leaves `made` empty, which counts as success and drops
  // the old image.
  if (inner_width > 0 && inner_height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = inner_width;
    info.bmiHeader.biHeight = -inner_height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    made.bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (made.bitmap) made.dc.Reset(CreateCompatibleDC(nullptr));
    // The DC is made only after the bitmap, so this one test covers both failures. backing_ has
    // not been touched yet.
    if (!made.dc) return false;
    made.selection = Selection(made.dc.Get(), made.bitmap.Get());
    made.pixels = static_cast<uint32_t*>(bits);
    made.width = inner_width;
    made.height = inner_height;
    const RECT all{0, 0, inner_width, inner_height};
    FillRect(made.dc.Get(), &all, GetSysColorBrush(COLOR_WINDOW));
    if (backing_.dc) {
      // GDI clips the copy when the new image is smaller; when it is larger, the fill above shows
      // in the rest.
      BitBlt(made.dc.Get(), 0, 0, backing_.width, backing_.height, backing_.dc.Get(), 0, 0,
             SRCCOPY);
    }
  }
  backing_ = std::move(made);
  return true;
}

int32_t Picture_Box::Point(int x, int y) const {
  if (!backing_.pixels || x < 0 || y < 0 || x >= backing_.width || y >= backing_.height) {
    return -1;
  }
  GdiFlush();  // drawing by GDI may still be queued
  // Rows of 32-bit pixels have no padding and the image is top-down, so pixel (x, y) lies at y *
  // width + x.
  return To_Colour_Value(
      backing_.pixels[static_cast<size_t>(y) * static_cast<size_t>(backing_.width) +
                      static_cast<size_t>(x)]);
}

void Picture_Box::Redraw() {
  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());
}

void Picture_Box::Set_Tooltip(Text_View text) {
  tooltip_text_ = Text(text);
  if (!tooltip_) {
    InitCommonControls();  // the one Windows 95 and NT 4.0 have
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(),
                               nullptr, nullptr, nullptr);
  }
  if (!tooltip_) return;
  // The first call adds the tool; later calls find it there and only change its text.
  const bool update = SendMessageA(tooltip_, TTM_GETTOOLCOUNT, 0, 0) != 0;
  Send_Tool_Text(tooltip_, update, GetParent(Handle()), reinterpret_cast<UINT_PTR>(Handle()),
                 TTF_IDISHWND | TTF_SUBCLASS, tooltip_text_);
}

void Picture_Box::Paint() {
  PAINTSTRUCT paint;
  // Needed even without an image: until BeginPaint marks the area as painted, Windows keeps
  // sending WM_PAINT.
  HDC dc = BeginPaint(Handle(), &paint);
  if (backing_.dc) {
    BitBlt(dc, 0, 0, backing_.width, backing_.height, backing_.dc.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(Handle(), &paint);
}

LRESULT Picture_Box::Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // The image covers the whole inner area, so erasing first would only cause flicker.
      if (backing_.dc) return 1;
      break;
    case WM_NCDESTROY:
      if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
      tooltip_ = nullptr;
      break;
    default:
      break;
  }
  return Default(message, wparam, lparam);
}

}  // namespace glyphora
