// The sRGB curve and Rec. 709's weights of the channels.
#include "fine/light.h"

#include <algorithm>
#include <cmath>

namespace glyphora::fine {

namespace {

// Rec. 709 weights of red, green and blue in linear light.
constexpr float Red_Weight = 0.2126f;
constexpr float Green_Weight = 0.7152f;
constexpr float Blue_Weight = 0.0722f;

Light_Tables Make_Light_Tables() {
  Light_Tables tables{};
  for (size_t i = 0; i < 256; ++i) {
    const float linear = From_Srgb(static_cast<float>(i) / 255.0f);
    tables.red[i] = Red_Weight * linear;
    tables.green[i] = Green_Weight * linear;
    tables.blue[i] = Blue_Weight * linear;
  }
  return tables;
}

}  // namespace

float From_Srgb(float encoded) {
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float To_Srgb(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

const Light_Tables& Srgb_Light_Tables() {
  static const Light_Tables tables = Make_Light_Tables();
  return tables;
}

float Linear_Luminance(int32_t colour) { return Light_Of(Srgb_Light_Tables(), static_cast<uint32_t>(colour)); }

}  // namespace glyphora::fine
