// Code page 932 (Shift-JIS as Windows defines it), the encoding in which every
// text leaves the program: the text art, the output file, the settings.
// Natively this comes from tables built into the program (made from iconv's
// CP932 converter), on Windows from the system's own.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora {

// A character that code page 932 cannot hold becomes "?".
std::string To_Cp932(Text_View text);

// Bytes that are not valid code page 932 become U+FFFD.
Text From_Cp932(std::string_view bytes);

}  // namespace glyphora
