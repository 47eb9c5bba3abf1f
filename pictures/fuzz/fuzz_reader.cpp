// libFuzzer target for one picture reader, chosen when the target is built
// (GLYPHORA_FUZZ_READER names the decoding function, GLYPHORA_FUZZ_OPEN the
// reader's opening function). A reader must answer any bytes with a picture
// or a reason, never crash, and never hold more than the largest picture it
// accepts; and its rows in their stored form (what fine mode reads) must be
// the same picture, or be refused for the same reason. The PNG reader's
// pixels are also those of libpng's simplified reader.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#ifdef GLYPHORA_FUZZ_PNG_REFERENCE
#include <png.h>
#endif

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"

namespace {

using glyphora::pictures::Byte_Input;
using glyphora::pictures::Decode_Result;
using glyphora::pictures::Picture;
using glyphora::pictures::Stored_Row;

using Opener = glyphora::pictures::Open_Result (*)(Byte_Input&);

void Check_Stored_Rows(std::span<const uint8_t> bytes, const Decode_Result& whole, Opener open) {
  Byte_Input input = Byte_Input::From_Memory(bytes);
  const glyphora::pictures::Open_Result opened = open(input);
  if (!opened.source) {
    if (whole.Ok()) std::abort();
    return;
  }
  Picture picture;
  const int width = opened.source->Width(), height = opened.source->Height();
  const std::string error = opened.source->Read_Stored([&](int y, const Stored_Row& row) {
    if (y < 0 || y >= height) std::abort();
    if (picture.pixels.empty()) picture = Picture(width, height);
    for (size_t k = 0; k < row.Pixels(static_cast<size_t>(width)); ++k) {
      const size_t x = row.Column(k);
      if (x >= static_cast<size_t>(width)) std::abort();
      picture.Set(static_cast<int>(x), y, row.Colour(k));
    }
  });
  if (error.empty() != whole.Ok()) std::abort();
  if (whole.Ok() && picture.pixels != whole.picture.pixels) std::abort();
}

#ifdef GLYPHORA_FUZZ_PNG_REFERENCE
// The PNG reader against libpng's simplified reader, whose pixels it keeps:
// where both read a picture (of a size quick to read twice), every pixel is
// the same. The simplified reader is left out for interlaced 16-bit files,
// whose even rows it gives wrongly.
void Check_Against_Simplified_Reader(std::span<const uint8_t> bytes, const Decode_Result& ours) {
  if (!ours.Ok() || ours.picture.pixels.size() > (size_t{1} << 20)) return;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return;
  const bool interlaced_16_bits = bytes.size() > 28 && bytes[24] == 16 && bytes[28] == 1;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (interlaced_16_bits || !png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return;
  }
  for (size_t i = 0; i < ours.picture.pixels.size(); ++i) {
    const png_byte* p = rgba.data() + i * 4;
    auto over_white = [&](unsigned channel) { return (channel * p[3] + 255 * (255 - p[3]) + 127) / 255; };
    if (ours.picture.pixels[i] != glyphora::pictures::Rgb(over_white(p[0]), over_white(p[1]), over_white(p[2]))) {
      std::abort();
    }
  }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Decode_Result result = glyphora::pictures::GLYPHORA_FUZZ_READER(std::span(data, size));
  // A success is a whole picture; a failure says why.
  if (result.Ok()) {
    const Picture& picture = result.picture;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
      std::abort();
    }
  }
  Check_Stored_Rows(std::span(data, size), result, glyphora::pictures::GLYPHORA_FUZZ_OPEN);
#ifdef GLYPHORA_FUZZ_PNG_REFERENCE
  // An interlaced picture's rows in the parts its passes hold, too.
  Check_Stored_Rows(std::span(data, size), result,
                    [](Byte_Input& input) { return glyphora::pictures::Open_Png_Holding(input, 0); });
  Check_Against_Simplified_Reader(std::span(data, size), result);
#endif
  return 0;
}
