// One row of cells in pixels: the most of the picture ever held. Glyphs are
// laid over white paper in the colour of their ink, each pixel covered by a
// share of ink taking that share of the ink's colour. Ink reaching out of the
// row is cut: each row of the art owns its own pixels, so that a blank row is
// paper whatever is above it. Ink reaching into the next cell of the same row
// is kept, as it is in a line of text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/art_sink.h"
#include "png_art/glyph_image.h"
#include "png_art/png_writer.h"

namespace glyphora::png_art {

class Cell_Row {
 public:
  Cell_Row(uint32_t width, int cell_pixels, Pixel_Kind kind);

  void Clear();  // white paper
  // The glyph with its pen at `pen_x` on the row's baseline, `baseline`
  // pixels below the row's top. A grey row takes the ink's lightness.
  void Draw(const Glyph_Image& glyph, int pen_x, int baseline, engine::Rgb ink);
  // The pixels of line `y` (0 at the row's top) in the row's kind.
  std::span<const uint8_t> Line(int y) const;

  uint32_t Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Lay_Ink(size_t at, unsigned cover, engine::Rgb ink);

  uint32_t width_;
  int height_;
  Pixel_Kind kind_;
  size_t line_bytes_;
  std::vector<uint8_t> pixels_;
};

// The ink's lightness as one grey, by the weights of Rec. 601 luma.
uint8_t Grey_Of(engine::Rgb colour);

}  // namespace glyphora::png_art
