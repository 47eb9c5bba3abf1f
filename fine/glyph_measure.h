// Measuring a font's characters with FreeType: every character that code page
// 932 holds as a full-width (two-byte) character and the font draws is laid in
// a square cell one em wide, its baseline where the font's ascent puts it, and
// the ink it covers is counted over the cell and over each quarter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fine/font_error.h"
#include "fine/ink_measures.h"
#include "fine/ink_palette.h"

namespace glyphora::fine {

struct Font_Measure {
  std::vector<Glyph_Ink> glyphs;    // the characters the font has, in code order
  std::string family;               // the font's family name
  std::optional<Font_Error> error;  // why the font cannot be measured
};

// `face` picks one font of a collection (.ttc), 0 for the first.
Font_Measure Measure_Font(const std::string& path, int face = 0);

struct Font_Cells {
  std::vector<double> measures;     // the flat array of ink_measures.h, over Full_Width_Characters()
  std::string family;
  std::optional<Font_Error> error;
};

// The measures Measure_Font's inks are worked out from: each character's
// advance and the coverage of its cell's blocks.
Font_Cells Measure_Font_Cells(const std::string& path, int face = 0);

}  // namespace glyphora::fine
