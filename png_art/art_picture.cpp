#include "png_art/art_picture.h"

#include <algorithm>

namespace glyphora::png_art {

namespace {

constexpr engine::Rgb Black{0, 0, 0};

// Where the pen starts in its cell: at the left for a character one em wide,
// as every character of the art is in a monospaced Japanese font; a narrower
// one (a proportional font's kana) in the middle, so that the columns hold.
int Centring(const Glyph_Image& glyph, int cell_pixels) {
  return glyph.advance > 0 && glyph.advance < cell_pixels ? (cell_pixels - glyph.advance) / 2 : 0;
}

// The header's baseline: the art's, unless the header's ink would then reach
// out of its row. The art's baseline puts the ideographic em box in the cell;
// the descenders of Latin letters (the header's path) and brackets often go
// deeper. Ink that fits is moved into the row; ink taller than the row is
// centred in it, cut alike above and below.
int Header_Baseline(Text_View header, Glyph_Source& glyphs, int cell_pixels) {
  int above = 0;
  int below = 0;
  for (const char16_t c : header) {
    const Glyph_Image& glyph = glyphs.Glyph(c);
    if (glyph.rows == 0) continue;
    above = std::max(above, glyph.top);
    below = std::max(below, glyph.rows - glyph.top);
  }
  const int baseline = glyphs.Baseline();
  if (above + below > cell_pixels) return (cell_pixels + above - below) / 2;
  return std::clamp(baseline, above, cell_pixels - below);
}

}  // namespace

Picture_Size Picture_Size_Of(const Art_Layout& layout, uint64_t header_pixels) {
  const auto cell = static_cast<uint64_t>(std::max(layout.cell_pixels, 1));
  const uint64_t art_width = static_cast<uint64_t>(std::max(layout.columns, 1)) * cell;
  const uint64_t cell_rows = static_cast<uint64_t>(std::max(layout.rows, 0)) + (layout.header ? 1 : 0);
  return {std::max(art_width, layout.header ? header_pixels : 0), std::max<uint64_t>(cell_rows, 1) * cell};
}

uint64_t Line_Pixels(Text_View line, Glyph_Source& glyphs) {
  int64_t pen = 0;
  int64_t reach = 0;
  for (const char16_t c : line) {
    const Glyph_Image& glyph = glyphs.Glyph(c);
    if (glyph.width > 0) reach = std::max(reach, pen + glyph.left + glyph.width);
    pen += glyph.advance;
    reach = std::max(reach, pen);
  }
  return static_cast<uint64_t>(reach);
}

Art_Picture_Sink::Art_Picture_Sink(std::unique_ptr<Glyph_Source> glyphs, const Art_Layout& layout,
                                   formats::Byte_Output out)
    : glyphs_(std::move(glyphs)), layout_(layout), writer_(std::move(out)) {}

bool Art_Picture_Sink::Header(Text_View header) {
  // Only the first header is drawn, and only before the picture has begun.
  if (cells_ || !header_.empty()) return false;
  if (layout_.header) header_ = Text(header);
  return true;
}

bool Art_Picture_Sink::Start(Pixel_Kind kind) {
  const Picture_Size size = Picture_Size_Of(layout_, layout_.header ? Line_Pixels(header_, *glyphs_) : 0);
  if (!writer_.Start(static_cast<uint32_t>(std::min<uint64_t>(size.width, UINT32_MAX)),
                     static_cast<uint32_t>(std::min<uint64_t>(size.height, UINT32_MAX)), kind)) {
    return false;
  }
  cells_.emplace(static_cast<uint32_t>(size.width), layout_.cell_pixels, kind);
  if (!layout_.header) return true;
  const int baseline = Header_Baseline(header_, *glyphs_, layout_.cell_pixels);
  int pen = 0;
  for (const char16_t c : header_) {
    const Glyph_Image& glyph = glyphs_->Glyph(c);
    cells_->Draw(glyph, pen, baseline, Black);
    pen += glyph.advance;
  }
  return Write_Cells();
}

bool Art_Picture_Sink::Write_Cells() {
  for (int y = 0; y < cells_->Height(); ++y) {
    if (!writer_.Write_Row(cells_->Line(y))) return false;
  }
  cells_->Clear();
  return true;
}

bool Art_Picture_Sink::Row(Text_View characters, std::span<const engine::Rgb> colours) {
  if (failed_) return false;
  if (!cells_ && !Start(colours.empty() ? Pixel_Kind::Grey : Pixel_Kind::Rgb)) return !(failed_ = true);
  if (rows_drawn_ >= layout_.rows) return !(failed_ = true);  // more rows than the grid holds
  const size_t columns = std::min(characters.size(), static_cast<size_t>(std::max(layout_.columns, 0)));
  for (size_t i = 0; i < columns; ++i) {
    const engine::Rgb ink = i < colours.size() ? colours[i] : Black;
    const Glyph_Image& glyph = glyphs_->Glyph(characters[i]);
    cells_->Draw(glyph, static_cast<int>(i) * layout_.cell_pixels + Centring(glyph, layout_.cell_pixels),
                 glyphs_->Baseline(), ink);
  }
  ++rows_drawn_;
  if (!Write_Cells()) failed_ = true;
  return !failed_;
}

bool Art_Picture_Sink::Finish() {
  if (failed_) return false;
  if (!cells_ && !Start(Pixel_Kind::Grey)) return !(failed_ = true);
  const bool complete = rows_drawn_ == layout_.rows;
  // White rows for those that never came, so that the file is still whole.
  while (writer_.Rows_Written() < writer_.Rows_Expected()) {
    if (!Write_Cells()) return !(failed_ = true);
  }
  failed_ = !writer_.Finish() || !complete;
  return !failed_;
}

}  // namespace glyphora::png_art
