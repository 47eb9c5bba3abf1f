/*
 * Blends glyph coverage into one buffer of 8-bit pixels, which starts as paper and needs Clear
 * only before it is used again. Draw clips a glyph and passes its inked pixels to Lay_Ink, and
 * Line lends out the result. Ink blends with whatever earlier calls left, so where glyphs overlap
 * their order counts.
 */
#include "png_art/cell_row.h"

#include <algorithm>

namespace glyphora::png_art {

namespace {

// The paper's `value` with `cover` (of 255) of it taken by ink of `ink`.
uint8_t Over(uint8_t value, unsigned cover, uint8_t ink) {
  // Adding 127 rounds to nearest: black at cover 128 on 255 gives 32512 / 255 = 127.
  return static_cast<uint8_t>((value * (255 - cover) + ink * cover + 127) / 255);
}

}  // namespace

uint8_t Grey_Of(engine::Rgb colour) {
  // The weights add up to 1000, so white stays 255.
  return static_cast<uint8_t>((299 * colour.red + 587 * colour.green + 114 * colour.blue + 500) / 1000);
}

Cell_Row::Cell_Row(uint32_t width, int cell_pixels, Pixel_Kind kind)
    : width_(width),
      height_(cell_pixels),
      kind_(kind),
      line_bytes_(static_cast<size_t>(width) * static_cast<size_t>(Bytes_A_Pixel(kind))),
      pixels_(line_bytes_ * static_cast<size_t>(cell_pixels), 255) {}

void Cell_Row::Clear() { std::fill(pixels_.begin(), pixels_.end(), uint8_t{255}); }

// `at` is a byte index, not checked here; Draw's clipping keeps it inside the buffer.
void Cell_Row::Lay_Ink(size_t at, unsigned cover, engine::Rgb ink) {
  if (kind_ == Pixel_Kind::Grey) {
    pixels_[at] = Over(pixels_[at], cover, Grey_Of(ink));
    return;
  }
  pixels_[at] = Over(pixels_[at], cover, ink.red);
  pixels_[at + 1] = Over(pixels_[at + 1], cover, ink.green);
  pixels_[at + 2] = Over(pixels_[at + 2], cover, ink.blue);
}

void Cell_Row::Draw(const Glyph_Image& glyph, int pen_x, int baseline, engine::Rgb ink) {
  const int first_y = baseline - glyph.top;
  const int first_x = pen_x + glyph.left;
  const size_t pixel_bytes = static_cast<size_t>(Bytes_A_Pixel(kind_));
  for (int row = 0; row < glyph.rows; ++row) {
    const int y = first_y + row;
    if (y < 0 || y >= height_) continue;
    const uint8_t* cover = glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
    for (int column = 0; column < glyph.width; ++column) {
      // Signed 64 bits, as comparing an int with the unsigned width would turn a negative x into a
      // huge one.
      const int64_t x = int64_t{first_x} + column;
      if (x < 0 || x >= int64_t{width_} || cover[column] == 0) continue;
      Lay_Ink(static_cast<size_t>(y) * line_bytes_ + static_cast<size_t>(x) * pixel_bytes, cover[column], ink);
    }
  }
}

// A view into the buffer, so a later Clear or Draw changes what it shows; `y` must be below the
// height.
std::span<const uint8_t> Cell_Row::Line(int y) const {
  return std::span<const uint8_t>(pixels_).subspan(static_cast<size_t>(y) * line_bytes_, line_bytes_);
}

}  // namespace glyphora::png_art
