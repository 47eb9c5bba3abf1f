// The PNG writer alone: sizes it takes and refuses, rows of either kind read
// back as written, the order of calls it holds to, and an output that refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "png_art/png_writer.h"

namespace glyphora::png_art {
namespace {

struct Collected {
  std::string bytes;
  formats::Byte_Output Output() {
    return [this](std::string_view more) {
      bytes += more;
      return true;
    };
  }
  pictures::Decode_Result Decoded() const {
    return pictures::Decode_Png({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  }
};

TEST(Png_Writer, RgbAndGreyRowsReadBackAsWritten) {
  for (const Pixel_Kind kind : {Pixel_Kind::Rgb, Pixel_Kind::Grey}) {
    SCOPED_TRACE(kind == Pixel_Kind::Rgb ? "rgb" : "grey");
    constexpr uint32_t Width = 5, Height = 3;
    const auto channels = static_cast<uint32_t>(Bytes_A_Pixel(kind));
    const auto value = [](uint32_t x, uint32_t y, uint32_t c) { return static_cast<uint8_t>(x * 40 + y * 7 + c * 90); };
    Collected out;
    Png_Writer writer(out.Output());
    ASSERT_TRUE(writer.Start(Width, Height, kind));
    for (uint32_t y = 0; y < Height; ++y) {
      std::vector<uint8_t> row;
      for (uint32_t x = 0; x < Width; ++x) {
        for (uint32_t c = 0; c < channels; ++c) row.push_back(value(x, y, c));
      }
      ASSERT_TRUE(writer.Write_Row(row));
    }
    ASSERT_TRUE(writer.Finish());
    const pictures::Decode_Result read = out.Decoded();
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.picture.width, static_cast<int>(Width));
    ASSERT_EQ(read.picture.height, static_cast<int>(Height));
    // The colour type in the header: 0 grey, 2 RGB.
    EXPECT_EQ(static_cast<uint8_t>(out.bytes[25]), kind == Pixel_Kind::Grey ? 0 : 2);
    for (uint32_t y = 0; y < Height; ++y) {
      for (uint32_t x = 0; x < Width; ++x) {
        const uint8_t red = value(x, y, 0);
        const int32_t expected = kind == Pixel_Kind::Grey
                                     ? pictures::Rgb(red, red, red)
                                     : pictures::Rgb(red, value(x, y, 1), value(x, y, 2));
        EXPECT_EQ(read.picture.At(static_cast<int>(x), static_cast<int>(y)), expected) << x << "," << y;
      }
    }
  }
}

TEST(Png_Writer, SizesPngAllowsAndNoOthers) {
  const struct {
    uint32_t width, height;
    bool taken;
  } cases[] = {
      {1, 1, true},
      {0, 1, false},
      {1, 0, false},
      // Past libpng's own default limit of a million a side: a long art in
      // large cells is taller than that.
      {10240, 2096960, true},
      {0x7FFFFFFF, 1, true},
      {0x80000000u, 1, false},
      {1, 0x80000000u, false},
  };
  for (const auto& c : cases) {
    Collected out;
    Png_Writer writer(out.Output());
    EXPECT_EQ(writer.Start(c.width, c.height, Pixel_Kind::Grey), c.taken) << c.width << "x" << c.height;
  }
}

TEST(Png_Writer, HoldsToTheOrderOfItsCalls) {
  Collected out;
  Png_Writer writer(out.Output());
  const std::vector<uint8_t> row(4, 255);
  EXPECT_FALSE(writer.Write_Row(row));  // not started
  EXPECT_FALSE(writer.Finish());
  ASSERT_TRUE(writer.Start(4, 2, Pixel_Kind::Grey));
  EXPECT_FALSE(writer.Start(4, 2, Pixel_Kind::Grey));  // once only
  EXPECT_FALSE(writer.Write_Row(std::vector<uint8_t>(3, 255)));  // a row of the wrong width
  EXPECT_FALSE(writer.Write_Row(std::vector<uint8_t>(12, 255)));  // RGB's width in a grey picture
  ASSERT_TRUE(writer.Write_Row(row));
  EXPECT_FALSE(writer.Finish());  // a row is missing
  ASSERT_TRUE(writer.Write_Row(row));
  EXPECT_FALSE(writer.Write_Row(row));  // one too many
  EXPECT_EQ(writer.Rows_Written(), 2u);
  EXPECT_TRUE(writer.Finish());
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(out.Decoded().Ok());
}

TEST(Png_Writer, AnOutputThatRefusesStopsIt) {
  // The output takes the first `taken` writes, then refuses.
  for (const int taken : {0, 1, 3}) {
    int writes = 0;
    Png_Writer writer([&](std::string_view) { return writes++ < taken; });
    std::vector<uint8_t> noise(3000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    bool all_taken = writer.Start(1000, 400, Pixel_Kind::Rgb);
    for (int y = 0; y < 400 && all_taken; ++y) all_taken = writer.Write_Row(noise);
    all_taken = all_taken && writer.Finish();
    EXPECT_FALSE(all_taken) << taken;
    EXPECT_FALSE(writer.Finish()) << taken;
    EXPECT_FALSE(writer.Write_Row(noise)) << taken;
  }
}

}  // namespace
}  // namespace glyphora::png_art
