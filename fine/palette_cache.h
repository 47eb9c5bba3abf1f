// A named font's palette, measured once and then kept in the user's cache
// folder (${XDG_CACHE_HOME:-$HOME/.cache}/glyphora), so that the next run with
// the same font reads the palette instead of measuring the font again. A cached
// palette belongs to one file as it was: its path, face, size and time of last
// change name the cache file, so a changed font is measured afresh.
#pragma once

#include <optional>
#include <string>

#include "fine/font_choice.h"
#include "fine/font_error.h"
#include "fine/ink_palette.h"

namespace glyphora::fine {

// The cache folder from the environment, or empty when neither variable is set.
std::string Cache_Folder();

struct Palette_Load {
  std::optional<Ink_Palette> palette;
  std::optional<Font_Error> error;  // why there is no palette: the font cannot be read or measured
  bool from_cache = false;          // read from the cache, not measured
};

// The font's palette: from `cache_folder` when it holds this font's, else
// measured and stored there (a cache that cannot be written only costs the
// next run a measurement). An empty `cache_folder` measures every time.
Palette_Load Load_Font_Palette(const Font_Choice& font, const std::string& cache_folder);

}  // namespace glyphora::fine
