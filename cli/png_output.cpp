// The font is found first (the one named, or fontconfig's Japanese gothic) and
// opened with FreeType before any output: a font that cannot draw is reported
// while nothing has been written.
#include "cli/png_output.h"

#include <algorithm>

#include "cli/fine_mode.h"
#include "cli/freetype_glyphs.h"
#include "messages/messages.h"
#include "png_art/art_picture.h"

namespace glyphora::cli {

using messages::_;

Png_Sink_Result Make_Png_Sink(const Png_Art_Options& options, const Grid_Size& grid, formats::Byte_Output out) {
  return Make_Png_Sink(options, grid, std::move(out), Run_Child);
}

Png_Sink_Result Make_Png_Sink(const Png_Art_Options& options, const Grid_Size& grid, formats::Byte_Output out,
                              const Child_Runner& run) {
  const Font_Lookup found = options.font ? Find_Font_Option(*options.font, run) : Find_Japanese_Font(run);
  if (!found.font) return {nullptr, found.error};
  const int cell_pixels = std::clamp(options.cell_pixels, Cell_Pixels_Min, Cell_Pixels_Max);
  Opened_Glyphs opened = Freetype_Glyphs::Open(*found.font, cell_pixels);
  if (opened.error) return {nullptr, found.subject + ": " + _(Font_Error_Message(*opened.error))};
  const png_art::Art_Layout layout{grid.columns, grid.rows, cell_pixels, options.header};
  return {std::make_unique<png_art::Art_Picture_Sink>(std::move(opened.glyphs), layout, std::move(out)), {}};
}

}  // namespace glyphora::cli
