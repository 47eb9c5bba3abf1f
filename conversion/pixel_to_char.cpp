// The pixel rule: brightness to density level, then one character of that level
// drawn at random.
#include "conversion/pixel_to_char.h"

#include "conversion/char_table.h"

namespace glyphora {

namespace {

constexpr int Darkest_Level = Char_Table_Levels - 1;  // 40
constexpr int White_Brightness = 3 * 255;             // 765

}  // namespace

int Density_Level(int32_t colour, bool negative, int correction) {
  const auto bits = static_cast<uint32_t>(colour);
  const int red = static_cast<int>(bits & 0xFF);
  const int green = static_cast<int>((bits >> 8) & 0xFF);
  const int blue = static_cast<int>((bits >> 16) & 0xFF);
  const int brightness = red + green + blue;
  const int raw_level = brightness * Darkest_Level / White_Brightness;
  int level = negative ? raw_level : Darkest_Level - raw_level;
  level -= correction;
  if (level < 0) return 0;
  if (level > Darkest_Level) return Darkest_Level;
  return level;
}

char16_t Pixel_To_Char(int32_t colour, bool negative, int16_t correction, Random_Source& random) {
  const Text_View level = Char_Table()[static_cast<size_t>(Density_Level(colour, negative, correction))];
  const float draw = random.Next();
  // The 1-based index floor(n * r + 1). A draw is k / 2^24, exact in single
  // precision; n * r + 1 is exact in double, so every build picks the same
  // character. (In single precision the sum could round up to the next index.)
  // The sum is at least 1, so truncation is the floor, without a call of the
  // maths library for every character.
  // (Signed conversions: one instruction each way, where unsigned ones take several.)
  const auto count = static_cast<int64_t>(level.size());
  const auto index = static_cast<int64_t>(static_cast<double>(count) * static_cast<double>(draw) + 1.0);
  return level[static_cast<size_t>(index - 1)];
}

}  // namespace glyphora
