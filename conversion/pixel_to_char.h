// The rule that turns the colour of one grid pixel into one palette character.
// Defined here, inline, because the row loop applies it to every character.
#pragma once

#include <cstdint>

#include "conversion/char_table.h"
#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

namespace pixel_rule {

inline constexpr int Darkest_Level = Char_Table_Levels - 1;  // 40
inline constexpr int White_Brightness = 3 * 255;             // 765

}  // namespace pixel_rule

// The density level (0..40) of a colour 0x00BBGGRR; only the low 24 bits count,
// so -1 (a point outside the picture) is white. Brightness S = R + G + B gives
// the raw level floor(S * 40 / 765); normal mode inverts it (light pixel, light
// character), then the correction is subtracted and the result clamped.
inline int Density_Level(int32_t colour, bool negative, int correction) {
  const auto bits = static_cast<uint32_t>(colour);
  const int red = static_cast<int>(bits & 0xFF);
  const int green = static_cast<int>((bits >> 8) & 0xFF);
  const int blue = static_cast<int>((bits >> 16) & 0xFF);
  const int brightness = red + green + blue;
  const int raw_level = brightness * pixel_rule::Darkest_Level / pixel_rule::White_Brightness;
  int level = negative ? raw_level : pixel_rule::Darkest_Level - raw_level;
  level -= correction;
  if (level < 0) return 0;
  if (level > pixel_rule::Darkest_Level) return pixel_rule::Darkest_Level;
  return level;
}

// One character of the colour's level, drawn with exactly one value of the
// random source (also at level 0, where there is one choice only): the one at
// the 1-based index floor(n * r + 1) among the level's n characters.
inline char16_t Pixel_To_Char(int32_t colour, bool negative, int16_t correction, Random_Source& random) {
  const Text_View level = Char_Table()[static_cast<size_t>(Density_Level(colour, negative, correction))];
  return level[random.Next_Index(static_cast<uint32_t>(level.size()))];
}

}  // namespace glyphora
