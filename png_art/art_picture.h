// The art drawn as a PNG: each character of a row in a square cell of
// `cell_pixels`, the rows one under another, and the header line, when there
// is one, in a row of cells above them. The picture is written as the rows
// come, one row of cells at a time, so that the largest art needs no more
// memory than its widest row.
//
// The picture is as wide as the art's columns of cells, or as the header
// line where that is wider, so that nothing of it is cut. It is grey when the
// first row comes without colours (black ink on white), in colour otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/art_sink.h"
#include "formats/byte_output.h"
#include "png_art/cell_row.h"
#include "png_art/glyph_image.h"
#include "png_art/png_writer.h"
#include "platform/text.h"

namespace glyphora::png_art {

struct Art_Layout {
  int columns = 0;      // characters a row
  int rows = 0;         // rows of characters
  int cell_pixels = 16; // a cell's side
  bool header = true;   // a row of cells above the art for the header line
};

// The picture's size in pixels, the header line `header_pixels` wide (0 when
// there is none). At least one cell each way, so that an empty art still
// makes a picture.
struct Picture_Size {
  uint64_t width = 0;
  uint64_t height = 0;
};
Picture_Size Picture_Size_Of(const Art_Layout& layout, uint64_t header_pixels);

// How far a line of text reaches from its pen's start, each glyph at its own
// advance: the end of the last advance, or of ink that reaches past it.
uint64_t Line_Pixels(Text_View line, Glyph_Source& glyphs);

class Art_Picture_Sink : public engine::Art_Sink {
 public:
  Art_Picture_Sink(std::unique_ptr<Glyph_Source> glyphs, const Art_Layout& layout, formats::Byte_Output out);

  bool Header(Text_View header) override;
  bool Row(Text_View characters, std::span<const engine::Rgb> colours) override;
  // Rows that never came are left white, and the art counts as not complete.
  bool Finish() override;

 private:
  bool Start(Pixel_Kind kind);
  bool Write_Cells();

  std::unique_ptr<Glyph_Source> glyphs_;
  Art_Layout layout_;
  Png_Writer writer_;
  Text header_;
  std::optional<Cell_Row> cells_;  // once the picture is started
  int rows_drawn_ = 0;
  bool failed_ = false;
};

}  // namespace glyphora::png_art
