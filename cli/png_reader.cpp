// PNG through libpng's simplified reader, as 8-bit RGBA, every pixel then laid
// over white paper by its opacity.
#include <png.h>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

}  // namespace

Decode_Result Decode_Png(std::span<const uint8_t> bytes) {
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
