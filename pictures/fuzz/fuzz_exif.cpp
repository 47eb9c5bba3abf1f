// libFuzzer target for the Exif orientation: any bytes as an APP1 segment's
// payload give an orientation from 1 to 8, never a crash or a read outside
// them; and in a JPEG, as its one APP1 segment, they give the reader the same
// orientation, the picture its stored pixels, and the picture turned upright
// the pixels that orientation shows (Shown_Upright says it in Exif's words).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pictures/exif_orientation.h"
#include "pictures/oriented_source.h"
#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/picture_writers.h"

namespace {

using namespace glyphora::pictures;

// A small picture with no two pixels alike, and its stored pixels.
const testing::Bytes& Plain_Jpeg() {
  static const testing::Bytes jpeg = [] {
    Picture picture(5, 3);
    for (int i = 0; i < 15; ++i) picture.Set(i % 5, i / 5, Rgb(static_cast<unsigned>(i * 17), 255 - static_cast<unsigned>(i * 9), 40));
    return testing::Make_Jpeg(picture);
  }();
  return jpeg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> payload(data, size);
  const int orientation = Exif_Orientation(payload);
  if (orientation < 1 || orientation > 8) std::abort();
  if (size > 0xFFFF - 2) return 0;  // more than a segment holds

  static const Decode_Result stored = Decode_Jpeg(Plain_Jpeg());
  const testing::Bytes jpeg = testing::With_App1(Plain_Jpeg(), testing::Bytes(payload.begin(), payload.end()));
  Byte_Input input = Byte_Input::From_Memory(jpeg);
  const Open_Result opened = Open_Jpeg(input);
  if (!opened.source || opened.source->Orientation() != orientation) std::abort();
  Oriented_Source upright(*opened.source, orientation);
  const Decode_Result shown = Read_Whole_Picture(upright);
  if (!shown.Ok() || shown.picture.pixels != testing::Shown_Upright(stored.picture, orientation).pixels) std::abort();
  return 0;
}
