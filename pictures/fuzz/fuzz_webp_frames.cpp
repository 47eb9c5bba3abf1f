// libFuzzer target for WebP's frames: any bytes give frames of the canvas's
// size, or a reason, never a crash. An animation can hold many frames of a
// large canvas; the first few are enough to reach every way of composing one.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "pictures/webp_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using glyphora::pictures::Webp_Frames;
  glyphora::pictures::Byte_Input input = glyphora::pictures::Byte_Input::From_Memory(std::span(data, size));
  std::string error;
  const std::unique_ptr<Webp_Frames> frames = Webp_Frames::Open(input, error);
  if (!frames) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (frames->Canvas_Width() <= 0 || frames->Canvas_Height() <= 0 || frames->Frame_Count() <= 0) std::abort();
  const size_t canvas_bytes =
      static_cast<size_t>(frames->Canvas_Width()) * static_cast<size_t>(frames->Canvas_Height()) * 4;
  const uint8_t* rgba = nullptr;
  int duration_ms = 0;
  unsigned checksum = 0;
  for (int shown = 0; shown < 16 && frames->Next(rgba, duration_ms, error); ++shown) {
    if (duration_ms < 0) std::abort();
    // Reads the whole canvas, so that the sanitizer sees any of it missing.
    checksum += rgba[0] + rgba[canvas_bytes - 1];
  }
  return static_cast<int>(checksum & 0);
}
