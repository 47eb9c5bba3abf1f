#include "conversion/win32/working_picture_win32.h"

#include <algorithm>

#include "conversion/grid_geometry.h"
#include "conversion/picture_box_labels.h"
#include "conversion/win32/picture_loader_win32.h"
#include "platform/number_text.h"
#include "platform/runtime.h"

namespace glyphora {

namespace {

Text Grid_Too_Large_Message(const Grid_Size& grid) {
  return u"文字数 " + Number_To_Plain_Text(grid.columns) + u"×" + Number_To_Plain_Text(grid.rows) +
         u" の作業用の画像を作れません。画像は前のままです。";
}

}  // namespace

bool Working_Picture_Boxes::Create(HWND parent, POINT pic_origin, SIZE pic_size,
                                   POINT pic0_origin) {
  parent_ = parent;
  if (!pic0_.Create(parent, pic0_origin.x, pic0_origin.y, 1, 1, Picture_Box::Border::None, false)) {
    return false;
  }
  if (!pic_.Create(parent, pic_origin.x, pic_origin.y, pic_size.cx, pic_size.cy,
                   Picture_Box::Border::Flat, true)) {
    return false;
  }
  pic_.Set_Tooltip(Pic_Initial_Tooltip);
  Text why;
  return Load_Sample_Picture(pic0_, why);
}

bool Working_Picture_Boxes::Pic_Resize() {
  const int source_width = static_cast<int>(pic0_.Width());
  const int source_height = static_cast<int>(pic0_.Height());
  const double parsed = Decimal_Parse(host_.Line_Width_Caption());
  const int line_width = std::clamp(Round_To_Int32(parsed).value_or(0), 0, 32765);
  const Grid_Size grid = Grid_For(source_width, source_height, line_width);

  if (!pic_.Set_Size(grid.columns + 2, grid.rows + 2)) {
    Message_Box(Grid_Too_Large_Message(grid));
    return false;
  }
  if (HDC target = pic_.Backing_Dc()) {
    // Whole pixels are copied or dropped, never blended. The destination is one
    // pixel wider and taller than the grid; the source leaves out the picture's
    // last column and row (but keeps at least one of each, so that a picture one
    // pixel wide or high still shows).
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, static_cast<int>(pic_.Width()) - 1, static_cast<int>(pic_.Height()) - 1,
               pic0_.Backing_Dc(), 0, 0, std::max(source_width - 1, 1),
               std::max(source_height - 1, 1), SRCCOPY);
    GdiFlush();
  }
  pic_.Redraw();
  host_.Set_Size_Label(Size_Label(pic_.Width(), pic_.Height()));
  // Said once for each picture: a change of the line width cuts it again, and
  // saying so at every step would only repeat what the user already knows.
  if (grid.capped && !cut_reported_) {
    cut_reported_ = true;
    Message_Box(u"画像が縦に長すぎるため、行数を" + Number_To_Plain_Text(Max_Grid_Rows) +
                u"行までにしました。");
  }
  return true;
}

bool Working_Picture_Boxes::Load_Picture(Text_View path) {
  // Load into a scratch box first, so that a file that fails leaves Pic0 as it was.
  Picture_Box loaded;
  Text why;
  if (!loaded.Create(parent_, 0, 0, 1, 1, Picture_Box::Border::None, false) ||
      !Load_Picture_File(loaded, path, why)) {
    Message_Box(u"画像を読み込めません。\r\n『" + Text(path) + u"』\r\n" + why);
    return false;
  }
  // The new picture takes Pic0's place, and the previous one waits in the
  // scratch box until the grid has been rebuilt from the new one: a grid too
  // large for a bitmap puts it back.
  pic0_.Swap_Image(loaded);
  const bool was_reported = cut_reported_;
  cut_reported_ = false;
  if (!Pic_Resize()) {
    pic0_.Swap_Image(loaded);
    cut_reported_ = was_reported;
    return false;
  }
  pic0_.Redraw();
  pic_file_ = Text(path);
  pic_.Set_Tooltip(Picture_Tooltip(path, static_cast<int>(pic0_.Width()),
                                   static_cast<int>(pic0_.Height())));
  return true;
}

}  // namespace glyphora
