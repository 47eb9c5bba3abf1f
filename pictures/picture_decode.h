// Picture files into whole pictures: the format is told by the file's first
// bytes, not its name. The readers themselves are row sources (row_source.h):
// BMP is read by our own reader; GIF, JPEG, PNG and WebP by the system's libraries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture.h"

namespace glyphora::pictures {

Decode_Result Decode_Bmp(std::span<const uint8_t> bytes);
// The first frame; transparent pixels are white.
Decode_Result Decode_Gif(std::span<const uint8_t> bytes);
Decode_Result Decode_Jpeg(std::span<const uint8_t> bytes);
// Partly transparent pixels are laid over white.
Decode_Result Decode_Png(std::span<const uint8_t> bytes);
// Lossy or lossless, partly transparent pixels laid over white; of an
// animation the first frame as it is shown.
Decode_Result Decode_Webp(std::span<const uint8_t> bytes);

// Any of the above, chosen by the signature.
Decode_Result Decode_Picture(std::span<const uint8_t> bytes);

// The rest of an input read into memory, for a reader that needs it whole.
struct Read_Result {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
};
class Byte_Input;
// What is left of `input`, refused past 1 GiB.
Read_Result Read_All(Byte_Input& input);

}  // namespace glyphora::pictures
