// A JPEG's CMYK (or YCCK, once libjpeg or the DC reader has turned it into
// CMYK) as a colour, the same for both JPEG readers.
#pragma once

#include <cstdint>

#include "pictures/picture.h"

namespace glyphora::pictures {

// Adobe's files store the inks inverted: 255 means no ink.
constexpr int32_t From_Cmyk(unsigned c, unsigned m, unsigned y, unsigned k, bool adobe_inverted) {
  if (!adobe_inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  return Rgb(c * k / 255, m * k / 255, y * k / 255);
}

}  // namespace glyphora::pictures
