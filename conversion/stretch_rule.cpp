// The source-pixel rule of a COLORONCOLOR stretch copy as Wine's GDI applies it,
// measured on every source extent 1..700 against destination extents 1..200.
// The two axes round differently when shrinking:
//   horizontal: the last source pixel whose centre falls in the destination pixel,
//   vertical:   the first one (round to nearest).
// Enlarging samples at the destination pixel's centre on both axes, exact ties
// going to the lower source pixel.
#include "conversion/stretch_rule.h"

#include <algorithm>
#include <cstdint>

namespace glyphora {

namespace {

// floor(a / b) and ceil(a / b) for b > 0 and a >= 0.
int64_t Floor_Div(int64_t a, int64_t b) { return a / b; }
int64_t Ceil_Div(int64_t a, int64_t b) { return (a + b - 1) / b; }

// src = ceil((2x + 1) * s / (2d)) - 1
int64_t Enlarged(int64_t x, int64_t d, int64_t s) { return Ceil_Div((2 * x + 1) * s, 2 * d) - 1; }

// src = floor((2s(x + 1) - d) / (2d)), that is floor((x + 1) * s / d - 1/2);
// a single destination column takes the last but one source column.
int64_t Shrunk_Horizontally(int64_t x, int64_t d, int64_t s) {
  if (d == 1) return s - 2;
  return Floor_Div(2 * s * (x + 1) - d, 2 * d);
}

// src = floor(y * s / d + 1/2)
int64_t Shrunk_Vertically(int64_t y, int64_t d, int64_t s) { return Floor_Div(2 * y * s + d, 2 * d); }

}  // namespace

int Stretch_Source_Index(int dest, int dest_extent, int source_extent, Stretch_Axis axis) {
  if (source_extent <= 1 || dest_extent <= 0) return 0;
  const int64_t x = std::clamp(dest, 0, dest_extent - 1);
  const int64_t d = dest_extent;
  const int64_t s = source_extent;
  int64_t src = x;
  if (s < d) {
    src = Enlarged(x, d, s);
  } else if (s > d) {
    src = axis == Stretch_Axis::Horizontal ? Shrunk_Horizontally(x, d, s) : Shrunk_Vertically(x, d, s);
  }
  return static_cast<int>(std::clamp<int64_t>(src, 0, s - 1));
}

}  // namespace glyphora
