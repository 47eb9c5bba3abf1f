// The sRGB curve, its inverse, and a colour's linear light by Rec. 709.
#include "fine/light.h"

#include <gtest/gtest.h>

namespace glyphora::fine {
namespace {

constexpr int32_t Grey(int v) { return v | (v << 8) | (v << 16); }

TEST(Light, SrgbAndLinear) {
  EXPECT_FLOAT_EQ(Linear_Luminance(Grey(255)), 1.0f);
  EXPECT_FLOAT_EQ(Linear_Luminance(Grey(0)), 0.0f);
  EXPECT_NEAR(Linear_Luminance(Grey(128)), 0.2159f, 1e-4);  // mid-grey is about a fifth of white's light
  EXPECT_NEAR(Linear_Luminance(0x0000FF), 0.2126f, 1e-4);   // pure red
  for (const float v : {0.0f, 0.02f, 0.3f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(To_Srgb(From_Srgb(v)), v, 1e-5);
}

TEST(Light, EachChannelAddsItsShareAndAGreyIsItsOwnLinearLight) {
  const struct {
    int32_t colour;
    float weight;  // of the channel lit, Rec. 709
  } channels[] = {{0x0000FF, 0.2126f}, {0x00FF00, 0.7152f}, {0xFF0000, 0.0722f}};
  for (const auto& c : channels) EXPECT_NEAR(Linear_Luminance(c.colour), c.weight, 1e-6) << std::hex << c.colour;
  float previous = -1.0f;
  for (int v = 0; v < 256; ++v) {
    const float light = Linear_Luminance(Grey(v));
    EXPECT_NEAR(light, From_Srgb(static_cast<float>(v) / 255.0f), 1e-6) << v;
    EXPECT_GT(light, previous) << v;
    previous = light;
  }
  // Out of range, linear light is held to 0..1 before it is encoded.
  EXPECT_EQ(To_Srgb(-0.5f), 0.0f);
  EXPECT_EQ(To_Srgb(1.5f), To_Srgb(1.0f));
}

}  // namespace
}  // namespace glyphora::fine
