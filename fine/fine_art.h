// Fine text art: the tone grid (tone_grid.h) turned into characters of an ink
// palette. Each cell's light is mapped onto the palette's range of ink
// (tone_map.h), and what a cell's character misses of its tone is carried on
// to the cells not yet drawn (serpentine Floyd-Steinberg error diffusion), so
// that areas keep their tone however coarse the steps; among the characters
// of nearly the right ink, the one whose ink lies where the cell is dark is
// taken, so that edges follow strokes. No chance is involved: the same grid
// and palette give the same text.
#pragma once

#include <functional>

#include "fine/ink_palette.h"
#include "fine/tone_grid.h"
#include "fine/tone_map.h"
#include "platform/text.h"

namespace glyphora::fine {

// Called with each row of text from the top; false stops the conversion.
using Fine_Row_Sink = std::function<bool(Text_View row)>;

// False when `take` stopped it.
bool Write_Fine_Rows(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings,
                     const Fine_Row_Sink& take);

}  // namespace glyphora::fine
