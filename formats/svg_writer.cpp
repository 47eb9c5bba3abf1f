#include "formats/svg_writer.h"

#include <algorithm>
#include <utility>

#include "formats/colour_runs.h"
#include "formats/markup.h"

namespace glyphora::formats {

namespace {

// The side of a character's square cell, in the picture's units: the font
// size, one em.
constexpr int Cell = 16;
// Where a line's baseline lies below the top of its cell, leaving the rest
// for the characters' descent.
constexpr int Baseline = 14;

// Whether a character is set full width (one em) in a Japanese font: the
// Japanese and CJK blocks, the full-width forms, and the symbols Japanese
// fonts draw full width (■, ×, ...); the rest (Latin, digits, half-width
// katakana) about half.
bool Full_Width(char16_t c) {
  if (c >= 0xFF61 && c <= 0xFFDC) return false;  // half-width katakana and hangul
  return c >= 0x2000 || c == u'×' || c == u'÷' || (c >= 0x1100 && c <= 0x115F);
}

// How many columns `header` seems to take: the half-width characters
// counted at 0.6 em, generously, as proportional fonts set some wider.
int Header_Columns(Text_View header) {
  int tenths = 0;
  for (const char16_t c : header) tenths += Full_Width(c) ? 10 : 6;
  return (tenths + 9) / 10;
}

}  // namespace

Svg_Writer::Svg_Writer(Byte_Output out, int columns, int rows, const Svg_Options& options)
    : out_(std::move(out)), columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), options_(options) {
  for (int column = 0; column < columns_; ++column) {
    if (column > 0) column_positions_ += ' ';
    column_positions_ += std::to_string(column * Cell);
  }
}

void Svg_Writer::Start(Text_View header) {
  if (started_) return;
  started_ = true;
  const bool header_shown = options_.header && !header.empty();
  const int width = Cell * std::max(columns_, header_shown ? Header_Columns(header) : 0);
  const int height = Cell * (rows_ + (header_shown ? 1 : 0));
  const std::string size = "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  bytes_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + size +
            " viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\" font-family=\"";
  bytes_ += Art_Font_Family;
  bytes_ += "\" font-size=\"" + std::to_string(Cell) + "\">\n";
  if (!header.empty()) {
    bytes_ += "<title>";
    Append_Escaped(header, bytes_);
    bytes_ += "</title>\n";
  }
  bytes_ += "<rect " + size + " fill=\"#ffffff\"/>\n";
}

void Svg_Writer::Start_Line(bool placed) {
  bytes_ += "<text x=\"" + (placed ? column_positions_ : std::string("0")) + "\"";
  bytes_ += " y=\"" + std::to_string(lines_ * Cell + Baseline) + "\" xml:space=\"preserve\">";
  ++lines_;
}

bool Svg_Writer::Header(Text_View header) {
  Start(header);
  if (options_.header && !header.empty()) {
    Start_Line(false);
    Append_Escaped(header, bytes_);
    bytes_ += "</text>\n";
  }
  return Write();
}

bool Svg_Writer::Row(Text_View characters, std::span<const engine::Rgb> colours) {
  Start({});
  Start_Line(true);
  if (colours.size() != characters.size()) {
    Append_Escaped(characters, bytes_);
  } else {
    const auto colour = [&](size_t index) { return colours[index]; };
    For_Each_Colour_Run(characters, colour, [&](size_t start, size_t end) {
      bytes_ += "<tspan fill=\"" + Hex_Colour(colours[start]) + "\">";
      Append_Escaped(characters.substr(start, end - start), bytes_);
      bytes_ += "</tspan>";
    });
  }
  bytes_ += "</text>\n";
  return Write();
}

bool Svg_Writer::Finish() {
  Start({});
  bytes_ += "</svg>\n";
  return Write();
}

bool Svg_Writer::Write() {
  if (bytes_.empty()) return true;
  const bool written = out_(bytes_);
  bytes_.clear();
  return written;
}

}  // namespace glyphora::formats
