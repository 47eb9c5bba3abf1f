// The characters of fine text art and how much ink each puts on its cell:
// the share of the cell's area it covers (0 for the ideographic space) and the
// share of each quarter of the cell, so that a character can be chosen for
// where its ink lies as well as for how much there is, and how evenly it lies
// within them. Measured from fonts (glyph_measure.h), never typed in.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::fine {

// Quarters in reading order: top left, top right, bottom left, bottom right.
inline constexpr int Quarter_Count = 4;

struct Glyph_Ink {
  char16_t code = 0;
  float ink = 0.0f;  // mean coverage of the square cell, 0..1
  std::array<float, Quarter_Count> quarters{};  // coverage of each quarter, 0..1
  // How much texture a reader looking closely sees within the quarters:
  // the character and its quarters' inks each blurred by a quarter of a
  // cell (strokes and their gaps vanish, ink gathered in the middle of the
  // cell with paper round it does not), the mean square of the difference.
  float grain = 0.0f;
};

// The characters sorted by ink, lightest first; always holds at least one.
class Ink_Palette {
 public:
  // False when `glyphs` holds no character; duplicates of a code keep the first.
  static std::optional<Ink_Palette> From_Glyphs(std::vector<Glyph_Ink> glyphs);
  // A palette over characters that stay for the whole run and are already
  // in its order, each code once (the built-in palette): read where they
  // are, not copied, as fine text art of a small picture would otherwise
  // spend a good part of its time putting the copy into fresh memory.
  static Ink_Palette Of_Sorted(std::span<const Glyph_Ink> glyphs);

  Ink_Palette(const Ink_Palette& other);
  Ink_Palette& operator=(const Ink_Palette& other);
  Ink_Palette(Ink_Palette&&) noexcept = default;  // a vector moved keeps its storage
  Ink_Palette& operator=(Ink_Palette&&) noexcept = default;

  std::span<const Glyph_Ink> Glyphs() const { return glyphs_; }
  float Lightest() const { return glyphs_.front().ink; }
  float Darkest() const { return glyphs_.back().ink; }
  // The index of the first character whose ink is not below `ink`.
  size_t Lower_Bound(float ink) const;

  // One character a line, "XXXX ink q0 q1 q2 q3 grain" (code in
  // hexadecimal), after a first line that names the format; read back exactly.
  std::string Serialize() const;
  // Nothing when `text` is not a palette in that form.
  static std::optional<Ink_Palette> Parse(std::string_view text);

 private:
  Ink_Palette() = default;

  std::vector<Glyph_Ink> owned_;  // empty when the characters are kept elsewhere
  std::span<const Glyph_Ink> glyphs_;  // owned_ or those kept elsewhere
};

}  // namespace glyphora::fine
