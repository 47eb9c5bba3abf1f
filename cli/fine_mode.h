// The front end's fine mode (--fine): the palette from the built-in table or
// from the font named with --font. The picture's sampling and the art are
// engine/fine_picture.h's.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "fine/font_error.h"
#include "fine/ink_palette.h"

namespace glyphora::cli {

struct Fine_Palette {
  std::optional<fine::Ink_Palette> palette;
  std::string error;  // the whole message: the font named and why it cannot give one
};

// Why a font cannot be used, in English as marked for the catalogues: shown
// through _(). Each reason of the fine core has its own case, so a reason
// added there without a message here is a warning (-Wswitch).
const char* Font_Error_Message(fine::Font_Error error);

// The built-in palette, or the palette of `options.font`, a file or a
// fontconfig name (measured, or from the cache folder when it has been
// measured before).
Fine_Palette Palette_For(const Cli_Options& options, const std::string& cache_folder);

}  // namespace glyphora::cli
