// A picture box: a child window that shows a backing image of its own. What is
// drawn into the backing image stays until it is drawn over, survives repaints,
// and point reads come from it, also where the box lies outside its parent or
// under other controls. Sizes are outer sizes in pixels, border included.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/single_precision.h"
#include "platform/win32_handles.h"
#include "platform/window_win32.h"
#include "platform/text.h"

namespace glyphora {

class Picture_Box final : public Window {
 public:
  enum class Border { None, Flat };

  Picture_Box() = default;
  ~Picture_Box() override;

  bool Create(HWND parent, int left, int top, int outer_width, int outer_height, Border border,
              bool visible);

  float Width() const { return Round_To_Float(outer_width_); }
  float Height() const { return Round_To_Float(outer_height_); }

  // Width first, then height; the top-left corner stays. The backing image
  // keeps what fits and fills the rest with the background colour. False when
  // the system cannot give a backing image that large: the box then keeps its
  // size and its image.
  bool Set_Size(int outer_width, int outer_height);

  // Exchanges the backing images of two borderless boxes, each box taking the
  // size of the image it receives. No image is copied, so this cannot fail.
  void Swap_Image(Picture_Box& other);

  // Device context of the backing image, whose origin is the top-left corner of
  // the inner area (inside the border). Null while the inner area is empty.
  HDC Backing_Dc() const { return backing_.dc.Get(); }
  int Inner_Width() const { return backing_.width; }
  int Inner_Height() const { return backing_.height; }

  // 0x00BBGGRR of the inner pixel (x, y); -1 outside the inner area.
  int32_t Point(int x, int y) const;

  // Shows the backing image on screen at once.
  void Redraw();

  void Set_Tooltip(Text_View text);
  const Text& Tooltip() const { return tooltip_text_; }

 private:
  // A 32-bit top-down DIB section selected into a memory DC of its own.
  struct Backing_Image {
    Bitmap_Handle bitmap;
    Memory_Dc dc;
    Selection selection;  // released first: the bitmap leaves the DC before both go
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
  };

  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint();
  bool Resize_Backing_Image(int inner_width, int inner_height);
  void Fit_Window();

  // A tooltip is a pop-up owned by the top-level window, not by the box: the
  // box destroys it with itself, unless the top-level window, which destroys
  // the windows it owns first, already has.
  HWND tooltip_ = nullptr;
  Text tooltip_text_;
  int border_ = 0;
  int outer_width_ = 0;
  int outer_height_ = 0;
  Backing_Image backing_;
};

}  // namespace glyphora
