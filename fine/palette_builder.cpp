// Agreement across fonts, character by character.
#include "fine/palette_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyphora::fine {

namespace {

// Characters lighter than this say little about a design's weight.
constexpr float Least_Ink_For_Scale = 0.05f;

// Binary search, so `glyphs` must be in ascending code order; the pointer is into the caller's
// vector, and null means the character is absent.
const Glyph_Ink* Find(const std::vector<Glyph_Ink>& glyphs, char16_t code) {
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                   [](const Glyph_Ink& g, char16_t c) { return g.code < c; });
  return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

Glyph_Ink Scaled(const Glyph_Ink& glyph, float scale) {
  Glyph_Ink scaled = glyph;
  scaled.ink = std::min(glyph.ink * scale, 1.0f);
  for (float& q : scaled.quarters) q = std::min(q * scale, 1.0f);
  // Inks scaled by 1.2 make differences 1.2 times as large and their squares 1.44 times.
  scaled.grain = std::min(glyph.grain * scale * scale, 1.0f);  // a mean square
  return scaled;
}

// The ink allowance grows with the pair's mean: with ink_absolute 0.02 and ink_relative 0.1, inks
// 0.30 and 0.34 may differ by 0.02 + 0.032 = 0.052, so they pass. Quarters have a fixed allowance,
// and grain is not compared.
bool Agrees(const Glyph_Ink& a, const Glyph_Ink& b, const Agreement& agreement) {
  const float mean = (a.ink + b.ink) / 2;
  if (std::abs(a.ink - b.ink) > agreement.ink_absolute + agreement.ink_relative * mean) return false;
  for (int q = 0; q < Quarter_Count; ++q) {
    const auto i = static_cast<size_t>(q);
    if (std::abs(a.quarters[i] - b.quarters[i]) > agreement.quarter_absolute) return false;
  }
  return true;
}

}  // namespace

float Weight_Scale(const std::vector<Glyph_Ink>& reference, const std::vector<Glyph_Ink>& other) {
  // The median of the ratios, so that the characters that differ most (the
  // ones to be dropped) do not pull the scale.
  std::vector<float> ratios;
  for (const Glyph_Ink& b : other) {
    const Glyph_Ink* a = Find(reference, b.code);
    // The threshold on b.ink also keeps the division away from zero.
    if (a && a->ink > Least_Ink_For_Scale && b.ink > Least_Ink_For_Scale) ratios.push_back(a->ink / b.ink);
  }
  if (ratios.empty()) return 1.0f;
  // For an even count this is the upper of the two middle ratios: of four, the third smallest.
  const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
  std::nth_element(ratios.begin(), middle, ratios.end());
  return *middle;
}

// The first font is the reference: the others are scaled to its weight, and its code order carries
// over to the result.
std::vector<Glyph_Ink> Agreeing_Glyphs(const std::vector<std::vector<Glyph_Ink>>& fonts, const Agreement& agreement) {
  std::vector<Glyph_Ink> kept;
  if (fonts.empty()) return kept;
  std::vector<float> scales;
  for (const auto& font : fonts) scales.push_back(Weight_Scale(fonts.front(), font));
  for (const Glyph_Ink& first : fonts.front()) {
    std::vector<Glyph_Ink> versions;
    for (size_t f = 0; f < fonts.size(); ++f) {
      const Glyph_Ink* glyph = Find(fonts[f], first.code);
      // Leaves `versions` short, which the size check below turns into dropping the character.
      if (!glyph) break;
      versions.push_back(Scaled(*glyph, scales[f]));
    }
    if (versions.size() != fonts.size()) continue;
    bool agree = true;
    // Each pair is compared, because agreement does not chain: with an allowance of 0.05, 0.30
    // agrees with 0.34 and 0.34 with 0.38, but 0.30 not with 0.38.
    for (size_t i = 0; i < versions.size() && agree; ++i) {
      for (size_t j = i + 1; j < versions.size() && agree; ++j) agree = Agrees(versions[i], versions[j], agreement);
    }
    if (!agree) continue;
    Glyph_Ink mean{first.code, 0.0f, {}};
    for (const Glyph_Ink& v : versions) {
      mean.ink += v.ink / static_cast<float>(versions.size());
      for (size_t q = 0; q < mean.quarters.size(); ++q) mean.quarters[q] += v.quarters[q] / static_cast<float>(versions.size());
      mean.grain += v.grain / static_cast<float>(versions.size());
    }
    kept.push_back(mean);
  }
  return kept;
}

// The result is ordered by ink, no longer by code, so Find cannot search it.
std::vector<Glyph_Ink> Without_Dark_Outliers(std::vector<Glyph_Ink> glyphs, float largest_step) {
  std::sort(glyphs.begin(), glyphs.end(), [](const Glyph_Ink& a, const Glyph_Ink& b) { return a.ink < b.ink; });
  // Only the darkest few are looked at: a gap lower down is part of the palette.
  const size_t looked_at = std::max<size_t>(glyphs.size() / 100, 2);
  size_t keep = glyphs.size();
  // Stops at i = 1, so the lightest character always stays; an empty or single-character list
  // skips the loop.
  for (size_t i = glyphs.size(); i-- > 1 && glyphs.size() - i <= looked_at;) {
    // Walking downwards, a later hit overwrites `keep`, so the lowest wide gap decides: inks 0.50,
    // 0.52, 0.70, 0.90 with a step of 0.1 set it to 3, then 2, leaving 0.50 and 0.52.
    if (glyphs[i].ink - glyphs[i - 1].ink > largest_step) keep = i;
  }
  glyphs.resize(keep);
  return glyphs;
}

}  // namespace glyphora::fine
