// A PNG file of a 24-bit picture, written without a compression library: the
// image data goes into stored (uncompressed) deflate blocks, which every PNG
// reader takes. Used for the README's screenshot of the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphora::testing {

// rgb: width * height pixels, three bytes each (red, green, blue), rows top down.
std::string Png_File_Bytes(int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace glyphora::testing
