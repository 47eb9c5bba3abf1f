// What the window shows of the working picture: the size estimate under it and
// the tooltip that names the picture. Portable, but the Windows program's
// alone; the front ends that read files do not link it.
#pragma once

#include "platform/text.h"

namespace glyphora {

// The size estimate from the outer size W x H of the working picture: two bytes
// per character and two per line break, written with the pattern "0,0" and
// "Bytes":  62 x 58 => "6,832Bytes";  22 x 2 => "00Bytes".
Text Size_Label(float outer_width, float outer_height);

// The tooltip of a loaded picture: its file name and size,
//   D:\pics\cat.jpg, 640 x 480 => "cat.jpg(640×480)".
Text Picture_Tooltip(Text_View path, int source_width, int source_height);

}  // namespace glyphora
