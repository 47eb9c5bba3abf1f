// Making palettes from measured fonts. A palette for one font keeps every
// character the font has. The built-in palette keeps only the characters whose
// ink agrees across several fonts, so that the art holds in a font it was not
// made from: each font's overall weight is first scaled to the first font's
// (a bolder design darkens every character alike, which a reader's eye takes
// as a darker page, not as a different picture), then a character stays when
// its ink and the ink of each quarter agree in every font.
#pragma once

#include <optional>
#include <vector>

#include "fine/ink_palette.h"

namespace glyphora::fine {

struct Agreement {
  float ink_absolute = 0.02f;      // allowed difference in cell ink...
  float ink_relative = 0.1f;       // ...plus this share of the character's ink
  float quarter_absolute = 0.08f;  // allowed difference in each quarter's ink
};

// The factor that scales `other`'s inks onto `reference`'s: the median ratio
// over the inked characters both have; 1 when they share none.
float Weight_Scale(const std::vector<Glyph_Ink>& reference, const std::vector<Glyph_Ink>& other);

// The characters that every font has and that agree, with the mean of their
// scaled measures. `fonts` holds each font's glyphs in code order.
std::vector<Glyph_Ink> Agreeing_Glyphs(const std::vector<std::vector<Glyph_Ink>>& fonts,
                                       const Agreement& agreement = {});

// The glyphs without the few darkest that stand apart from the rest: solid
// symbols (■, ●) are far darker than the densest kanji, and a tone between
// can only be made by mixing the two, which shows as coarse grain. Among the
// darkest hundredth (at least two), the lowest step larger than
// `largest_step` cuts off every character above it.
std::vector<Glyph_Ink> Without_Dark_Outliers(std::vector<Glyph_Ink> glyphs, float largest_step = 0.01f);

}  // namespace glyphora::fine
