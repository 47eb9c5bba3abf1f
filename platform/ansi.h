// Text to and from the system's ANSI code page (code page 932 on the Japanese
// systems the tool is made for). Every text handed to or taken from a Win32 "A"
// entry point passes through here.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora {

std::string To_Ansi(Text_View text);
Text From_Ansi(std::string_view bytes);

// The text of a NUL-terminated ANSI buffer, up to its first NUL.
Text From_Ansi_Buffer(const char* buffer, size_t capacity);

}  // namespace glyphora
