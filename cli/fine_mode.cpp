// Fine mode's palette: the built-in one, or the one of the font named.
#include "cli/fine_mode.h"

#include <cstdlib>

#include "cli/font_name.h"
#include "engine/text_art.h"
#include "fine/palette_cache.h"
#include "messages/messages.h"

namespace glyphora::cli {

using messages::_;
using messages::N_;

const char* Font_Error_Message(fine::Font_Error error) {
  using enum fine::Font_Error;
  switch (error) {
    case No_Such_File:
      return N_("no such file");
    case Unreadable:
      return N_("cannot be read");
    case Is_A_Folder:
      return N_("is a folder, not a font file");
    case Freetype_Cannot_Start:
      return N_("FreeType cannot start");
    case Not_A_Font_File:
      return N_("not a font file FreeType can read");
    case No_Such_Face:
      return N_("the file holds no font of that number (counted from 0)");
    case Not_Outline:
      return N_("not an outline font");
    case Cannot_Be_Drawn:
      return N_("the font cannot be drawn at the size it is measured at");
    case Not_Japanese:
      return N_("not a Japanese font (it has no kana or kanji)");
  }
  std::abort();  // every reason has its case above
}

// Each failure leaves a message in the result's error. A lookup that finds no font returns before
// anything is loaded, and its message is passed on unchanged because it already names what was
// asked for.
Fine_Palette Palette_For(const Cli_Options& options, const std::string& cache_folder) {
  Fine_Palette result;
  if (!options.font) {
    result.palette = engine::Builtin_Fine_Palette();
    return result;
  }
  const Font_Lookup found = Find_Font_Option(*options.font);
  if (!found.font) {
    result.error = found.error;
    return result;
  }
  fine::Palette_Load load = fine::Load_Font_Palette(*found.font, cache_folder);
  // The palette and the error are taken over separately, so moving the palette out leaves the
  // error readable for the test below.
  result.palette = std::move(load.palette);
  // The loader gives only a reason, so the subject is put before it here, as in "IPAGothic
  // (/path/file.ttf): not an outline font". N_ merely marked the text; _ translates it.
  if (load.error) result.error = found.subject + ": " + _(Font_Error_Message(*load.error));
  return result;
}

}  // namespace glyphora::cli
