// A decoded picture as the readers give it: its size and one colour per pixel
// in the form the conversion reads (0x00BBGGRR), rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/messages.h"

namespace glyphora::pictures {

// Pictures above this many pixels are refused rather than decoded: a header can
// claim any size, and the pixels are held in memory.
inline constexpr uint64_t Max_Picture_Pixels = uint64_t{1} << 26;

inline constexpr int32_t White_Pixel = 0x00FFFFFF;

constexpr int32_t Rgb(unsigned red, unsigned green, unsigned blue) {
  return static_cast<int32_t>((red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16));
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<int32_t> pixels;  // width * height, row by row from the top

  Picture() = default;
  Picture(int w, int h, int32_t fill = White_Pixel)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

  int32_t At(int x, int y) const { return pixels[Index(x, y)]; }
  void Set(int x, int y, int32_t colour) { pixels[Index(x, y)] = colour; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
};

// A decoder's answer: the picture, or why there is none.
struct Decode_Result {
  Picture picture;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }

  static Decode_Result Failure(std::string why) {
    Decode_Result result;
    result.error = std::move(why);
    return result;
  }
};

// The reason for a picture whose claimed size cannot be held, or empty when it can.
inline std::string Size_Problem(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return messages::_("the picture has no pixels");
  if (width > Max_Picture_Pixels || height > Max_Picture_Pixels || width * height > Max_Picture_Pixels) {
    return messages::Format(messages::_("the picture is too large (%sx%s pixels)"),
                            {std::to_string(width), std::to_string(height)});
  }
  return {};
}

}  // namespace glyphora::pictures
