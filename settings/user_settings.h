// How the window's stored line width is read back; the ranges themselves are
// the engine's, the same for every front end.
#pragma once

#include "engine/setting_ranges.h"
#include "platform/text.h"

namespace glyphora {

// The line width to start with from the stored "width" value: its leading
// number, halves to the even neighbour. Nothing stored, no number at all, or a
// width the scroll bar cannot take (the file edited by hand) gives the default,
// so that the scroll bar, its label and the grid agree on one width.
//   "80" => 80;  "80.5" => 80;  "" => 60;  "abc" => 60;  "500" => 60
int Stored_Line_Width(Text_View stored);

}  // namespace glyphora
