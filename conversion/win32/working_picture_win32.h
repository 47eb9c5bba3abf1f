// The two picture boxes behind the text art: the hidden source box Pic0, which
// keeps the picture as loaded, and the working box Pic, whose inner area is the
// character grid, one pixel per character. Pic_Resize rebuilds the grid from
// Pic0 at the current line width; loading a picture replaces Pic0 and rebuilds.
#pragma once

#include <windows.h>

#include "conversion/conversion_run.h"
#include "conversion/win32/picture_box_win32.h"
#include "platform/text.h"

namespace glyphora {

// What the working picture reads from and writes to the window around it.
class Working_Picture_Host {
 public:
  virtual ~Working_Picture_Host() = default;
  virtual Text Line_Width_Caption() const = 0;          // the caption of Lab_N
  virtual void Set_Size_Label(Text_View caption) = 0;   // the caption of Lab_BYT
};

inline constexpr char16_t Pic_Initial_Tooltip[] = u"『開く』ボタンを押して画像を指定して下さい";

class Working_Picture_Boxes : public Working_Picture {
 public:
  explicit Working_Picture_Boxes(Working_Picture_Host& host) : host_(host) {}

  // Creates Pic0 (hidden, holding the built-in picture) and Pic at the given
  // pixel positions inside the parent.
  bool Create(HWND parent, POINT pic_origin, SIZE pic_size, POINT pic0_origin);

  // Rebuilds the grid from Pic0 at the width the line-width caption names.
  // When the system cannot give the grid a backing image, says so and keeps
  // the grid as it was (false). A picture that asks for more rows than the grid
  // can hold is cut to that many, and said so once for each picture.
  bool Pic_Resize();

  // Loads the picture file at `path` into Pic0, sets Pic_File and the tooltip
  // of Pic, and rebuilds the grid. A file that cannot be loaded, or whose
  // picture or grid is too large for a bitmap, is reported in a message box and
  // changes nothing: the previous picture, Pic_File, tooltip and grid stay.
  bool Load_Picture(Text_View path);

  const Text& Pic_File() const { return pic_file_; }
  Picture_Box& Pic() { return pic_; }
  Picture_Box& Pic0() { return pic0_; }

  // What the conversion run reads.
  float Width() const override { return pic_.Width(); }
  float Height() const override { return pic_.Height(); }
  int32_t Point(int x, int y) const override { return pic_.Point(x, y); }

 private:
  Working_Picture_Host& host_;
  HWND parent_ = nullptr;
  Picture_Box pic0_;
  Picture_Box pic_;
  Text pic_file_;
  // The row cut has been reported for the picture in Pic0.
  bool cut_reported_ = false;
};

}  // namespace glyphora
