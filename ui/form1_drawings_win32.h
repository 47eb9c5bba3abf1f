// The window's own small drawings: the window icon (a yellow smiling face,
// 32 x 32 and 16 x 16 in 16 colours), the seal picture of the version image
// (15 x 19) and the magnifying-glass cursor of the address label (32 x 32, two
// colours, hot spot at the centre of the lens). Each is kept in the source as a
// pixel map, one character a pixel, and made into a system object at run time.
#pragma once

#include <windows.h>

#include "platform/win32_handles.h"

namespace glyphora {

inline constexpr POINT Magnifier_Hot_Spot{6, 6};
inline constexpr SIZE Seal_Size{15, 19};

// Owns the drawings for the life of the window. The window class that shows
// the icons must be unregistered before this goes.
class Form1_Drawings {
 public:
  explicit Form1_Drawings(HINSTANCE instance);

  HICON Large_Icon() const { return large_icon_.Get(); }
  HICON Small_Icon() const { return small_icon_.Get(); }
  HBITMAP Seal() const { return seal_.Get(); }
  HCURSOR Magnifier() const { return magnifier_.Get(); }

 private:
  Icon_Handle large_icon_;
  Icon_Handle small_icon_;
  Bitmap_Handle seal_;
  Cursor_Handle magnifier_;
};

}  // namespace glyphora
