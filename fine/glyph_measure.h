// Measuring a font's characters with FreeType: every character that code page
// 932 holds as a full-width (two-byte) character and the font draws is laid in
// a square cell one em wide, its baseline where the font's ascent puts it, and
// the ink it covers is counted over the cell and over each quarter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fine/font_error.h"
#include "fine/ink_palette.h"

namespace glyphora::fine {

// The characters code page 932 holds in two bytes, each once, without the
// user-defined area: kanji, kana, symbols and the ideographic space.
std::vector<char16_t> Full_Width_Characters();

struct Font_Measure {
  std::vector<Glyph_Ink> glyphs;    // the characters the font has, in code order
  std::string family;               // the font's family name
  std::optional<Font_Error> error;  // why the font cannot be measured
};

// `face` picks one font of a collection (.ttc), 0 for the first.
Font_Measure Measure_Font(const std::string& path, int face = 0);

}  // namespace glyphora::fine
