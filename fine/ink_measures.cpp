// The measures' arithmetic is the command line's own, step for step: its
// --font palettes and their cache files stay what they were.
#include "fine/ink_measures.h"

#include <cmath>
#include <set>
#include <string_view>

#include "fine/palette_builder.h"
#include "platform/cp932.h"

namespace glyphora::fine {

namespace {

// Lead bytes 0xF0 to 0xF9 are the user-defined area: no font agrees on it.
bool Is_Lead_Byte(int byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF) || (byte >= 0xFA && byte <= 0xFC);
}
bool Is_Trail_Byte(int byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// How far a reader looking closely blurs the page: a Gaussian of a quarter
// of a cell. Strokes and the gaps between them are lost in it, but the
// cell's own pattern is not: a character whose ink gathers in the middle of
// its cell, with paper round it, shows a lattice over an even tone.
constexpr double Close_Blur_Blocks = Grain_Blocks / 4.0;
static_assert(Grain_Blocks % 2 == 0);

// The weights of that blur over the cell, at each distance in blocks, with
// the cell repeated on every side as an area of even tone repeats it.
std::array<double, Grain_Blocks> Close_Blur_Weights() {
  std::array<double, Grain_Blocks> weights{};
  double sum = 0;
  for (int d = 0; d < Grain_Blocks; ++d) {
    for (int repeat = -3; repeat <= 3; ++repeat) {
      const double distance = d + repeat * Grain_Blocks;
      weights[static_cast<size_t>(d)] += std::exp(-distance * distance / (2 * Close_Blur_Blocks * Close_Blur_Blocks));
    }
    sum += weights[static_cast<size_t>(d)];
  }
  for (double& weight : weights) weight /= sum;
  return weights;
}

Ink_Blocks Close_Blur(const Ink_Blocks& in) {
  static const auto weights = Close_Blur_Weights();
  // The block `d` before `i`, round the cell's edge.
  const auto before = [](size_t i, size_t d) { return (i + Grain_Blocks - d) % Grain_Blocks; };
  Ink_Blocks across{}, out{};
  for (size_t y = 0; y < Grain_Blocks; ++y) {
    for (size_t x = 0; x < Grain_Blocks; ++x) {
      for (size_t d = 0; d < Grain_Blocks; ++d) across[y][x] += weights[d] * in[y][before(x, d)];
    }
  }
  for (size_t y = 0; y < Grain_Blocks; ++y) {
    for (size_t x = 0; x < Grain_Blocks; ++x) {
      for (size_t d = 0; d < Grain_Blocks; ++d) out[y][x] += weights[d] * across[before(y, d)][x];
    }
  }
  return out;
}

size_t Quarter_Of_Block(int by, int bx) {
  constexpr int Half = Grain_Blocks / 2;
  return static_cast<size_t>((by >= Half ? 2 : 0) + (bx >= Half ? 1 : 0));
}

// The texture a reader looking closely sees that the quarters do not
// account for: the mean square, over the blocks, of the blurred character
// less its quarters' inks blurred alike.
double Visible_Grain(const Ink_Blocks& blocks, const std::array<double, Quarter_Count>& quarters) {
  Ink_Blocks quarter_blocks{};
  for (int by = 0; by < Grain_Blocks; ++by) {
    for (int bx = 0; bx < Grain_Blocks; ++bx) {
      quarter_blocks[static_cast<size_t>(by)][static_cast<size_t>(bx)] = quarters[Quarter_Of_Block(by, bx)];
    }
  }
  const Ink_Blocks seen = Close_Blur(blocks);
  const Ink_Blocks seen_quarters = Close_Blur(quarter_blocks);
  double grain = 0;
  for (size_t by = 0; by < Grain_Blocks; ++by) {
    for (size_t bx = 0; bx < Grain_Blocks; ++bx) {
      const double miss = seen[by][bx] - seen_quarters[by][bx];
      grain += miss * miss / (Grain_Blocks * Grain_Blocks);
    }
  }
  return grain;
}

// Whether the character is drawn at all, full width.
bool Is_Drawn(std::span<const char16_t> characters, std::span<const double> measures, char16_t code) {
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] == code) return Fills_Its_Cell(measures[i * Numbers_A_Character]);
  }
  return false;
}

