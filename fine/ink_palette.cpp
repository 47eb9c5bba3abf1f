// Sorting and searching an ink palette (its text form: ink_palette_text.cpp).
#include "fine/ink_palette.h"

#include <algorithm>
#include <bitset>

namespace glyphora::fine {

std::optional<Ink_Palette> Ink_Palette::From_Glyphs(std::vector<Glyph_Ink> glyphs) {
  std::bitset<0x10000> seen;  // one bit a code: the built-in palette is read at every start
  std::erase_if(glyphs, [&seen](const Glyph_Ink& glyph) {
    const bool again = seen.test(glyph.code);
    seen.set(glyph.code);
    return again;
  });
  if (glyphs.empty()) return std::nullopt;
  // Ties in ink are ordered by code, so that the order never depends on the
  // input's; a palette read back from its own file is in order already.
  const auto lighter = [](const Glyph_Ink& a, const Glyph_Ink& b) {
    return a.ink != b.ink ? a.ink < b.ink : a.code < b.code;
  };
  if (!std::is_sorted(glyphs.begin(), glyphs.end(), lighter)) std::sort(glyphs.begin(), glyphs.end(), lighter);
  Ink_Palette palette;
  palette.owned_ = std::move(glyphs);
  palette.glyphs_ = palette.owned_;
  return palette;
}

Ink_Palette Ink_Palette::Of_Sorted(std::span<const Glyph_Ink> glyphs) {
  Ink_Palette palette;
  palette.glyphs_ = glyphs;
  return palette;
}

Ink_Palette::Ink_Palette(const Ink_Palette& other)
    : owned_(other.owned_), glyphs_(owned_.empty() ? other.glyphs_ : std::span<const Glyph_Ink>(owned_)) {}

Ink_Palette& Ink_Palette::operator=(const Ink_Palette& other) {
  if (this != &other) {
    owned_ = other.owned_;
    glyphs_ = owned_.empty() ? other.glyphs_ : std::span<const Glyph_Ink>(owned_);
  }
  return *this;
}

size_t Ink_Palette::Lower_Bound(float ink) const {
  return static_cast<size_t>(
      std::lower_bound(glyphs_.begin(), glyphs_.end(), ink,
                       [](const Glyph_Ink& glyph, float value) { return glyph.ink < value; }) -
      glyphs_.begin());
}

}  // namespace glyphora::fine
