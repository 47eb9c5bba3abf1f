// A character's glyph as the cells are drawn from it: how much of each pixel
// its ink covers, placed against the pen on the baseline, and how far the pen
// then moves. Where the glyphs come from (a font through FreeType, a test's
// shapes) is the Glyph_Source's business; the drawing needs no font library.
#pragma once

#include <cstdint>
#include <vector>

namespace glyphora::png_art {

struct Glyph_Image {
  int left = 0;   // pixels from the pen to the bitmap's first column
  int top = 0;    // pixels from the baseline up to the bitmap's first row
  int width = 0;  // the bitmap's columns
  int rows = 0;   // the bitmap's rows
  std::vector<uint8_t> coverage;  // width * rows, row by row: 0 paper to 255 ink
  int advance = 0;                // pixels the pen moves past the character
};

class Glyph_Source {
 public:
  virtual ~Glyph_Source() = default;
  // The glyph of `c`, valid until the next call. A character the font lacks
  // has no coverage (it is drawn as paper) and the advance of the font's
  // missing-glyph box.
  virtual const Glyph_Image& Glyph(char16_t c) = 0;
  // Pixels from the top of a cell down to the baseline.
  virtual int Baseline() const = 0;
};

}  // namespace glyphora::png_art
