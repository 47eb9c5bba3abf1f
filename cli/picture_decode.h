// Picture files into whole pictures: the format is told by the file's first
// bytes, not its name. The readers themselves are row sources (row_source.h):
// BMP is read by our own reader; GIF, JPEG and PNG by the system's libraries.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "cli/picture.h"

namespace glyphora::cli {

Decode_Result Decode_Bmp(std::span<const uint8_t> bytes);
// The first frame; transparent pixels are white.
Decode_Result Decode_Gif(std::span<const uint8_t> bytes);
Decode_Result Decode_Jpeg(std::span<const uint8_t> bytes);
// Partly transparent pixels are laid over white.
Decode_Result Decode_Png(std::span<const uint8_t> bytes);

// Any of the above, chosen by the signature.
Decode_Result Decode_Picture(std::span<const uint8_t> bytes);

// A whole file or stream read into memory.
struct Read_Result {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
};
Read_Result Read_Whole_File(const std::string& path);
class Byte_Input;
// What is left of `input`; `too_large` is the reason given past 1 GiB.
Read_Result Read_All(Byte_Input& input, const char* too_large);
Read_Result Read_Whole_Stream(std::istream& in);

}  // namespace glyphora::cli
