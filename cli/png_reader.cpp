// PNG through libpng's simplified reader, as 8-bit RGBA, every pixel then laid
// over white paper by its opacity. The size in the header chunk is checked,
// and against the amount of compressed data the file holds, before libpng
// reads on; libpng's own limits (on the memory of one chunk and on the number
// of chunks kept) bound what else a file can make it hold.
#include <png.h>

#include <cstring>
#include <optional>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

uint32_t Big_Endian_32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// What the header chunk says, when the file starts with one (after the
// signature, the chunk's length and its name); otherwise libpng says why not.
struct Png_Header {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned bits_per_pixel = 0;
};
std::optional<Png_Header> Read_Header(std::span<const uint8_t> bytes) {
  constexpr size_t Fields_At = 8 + 8;
  if (bytes.size() < Fields_At + 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint8_t* fields = bytes.data() + Fields_At;
  const unsigned depth = fields[8];
  unsigned channels = 1;  // grey or palette
  switch (fields[9]) {
    case 2: channels = 3; break;  // RGB
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: break;
  }
  return Png_Header{Big_Endian_32(fields), Big_Endian_32(fields + 4), depth * channels};
}

// The compressed picture data the file holds, over every data chunk.
uint64_t Compressed_Bytes(std::span<const uint8_t> bytes) {
  uint64_t total = 0;
  for (size_t at = 8; bytes.size() - at >= 12;) {
    const uint64_t length = Big_Endian_32(bytes.data() + at);
    if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) total += length;
    if (length > bytes.size() - at - 12) break;
    at += static_cast<size_t>(length) + 12;
  }
  return total;
}

// Deflate turns one byte into at most 1032: a picture whose pixels need more
// than that many times the compressed data cannot be in the file, whatever
// its header says, and is refused before its memory is taken.
constexpr uint64_t Max_Deflate_Ratio = 1032;

std::string Header_Problem(std::span<const uint8_t> bytes) {
  const std::optional<Png_Header> header = Read_Header(bytes);
  if (!header) return {};
  std::string problem = Size_Problem(header->width, header->height);
  if (!problem.empty()) return problem;
  const uint64_t pixel_bytes = (uint64_t{header->width} * header->height * header->bits_per_pixel + 7) / 8;
  if (pixel_bytes / Max_Deflate_Ratio > Compressed_Bytes(bytes) + 1) return "PNG: the picture data is cut short";
  return {};
}
}  // namespace

Decode_Result Decode_Png(std::span<const uint8_t> bytes) {
  if (std::string problem = Header_Problem(bytes); !problem.empty()) return Decode_Result::Failure(problem);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return Decode_Result::Failure(std::string("PNG: ") + image.message);
  }
  const std::string size_problem = Size_Problem(image.width, image.height);
  if (!size_problem.empty()) {
    png_image_free(&image);
    return Decode_Result::Failure(size_problem);
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    return Decode_Result::Failure(std::string("PNG: ") + image.message);
  }
  Decode_Result result;
  result.picture = Picture(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < result.picture.height; ++y) {
    for (int x = 0; x < result.picture.width; ++x) {
      const png_byte* p = rgba.data() + (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
      result.picture.Set(x, y, Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3])));
    }
  }
  return result;
}

}  // namespace glyphora::cli