bool Is_Coverage(double value) { return value >= 0.0 && value <= 1.0; }  // false for NaN too

}  // namespace

std::vector<char16_t> Full_Width_Characters() {
  std::set<char16_t> found;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!Is_Lead_Byte(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!Is_Trail_Byte(trail)) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const Text text = From_Cp932(std::string_view(bytes, 2));
      if (text.size() != 1 || text[0] == u'\uFFFD' || text[0] < 0x80) continue;
      if (text[0] >= 0xE000 && text[0] <= 0xF8FF) continue;  // private use
      // Only characters that go back to two bytes: the output is written in
      // code page 932, and a character of one byte would break the grid.
      if (To_Cp932(text).size() != 2) continue;
      found.insert(text[0]);
    }
  }
  return {found.begin(), found.end()};
}

Glyph_Ink Ink_Of_Blocks(char16_t code, const Ink_Blocks& blocks) {
  // Each quarter as the mean of its blocks.
  constexpr int Blocks_A_Quarter = Grain_Blocks * Grain_Blocks / Quarter_Count;
  std::array<double, Quarter_Count> quarters{};
  for (int by = 0; by < Grain_Blocks; ++by) {
    for (int bx = 0; bx < Grain_Blocks; ++bx) {
      quarters[Quarter_Of_Block(by, bx)] += blocks[static_cast<size_t>(by)][static_cast<size_t>(bx)] / Blocks_A_Quarter;
    }
  }
  const double grain = Visible_Grain(blocks, quarters);
  Glyph_Ink glyph;
  glyph.code = code;
  double total = 0;
  for (size_t q = 0; q < Quarter_Count; ++q) {
    glyph.quarters[q] = static_cast<float>(quarters[q]);
    total += quarters[q];
  }
  glyph.ink = static_cast<float>(total / Quarter_Count);
  glyph.grain = static_cast<float>(grain);
  return glyph;
}

bool Fills_Its_Cell(double advance_ems) { return std::abs(advance_ems - 1.0) <= 0.1; }

std::optional<Ink_Palette> Font_Palette(std::vector<Glyph_Ink> glyphs) {
  return Ink_Palette::From_Glyphs(Without_Dark_Outliers(std::move(glyphs)));
}

std::vector<Glyph_Ink> Glyphs_Of_Measures(std::span<const char16_t> characters, std::span<const double> measures) {
  std::vector<Glyph_Ink> glyphs;
  for (size_t i = 0; i < characters.size() && (i + 1) * Numbers_A_Character <= measures.size(); ++i) {
    const std::span<const double> numbers = measures.subspan(i * Numbers_A_Character, Numbers_A_Character);
    if (!Fills_Its_Cell(numbers[0])) continue;
    Ink_Blocks blocks{};
    for (size_t b = 0; b < Grain_Blocks * Grain_Blocks; ++b) {
      blocks[b / Grain_Blocks][b % Grain_Blocks] = numbers[1 + b];
    }
    glyphs.push_back(Ink_Of_Blocks(characters[i], blocks));
  }
  return glyphs;
}

Measured_Palette Palette_Of_Measures(std::span<const char16_t> characters, std::span<const double> measures) {
  Measured_Palette result;
  if (measures.size() != characters.size() * Numbers_A_Character) {
    result.error = Measures_Error::Wrong_Length;
    return result;
  }
  for (size_t i = 0; i < measures.size(); ++i) {
    const double number = measures[i];
    const bool advance = i % Numbers_A_Character == 0;
    if (advance ? !(std::isfinite(number) && number >= 0.0) : !Is_Coverage(number)) {
      result.error = Measures_Error::Out_Of_Range;
      return result;
    }
  }
  // A font without kana and kanji is not a Japanese font: its few full-width
  // symbols would make art of boxes.
  if (!Is_Drawn(characters, measures, u'\u3042') || !Is_Drawn(characters, measures, u'\u4E00')) {
    result.error = Measures_Error::Not_Japanese;
    return result;
  }
  result.palette = Font_Palette(Glyphs_Of_Measures(characters, measures));
  if (!result.palette) result.error = Measures_Error::Not_Japanese;
  return result;
}

}  // namespace glyphora::fine
