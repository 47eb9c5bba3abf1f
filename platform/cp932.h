// Code page 932 (Shift-JIS as Windows defines it), the encoding of the text
// art's file on Japanese systems, of the Linux front end's output and of the
// sizes the program reports. It comes from tables built into the program, made
// at build time from iconv's CP932 converter, whose mapping is Windows' own:
// the program gives the same bytes whatever the language of the system.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora {

// A character that code page 932 cannot hold becomes "?".
std::string To_Cp932(Text_View text);

// Code page 932 exactly as Windows writes it, asked for no best fit, with
// `replacement` for each character that it cannot hold: none of iconv's
// one-way mappings (U+00A5 to 5C ...), and Windows' five single bytes that
// iconv lacks. A surrogate pair (a character beyond U+FFFF) is one character:
//   To_Cp932_Replacing(u"猫고", "\x81\x48") => "\x94\x4C" "\x81\x48"
std::string To_Cp932_Replacing(Text_View text, std::string_view replacement);

// Bytes that are not valid code page 932 become U+FFFD.
Text From_Cp932(std::string_view bytes);

}  // namespace glyphora
