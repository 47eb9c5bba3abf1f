// Light as fine text art reckons it. Pictures store colours on the sRGB scale,
// where equal steps look equal; the eye and the page add light linearly, so
// areas are averaged in linear light and tones compared on the sRGB scale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace glyphora::fine {

// The light of an sRGB colour 0x00BBGGRR, 0 (black) to 1 (white), linear.
float Linear_Luminance(int32_t colour);
// Linear light to the sRGB scale 0..1, and back.
float To_Srgb(float linear);
float From_Srgb(float encoded);

// Each channel's byte to its share of a pixel's linear light, weight included,
// so that a pixel's light is three look-ups and two additions: what area
// sampling does for every pixel of a picture.
struct Light_Tables {
  std::array<float, 256> red;
  std::array<float, 256> green;
  std::array<float, 256> blue;
};
const Light_Tables& Srgb_Light_Tables();

// Linear_Luminance through `tables`.
inline float Light_Of(const Light_Tables& tables, uint32_t colour) {
  return tables.red[colour & 0xFF] + tables.green[(colour >> 8) & 0xFF] + tables.blue[(colour >> 16) & 0xFF];
}

}  // namespace glyphora::fine
