// An ink palette's text form, written and read back exactly: the form of the
// font palette cache and of the built-in palette's tool. Apart from the rest
// of the palette because it reads floats with std::from_chars, which the web
// build's C++ library lacks; the web page never reads a palette file.
#include <charconv>
#include <cstdio>

#include "fine/ink_palette.h"

namespace glyphora::fine {

namespace {

constexpr std::string_view Format_Line = "glyphora ink palette 2";

// The next line of `text` from `position`, without its line break.
std::string_view Next_Line(std::string_view text, size_t& position) {
  const size_t end = std::min(text.find('\n', position), text.size());
  const std::string_view line = text.substr(position, end - position);
  position = end + 1;
  return line;
}

// Reads the next number of `line` after `position` (blanks skipped).
template <typename Number>
bool Read_Number(std::string_view line, size_t& position, Number& value, int base = 10) {
  while (position < line.size() && line[position] == ' ') ++position;
  const char* first = line.data() + position;
  const char* last = line.data() + line.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<Number>) {
    result = std::from_chars(first, last, value);
  } else {
    result = std::from_chars(first, last, value, base);
  }
  if (result.ec != std::errc() || result.ptr == first) return false;
  position = static_cast<size_t>(result.ptr - line.data());
  return true;
}

bool Is_Coverage(float value) { return value >= 0.0f && value <= 1.0f; }

std::optional<Glyph_Ink> Parse_Glyph(std::string_view line) {
  size_t position = 0;
  unsigned code = 0;
  Glyph_Ink glyph;
  if (!Read_Number(line, position, code, 16) || code == 0 || code > 0xFFFF) return std::nullopt;
  glyph.code = static_cast<char16_t>(code);
  if (!Read_Number(line, position, glyph.ink) || !Is_Coverage(glyph.ink)) return std::nullopt;
  for (float& quarter : glyph.quarters) {
    if (!Read_Number(line, position, quarter) || !Is_Coverage(quarter)) return std::nullopt;
  }
  if (!Read_Number(line, position, glyph.grain) || !Is_Coverage(glyph.grain)) return std::nullopt;
  if (position != line.size()) return std::nullopt;
  return glyph;
}

}  // namespace

std::string Ink_Palette::Serialize() const {
  std::string text(Format_Line);
  text += '\n';
  // Nine significant digits read back as the very same float, so a palette
  // from the cache chooses exactly the characters the measured one did.
  char line[128];
  for (const Glyph_Ink& g : glyphs_) {
    std::snprintf(line, sizeof line, "%04X %.9g %.9g %.9g %.9g %.9g %.9g\n", static_cast<unsigned>(g.code),
                  static_cast<double>(g.ink), static_cast<double>(g.quarters[0]), static_cast<double>(g.quarters[1]),
                  static_cast<double>(g.quarters[2]), static_cast<double>(g.quarters[3]), static_cast<double>(g.grain));
    text += line;
  }
  return text;
}

std::optional<Ink_Palette> Ink_Palette::Parse(std::string_view text) {
  size_t position = 0;
  if (Next_Line(text, position) != Format_Line) return std::nullopt;
  std::vector<Glyph_Ink> glyphs;
  while (position < text.size()) {
    const std::string_view line = Next_Line(text, position);
    const auto glyph = Parse_Glyph(line);
    if (!glyph) return std::nullopt;
    glyphs.push_back(*glyph);
  }
  return From_Glyphs(std::move(glyphs));
}

}  // namespace glyphora::fine
