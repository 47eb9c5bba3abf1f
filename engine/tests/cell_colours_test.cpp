// The colour of each character: the source pixels its tone comes from, the
// settings applied to it as to the tone, and the characters unchanged by it.
#include "engine/cell_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/tests/recording_sink.h"
#include "engine/text_art.h"
#include "fine/light.h"
#include "pictures/tests/picture_writers.h"
#include "testing/support/collecting_channel.h"

namespace glyphora::engine {
namespace {

using pictures::testing::Bmp_Layout;
using pictures::testing::Bytes;
using pictures::testing::Make_Bmp;

using glyphora::testing::Recording_Sink;

using Pixel_Of = std::function<int32_t(int x, int y)>;

int32_t Colour(int red, int green, int blue) { return red | green << 8 | blue << 16; }

Bytes Bmp_Of(int width, int height, const Pixel_Of& pixel) {
  return Make_Bmp({.width = width,
                   .height = height,
                   .pixel = [&](int x, int y) { return static_cast<uint32_t>(pixel(x, y)); }});
}

Art_Settings Settings(int width, bool colour, bool fine) {
  Art_Settings settings;
  settings.width = width;
  settings.colour = colour;
  settings.fine_palette = fine ? &Builtin_Fine_Palette() : nullptr;
  return settings;
}

Recording_Sink Written(const Bytes& bytes, const Art_Settings& settings) {
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(bytes);
  const Read_Result read = Text_Art::Read(input, settings);
  Recording_Sink sink;
  EXPECT_TRUE(read.art) << read.error;
  if (read.art) {
    EXPECT_TRUE(read.art->Write(sink));
  }
  return sink;
}

// sRGB byte of the mean of bytes in linear light.
int Linear_Mean(std::initializer_list<int> bytes) {
  float sum = 0;
  for (int b : bytes) sum += fine::From_Srgb(static_cast<float>(b) / 255.0f);
  return static_cast<int>(std::lround(fine::To_Srgb(sum / static_cast<float>(bytes.size())) * 255.0f));
}

TEST(Shown_Colour, InvertsAndCorrectsAsTheToneIs) {
  struct Case {
    const char* name;
    int correction;
    bool negative;
    Rgb shown;
  };
  const int32_t colour = Colour(200, 100, 50);
  const Case cases[] = {
      {"as stored", 0, false, {200, 100, 50}},
      {"negative", 0, true, {55, 155, 205}},
      // A step is 255 / 40 of the scale: +30 adds 191.25.
      {"lightest", 30, false, {255, 255, 241}},
      {"darkest", -30, false, {9, 0, 0}},
      {"one step", 1, false, {206, 106, 56}},
      {"negative and darker", -8, true, {4, 104, 154}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown_Colour(colour, c.correction, c.negative), c.shown);
  }
  EXPECT_EQ(Shown_Colour(-1, 0, false), (Rgb{255, 255, 255})) << "outside the picture is white";
}

TEST(Cell_Colours, TheCharactersAreTheSameWithAndWithoutColour) {
  for (const bool fine : {false, true}) {
    SCOPED_TRACE(fine ? "fine" : "default");
    Art_Settings plain = Settings(40, false, fine), coloured = Settings(40, true, fine);
    plain.correction = coloured.correction = 7;
    plain.negative = coloured.negative = true;
    const Bytes sample(Builtin_Picture().begin(), Builtin_Picture().end());
    const Recording_Sink with = Written(sample, coloured), without = Written(sample, plain);
    EXPECT_EQ(with.lines, without.lines);
    pictures::Byte_Input input = pictures::Byte_Input::From_Memory(sample);
    testing::Collecting_Channel channel;
    ASSERT_TRUE(Text_Art::Read(input, coloured).art->Write(channel));
    EXPECT_EQ(with.lines, channel.lines);
    ASSERT_EQ(with.colours.size(), with.lines.size() - 1);
    for (size_t row = 0; row < with.colours.size(); ++row) EXPECT_EQ(with.colours[row].size(), 40u);
    for (const auto& row : without.colours) EXPECT_TRUE(row.empty());
  }
}

TEST(Cell_Colours, FollowTheSourceCells) {
  // 40 x 40 pictures at 20 characters: 20 rows, each cell 2 x 2 source pixels.
  struct Case {
    const char* name;
    Pixel_Of pixel;
    bool fine;
    int correction;
    bool negative;
    std::function<Rgb(int column, int row)> expected;
    // How far a channel may be from the expected one: a mean worked out
    // here, in another order of additions, may round the other way.
    int tolerance = 0;
  };
  const Pixel_Of flat = [](int, int) { return Colour(200, 100, 50); };
  const Pixel_Of halves = [](int x, int) { return x < 20 ? Colour(255, 0, 0) : Colour(0, 0, 255); };
  // One black pixel in each 2 x 2 block: a quarter of the light gone, which is
  // 225 on the sRGB scale (an sRGB mean would say 191).
  const Pixel_Of specks = [](int x, int y) { return x % 2 == 0 && y % 2 == 0 ? 0 : Colour(255, 255, 255); };
  // Red rising by 6 a column: a fine cell is the mean of two columns.
  const Pixel_Of ramp = [](int x, int) { return Colour(6 * x, 0, 255 - 6 * x); };
  const Case cases[] = {
      {"flat", flat, false, 0, false, [](int, int) { return Rgb{200, 100, 50}; }},
      {"flat fine", flat, true, 0, false, [](int, int) { return Rgb{200, 100, 50}; }},
      {"flat negative", flat, false, 0, true, [](int, int) { return Rgb{55, 155, 205}; }},
      {"flat fine negative", flat, true, 0, true, [](int, int) { return Rgb{55, 155, 205}; }},
      {"flat lightest", flat, false, 30, false, [](int, int) { return Rgb{255, 255, 241}; }},
      {"flat fine darkest", flat, true, -30, false, [](int, int) { return Rgb{9, 0, 0}; }},
      {"two colours fine", halves, true, 0, false,
       [](int column, int) { return column < 10 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; }},
      {"specks fine", specks, true, 0, false, [](int, int) { return Rgb{225, 225, 225}; }},
      {"ramp fine", ramp, true, 0, false,
       [](int column, int) {
         const int left = 12 * column, right = left + 6;
         return Rgb{static_cast<uint8_t>(Linear_Mean({left, right})), 0,
                    static_cast<uint8_t>(Linear_Mean({255 - left, 255 - right}))};
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Art_Settings settings = Settings(20, true, c.fine);
    settings.correction = c.correction;
    settings.negative = c.negative;
    const Recording_Sink sink = Written(Bmp_Of(40, 40, c.pixel), settings);
    ASSERT_EQ(sink.colours.size(), 20u);
    for (int row = 0; row < 20; ++row) {
      ASSERT_EQ(sink.colours[static_cast<size_t>(row)].size(), 20u);
      for (int column = 0; column < 20; ++column) {
        const Rgb got = sink.colours[static_cast<size_t>(row)][static_cast<size_t>(column)];
        const Rgb wanted = c.expected(column, row);
        ASSERT_LE(std::abs(got.red - wanted.red), c.tolerance) << "column " << column << " row " << row;
        ASSERT_LE(std::abs(got.green - wanted.green), c.tolerance) << "column " << column << " row " << row;
        ASSERT_LE(std::abs(got.blue - wanted.blue), c.tolerance) << "column " << column << " row " << row;
      }
    }
  }
}

TEST(Cell_Colours, DefaultModeTakesThePixelTheToneComesFrom) {
  // Each source column its own red: a character's colour is one of the
  // picture's own, and they run left to right as the picture does.
  const Recording_Sink sink = Written(Bmp_Of(256, 64, [](int x, int) { return Colour(x, 0, 0); }), Settings(20, true, false));
  ASSERT_FALSE(sink.colours.empty());
  for (const auto& row : sink.colours) {
    ASSERT_EQ(row.size(), 20u);
    for (size_t x = 0; x < row.size(); ++x) {
      EXPECT_EQ(row[x].green, 0);
      if (x > 0) {
        EXPECT_GT(row[x].red, row[x - 1].red);
      }
    }
    EXPECT_EQ(row, sink.colours.front());
  }
  // Never the last column: the stretch leaves it out, as the window's does.
  EXPECT_LT(sink.colours.front().back().red, 255);
}

TEST(Cell_Colours, FineModeReadsEveryStoredForm) {
  // The same flat picture stored as bytes (24-bit BMP), palette indexes
  // (8-bit BMP) and colours (PNG).
  const Rgb wanted{30, 140, 220};
  const int32_t colour = Colour(wanted.red, wanted.green, wanted.blue);
  const Bytes bgr = Bmp_Of(40, 40, [&](int, int) { return colour; });
  const Bytes indexed = Make_Bmp({.width = 40,
                                  .height = 40,
                                  .bits = 8,
                                  .palette = std::vector<int32_t>(256, colour),
                                  .pixel = [](int x, int) { return static_cast<uint32_t>(x % 256); }});
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 40 * 40; ++i) rgba.insert(rgba.end(), {wanted.red, wanted.green, wanted.blue, 255});
  const Bytes png = pictures::testing::Make_Png(40, 40, rgba);
  for (const Bytes* bytes : {&bgr, &indexed, &png}) {
    const Recording_Sink sink = Written(*bytes, Settings(20, true, true));
    ASSERT_EQ(sink.colours.size(), 20u);
    for (const auto& row : sink.colours) {
      for (const Rgb& cell : row) ASSERT_EQ(cell, wanted);
    }
  }
}

}  // namespace
}  // namespace glyphora::engine
