// The built-in sample picture (a 60 x 56 BMP of a cat's face), carried inside
// the program: the build turns assets/sample-cat-60x56.bmp into a byte array.
#pragma once

#include <cstdint>
#include <span>

namespace glyphora::engine {

std::span<const uint8_t> Sample_Picture_Bytes();

}  // namespace glyphora::engine
