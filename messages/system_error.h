// The reason a system call gave, in the user's language.
#pragma once

#include <string>

namespace glyphora::messages {

// What errno `error_number` means: our own words for the reasons a file can
// fail to open, be read or be written, so that they are translated with the
// rest of our messages; the C library's words for anything rarer.
std::string System_Error_Text(int error_number);

}  // namespace glyphora::messages
