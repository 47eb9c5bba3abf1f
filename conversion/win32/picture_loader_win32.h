// Loading BMP, GIF and JPEG pictures with the system's picture loader
// (OleLoadPicture over the file's bytes) into a picture box, which takes the
// picture's size. Transparent parts show the box's background colour.
#pragma once

#include <string_view>

#include "conversion/win32/picture_box_win32.h"
#include "platform/text.h"

namespace glyphora {

// False when the bytes are not a picture the loader knows; the box is then
// left as it was and `why` says what went wrong.
bool Load_Picture_Bytes(Picture_Box& box, std::string_view bytes, Text& why);

// Reads the file and loads it as above.
bool Load_Picture_File(Picture_Box& box, Text_View path, Text& why);

// The built-in sample picture, stored in the program's resources.
bool Load_Sample_Picture(Picture_Box& box, Text& why);

}  // namespace glyphora
