// libFuzzer target for the animations (pictures/animation.h): any bytes give
// frames of the canvas's size, each read whole as the art reads it, or a
// reason, never a crash; a rewind gives the first frame again. The first few
// frames are enough to reach every way of composing one: the work of many is
// bounded by the animation itself (Max_Animation_Work).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "pictures/animation.h"

namespace {

using glyphora::pictures::Animation;

// The frame composed last, read whole; its checksum.
uint64_t Read_Frame(Animation& animation) {
  glyphora::pictures::Row_Source& frame = animation.Frame();
  if (frame.Width() != animation.Width() || frame.Height() != animation.Height()) std::abort();
  const glyphora::pictures::Decode_Result read = glyphora::pictures::Read_Whole_Picture(frame);
  if (!read.Ok()) return 0;
  uint64_t sum = 0;
  for (const int32_t pixel : read.picture.pixels) sum = sum * 31 + static_cast<uint32_t>(pixel);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  glyphora::pictures::Byte_Input input = glyphora::pictures::Byte_Input::From_Memory(std::span(data, size));
  const glyphora::pictures::Open_Animation_Result opened = glyphora::pictures::Open_Animation(input);
  if (!opened.animation) {
    if (opened.error.empty()) std::abort();
    return 0;
  }
  Animation& animation = *opened.animation;
  if (animation.Width() <= 0 || animation.Height() <= 0 || animation.Frame_Count() <= 0 ||
      animation.Frame_Count() > glyphora::pictures::Max_Animation_Frames || animation.Loop_Count() < 0) {
    std::abort();
  }
  std::string error;
  uint64_t first = 0;
  for (int shown = 1; shown <= 16 && animation.Next(error); ++shown) {
    if (animation.Frame_Number() != shown || animation.Delay_Ms() < 0) std::abort();
    const uint64_t sum = Read_Frame(animation);
    if (shown == 1) first = sum;
  }
  if (animation.Frame_Count() > 1 && first != 0) {
    if (!animation.Rewind(error)) std::abort();
    if (animation.Next(error) && Read_Frame(animation) != first) std::abort();
  }
  return 0;
}
