// libFuzzer target for one picture reader, chosen when the target is built
// (GLYPHORA_FUZZ_READER names the decoding function). A reader must answer any
// bytes with a picture or a reason, never crash, and never hold more than the
// largest picture it accepts.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "cli/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glyphora::cli::Decode_Result result = glyphora::cli::GLYPHORA_FUZZ_READER(std::span(data, size));
  // A success is a whole picture; a failure says why.
  if (result.Ok()) {
    const glyphora::cli::Picture& picture = result.picture;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
      std::abort();
    }
  }
  return 0;
}
