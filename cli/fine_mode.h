// The front end's fine mode (--fine): the palette from the built-in table or
// from the font named with --font, the whole picture read and sampled by
// area, and the header and rows of fine text art.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "conversion/conversion_run.h"
#include "conversion/grid_geometry.h"
#include "fine/font_error.h"
#include "fine/ink_palette.h"
#include "fine/tone_grid.h"
#include "pictures/row_source.h"

namespace glyphora::cli {

// What the header adds after the default header's parts, so that readers of
// the default header still read it: "■…　文字数 60×56　精細表示".
inline constexpr Text_View Fine_Header_Mark = u"　精細表示";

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

// The picture read whole into a tone grid of the grid's size; on failure
// `error` says why.
fine::Tone_Grid Sample_Picture(pictures::Row_Source& source, const Grid_Size& grid, std::string& error);

// The header and every row into `channel`; false when it refused a write.
bool Write_Fine_Art(const fine::Tone_Grid& tones, const fine::Ink_Palette& palette, const Text& picture_file,
                    const Cli_Options& options, Output_Channel& channel);

}  // namespace glyphora::cli
