// The glyphs of the PNG output (-f png) from a font through FreeType. It lives
// in the front end rather than beside fine/glyph_measure.cpp: that measures
// ink at one fixed size for palettes and is built for the tools too, while
// this draws at the size the user asks for, only for the picture the front
// end writes (png_art/ lays out and encodes it without any font library).
//
// The font is drawn with its em the cell's side, as a full-width character
// fills its cell in text, anti-aliased and without embedded bitmaps (the
// small sizes of some Japanese fonts carry one-bit ones).
#pragma once

#include <memory>
#include <optional>

#include "fine/font_choice.h"
#include "fine/font_error.h"
#include "png_art/glyph_image.h"

namespace glyphora::cli {

class Freetype_Glyphs;

struct Opened_Glyphs {
  std::unique_ptr<Freetype_Glyphs> glyphs;
  std::optional<fine::Font_Error> error;  // why there are none
};

class Freetype_Glyphs : public png_art::Glyph_Source {
 public:
  // The font's glyphs at `cell_pixels` an em. A font without kana and kanji
  // is refused (Not_Japanese): its art would be blank paper.
  static Opened_Glyphs Open(const fine::Font_Choice& font, int cell_pixels);
  ~Freetype_Glyphs() override;

  const png_art::Glyph_Image& Glyph(char16_t c) override;
  int Baseline() const override { return baseline_; }

 private:
  struct Font;
  explicit Freetype_Glyphs(std::unique_ptr<Font> font, int cell_pixels);

  std::unique_ptr<Font> font_;
  int baseline_ = 0;
};

}  // namespace glyphora::cli
