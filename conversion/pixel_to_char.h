// The rule that turns the colour of one grid pixel into one palette character.
#pragma once

#include <cstdint>

#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

// The density level (0..40) of a colour 0x00BBGGRR; only the low 24 bits count,
// so -1 (a point outside the picture) is white. Brightness S = R + G + B gives
// the raw level floor(S * 40 / 765); normal mode inverts it (light pixel, light
// character), then the correction is subtracted and the result clamped.
int Density_Level(int32_t colour, bool negative, int correction);

// One character of the colour's level, drawn with exactly one value of the
// random source (also at level 0, where there is one choice only).
char16_t Pixel_To_Char(int32_t colour, bool negative, int16_t correction, Random_Source& random);

}  // namespace glyphora
