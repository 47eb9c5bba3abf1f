// A font's characters as they were measured, whoever drew them: FreeType for
// the command line (glyph_measure.h), the browser's canvas for the web page.
// Each character drawn in a square cell one em wide is counted over an 8 × 8
// grid of blocks; from those 64 coverages the same code works out the ink of
// the cell and its quarters and the grain, and builds the font's palette,
// so a palette is the same whatever drew the characters it was measured from.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "fine/ink_palette.h"

namespace glyphora::fine {

// The cell in sixty-fourths, 6 pixels a side at FreeType's 48: about a
// stroke and its gap in a dense kanji.
inline constexpr int Grain_Blocks = 8;
// The share of each block the character's ink covers, 0..1, [row][column].
using Ink_Blocks = std::array<std::array<double, Grain_Blocks>, Grain_Blocks>;

// The characters code page 932 holds in two bytes, each once, without the
// user-defined area: kanji, kana, symbols and the ideographic space. The
// order of every flat array of measures.
std::vector<char16_t> Full_Width_Characters();

// The character's ink over the cell and each quarter, and its grain.
Glyph_Ink Ink_Of_Blocks(char16_t code, const Ink_Blocks& blocks);

// Whether a character that moves the pen by `advance_ems` (in ems) fills its
// full-width cell: one that does not would break the grid's columns.
bool Fills_Its_Cell(double advance_ems);

// The palette of one font from its characters' inks in code order, as
// --font makes it: every character but the few dark outliers
// (palette_builder.h). Nothing when there are none.
std::optional<Ink_Palette> Font_Palette(std::vector<Glyph_Ink> glyphs);

// A flat array of measures: for each character of Full_Width_Characters(),
// in that order, its advance in ems (0 for one the font does not draw), then
// its 64 block coverages row by row.
inline constexpr size_t Numbers_A_Character = 1 + Grain_Blocks * Grain_Blocks;
// Raised whenever the numbers mean something else or build another palette
// (as is palette_cache.cpp's measure version for the command line's cache):
// measures the page kept from an earlier version are measured anew.
inline constexpr int Measures_Version = 1;

enum class Measures_Error {
  Wrong_Length,      // not Numbers_A_Character for each character
  Out_Of_Range,      // a number not finite, an advance below 0, a coverage outside 0..1
  Not_Japanese,      // no kana or kanji drawn full width
};

struct Measured_Palette {
  std::optional<Ink_Palette> palette;
  std::optional<Measures_Error> error;
};

// The characters drawn full width, with their inks, in code order.
std::vector<Glyph_Ink> Glyphs_Of_Measures(std::span<const char16_t> characters, std::span<const double> measures);

// The font's palette from measures of `characters` (Full_Width_Characters()
// in practice), checked first: a malformed array gives no palette.
Measured_Palette Palette_Of_Measures(std::span<const char16_t> characters, std::span<const double> measures);

}  // namespace glyphora::fine
