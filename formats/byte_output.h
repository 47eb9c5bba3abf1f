// Where a format's writer puts its bytes: standard output, a file being
// written, a string in the web page's module or a test. False when the bytes
// could not be taken; the writer then stops.
#pragma once

#include <functional>
#include <string_view>

namespace glyphora::formats {

using Byte_Output = std::function<bool(std::string_view bytes)>;

}  // namespace glyphora::formats
