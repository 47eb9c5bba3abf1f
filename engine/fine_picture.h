// Fine text art of a picture: every pixel of the picture sampled by area into
// a tone grid, then the header and the rows of characters chosen for it.
#pragma once

#include <optional>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/grid_geometry.h"
#include "engine/cell_colours.h"
#include "fine/ink_palette.h"
#include "fine/tone_grid.h"
#include "pictures/row_source.h"
#include "platform/text.h"

namespace glyphora::engine {

// What the header adds after the default header's parts, so that readers of
// the default header still read it: "■…　文字数 60×56　精細表示".
inline constexpr Text_View Fine_Header_Mark = u"　精細表示";

// The picture read whole into a tone grid of the grid's size, and into
// `colours` too when asked for them (made here, over the same cells); on
// failure `error` says why.
fine::Tone_Grid Sample_Picture(pictures::Row_Source& source, const Grid_Size& grid, std::string& error,
                               std::optional<Colour_Grid>* colours = nullptr);

// The header and every row into `channel`; false when it refused a write.
bool Write_Fine_Art(const fine::Tone_Grid& tones, const fine::Ink_Palette& palette, const Text& picture_file,
                    int16_t correction, bool negative, Output_Channel& channel);

}  // namespace glyphora::engine
