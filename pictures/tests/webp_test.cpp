// The WebP reader and the frames of an animation: lossless pictures pixel for
// pixel, lossy ones as libwebp itself decodes them, alpha laid over white as
// the PNG reader lays it, an animation's first frame as it is shown, every
// frame with its duration composed by its blending and disposal; files cut
// short, broken or claiming a huge picture refused, from the header where
// the header tells.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/picture_writers.h"
#include "pictures/webp_frames.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;
using testing::Make_Animated_Webp;
using testing::Make_Webp;
using testing::Webp_Frame;
using Rgba = std::vector<uint8_t>;

// A pattern with every channel changing from pixel to pixel, opaque or with
// alpha taking every kind of value: none, full and partial.
Rgba Pattern(int width, int height, bool alpha) {
  Rgba rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int a = !alpha ? 255 : (x + y) % 4 == 0 ? 0 : (x + y) % 4 == 1 ? 255 : (x * 37 + y * 11) % 256;
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 23 + y), static_cast<uint8_t>(255 - x * 7 - y * 13),
                               static_cast<uint8_t>((x * y * 5) % 256), static_cast<uint8_t>(a)});
    }
  }
  return rgba;
}

// Smooth shades, which lossy coding keeps close.
Rgba Smooth(int width, int height) {
  Rgba rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(40 + x * 8), static_cast<uint8_t>(200 - y * 9),
                               static_cast<uint8_t>(90 + x * 3 + y * 3), static_cast<uint8_t>(120 + x * 5)});
    }
  }
  return rgba;
}

Rgba Filled(int width, int height, std::initializer_list<uint8_t> pixel) {
  Rgba rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), pixel);
  return rgba;
}

// The colour of an RGBA pixel over white, by the rounding the readers share.
int32_t Over_White(const uint8_t* p) {
  auto over = [&](unsigned c) { return (c * p[3] + 255 * (255 - p[3]) + 127) / 255; };
  return Rgb(over(p[0]), over(p[1]), over(p[2]));
}

::testing::AssertionResult Pixels_Are(const Decode_Result& result, int width, int height, const uint8_t* rgba,
                                      int tolerance = 0) {
  if (!result.Ok()) return ::testing::AssertionFailure() << "refused: " << result.error;
  const Picture& picture = result.picture;
  if (picture.width != width || picture.height != height) {
    return ::testing::AssertionFailure() << "size " << picture.width << "x" << picture.height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto got = static_cast<uint32_t>(picture.At(x, y));
      const auto expected = static_cast<uint32_t>(Over_White(rgba + (static_cast<size_t>(y) * width + x) * 4));
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << expected;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// libwebp's own decoding of a still WebP, as RGBA.
Rgba Libwebp_Decoding(const Bytes& bytes) {
  int width = 0, height = 0;
  uint8_t* decoded = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  Rgba rgba(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  WebPFree(decoded);
  return rgba;
}

TEST(Decode_Webp, StillPictures) {
  const Rgba opaque = Pattern(13, 9, false), alpha = Pattern(13, 9, true);
  const Bytes lossy = Make_Webp(13, 9, opaque, false), lossy_alpha = Make_Webp(13, 9, alpha, false);
  const Rgba smooth = Smooth(13, 9);
  Rgba smooth_opaque = smooth;
  for (size_t i = 3; i < smooth_opaque.size(); i += 4) smooth_opaque[i] = 255;
  const struct Case {
    const char* name;
    Bytes bytes;
    Rgba expected;  // laid over white
    int tolerance;
  } cases[] = {
      {"lossless", Make_Webp(13, 9, opaque), opaque, 0},
      {"lossless with alpha", Make_Webp(13, 9, alpha), alpha, 0},
      {"lossy, as libwebp decodes it", lossy, Libwebp_Decoding(lossy), 0},
      {"lossy with alpha, as libwebp decodes it", lossy_alpha, Libwebp_Decoding(lossy_alpha), 0},
      // Lossy coding of smooth shades at quality 90 strays this far, not further.
      {"lossy, near the pixels given", Make_Webp(13, 9, smooth_opaque, false), smooth_opaque, 12},
      {"lossy with alpha, near the pixels given", Make_Webp(13, 9, smooth, false), smooth, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Pixels_Are(Decode_Webp(c.bytes), 13, 9, c.expected.data(), c.tolerance));
    EXPECT_TRUE(Pixels_Are(Decode_Picture(c.bytes), 13, 9, c.expected.data(), c.tolerance));
  }
}

TEST(Decode_Webp, AlphaIsLaidOverWhiteAsPngDoes) {
  const Rgba alpha = Pattern(16, 16, true);
  const Decode_Result webp = Decode_Webp(Make_Webp(16, 16, alpha));
  const Decode_Result png = Decode_Png(testing::Make_Png(16, 16, alpha));
  ASSERT_TRUE(webp.Ok() && png.Ok()) << webp.error << png.error;
  EXPECT_EQ(webp.picture.pixels, png.picture.pixels);
  // Red 200, green 100, blue 0 at half opacity (128): 227, 177, 127 over white.
  EXPECT_EQ(Decode_Webp(Make_Webp(1, 1, {200, 100, 0, 128})).picture.At(0, 0), Rgb(227, 177, 127));
}

TEST(Decode_Webp, AnimationGivesItsFirstFrameAsShown) {
  // The first frame covers the middle of the canvas only: around it the canvas
  // is transparent, so white; the second frame, all black, never shows.
  const Rgba first = Pattern(4, 2, true);
  const Bytes bytes = Make_Animated_Webp(8, 6, {{4, 2, first, 2, 2}, {8, 6, Filled(8, 6, {0, 0, 0, 255}), 0, 0}});
  Rgba expected = Filled(8, 6, {0, 0, 0, 0});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::copy_n(first.begin() + (y * 4 + x) * 4, 4, expected.begin() + ((y + 2) * 8 + x + 2) * 4);
    }
  }
  EXPECT_TRUE(Pixels_Are(Decode_Picture(bytes), 8, 6, expected.data()));
}

TEST(Decode_Webp, FromAStream) {
  const Rgba opaque = Pattern(40, 30, false);
  const Bytes bytes = Make_Webp(40, 30, opaque);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  Byte_Input input = Byte_Input::From_Stream(stream);
  const Open_Result opened = Open_Picture(input);
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_TRUE(Pixels_Are(Read_Whole_Picture(*opened.source), 40, 30, opaque.data()));
}

// A copy of `bytes` with the RIFF header's length of the rest made `size` - 8.
Bytes With_Riff_Size(Bytes bytes, size_t size) {
  bytes.resize(size);
  const auto rest = static_cast<uint32_t>(size - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(rest >> (8 * i));
  return bytes;
}

// The offset of a chunk's four-letter name in a WebP file.
size_t Chunk_At(const Bytes& bytes, const char* name) {
  for (size_t at = 12; at + 8 <= bytes.size();) {
    if (std::equal(name, name + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    const size_t length = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | size_t{bytes[at + 7]} << 24;
    at += 8 + length + (length & 1);
  }
  ADD_FAILURE() << "no " << name << " chunk";
  return 0;
}

// A lossless picture whose header claims width x height (each at most 16384).
Bytes Lossless_Claiming(int width, int height) {
  Bytes bytes = Make_Webp(3, 2, Pattern(3, 2, false));
  const size_t header = Chunk_At(bytes, "VP8L") + 8;  // the signature byte, then 14 bits each less one
  const uint32_t alpha_and_version = (bytes[header + 4] >> 4) & 0x0F;
  const uint32_t bits =
      static_cast<uint32_t>(width - 1) | static_cast<uint32_t>(height - 1) << 14 | alpha_and_version << 28;
  for (int i = 0; i < 4; ++i) bytes[header + 1 + i] = static_cast<uint8_t>(bits >> (8 * i));
  return bytes;
}

// An animation whose canvas (VP8X: 24 bits each, less one) claims width x height.
Bytes Animation_Claiming(int width, int height) {
  Bytes bytes = Make_Animated_Webp(4, 4, {{2, 2, Pattern(2, 2, false), 0, 0}});
  const size_t fields = Chunk_At(bytes, "VP8X") + 8 + 4;
  for (int i = 0; i < 3; ++i) {
    bytes[fields + i] = static_cast<uint8_t>((width - 1) >> (8 * i));
    bytes[fields + 3 + i] = static_cast<uint8_t>((height - 1) >> (8 * i));
  }
  return bytes;
}

// An animation of two frames, the first in the middle of the canvas with alpha.
Bytes Two_Frame_Animation() {
  return Make_Animated_Webp(8, 6, {{4, 2, Pattern(4, 2, true), 2, 2}, {8, 6, Pattern(8, 6, false), 0, 0}});
}

TEST(Decode_Webp, BadFilesAreRefused) {
  const Bytes still = Make_Webp(31, 17, Pattern(31, 17, true));
  const Bytes animation = Two_Frame_Animation();
  Bytes bad_signature = still;
  bad_signature[Chunk_At(still, "VP8L") + 8] ^= 0xFF;
  Bytes unknown_chunk = still;
  std::copy_n("VP9Z", 4, unknown_chunk.begin() + static_cast<std::ptrdiff_t>(Chunk_At(still, "VP8L")));
  Bytes frame_beyond_canvas = animation;
  frame_beyond_canvas[Chunk_At(animation, "ANMF") + 8] = 100;  // x offset / 2

  const struct Case {
    const char* name;
    Bytes bytes;
    std::string error;
  } cases[] = {
      {"RIFF, WEBP and no more", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}, "WebP: cannot be decoded"},
      {"a RIFF length shorter than the header", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'},
       "WebP: cannot be decoded"},
      {"a RIFF length ending inside a chunk's header",
       Bytes{'R', 'I', 'F', 'F', 7, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'}, "WebP: cannot be decoded"},
      {"a chunk cut short, the RIFF length told so", With_Riff_Size(still, still.size() - 9),
       "WebP: the file is cut short"},
      {"a frame cut short, the RIFF length told so", With_Riff_Size(animation, animation.size() - 9),
       "WebP: the file is cut short"},
      {"the lossless signature broken", bad_signature, "WebP: cannot be decoded"},
      {"no picture chunk", unknown_chunk, "WebP: cannot be decoded"},
      {"a frame outside the canvas", frame_beyond_canvas, "WebP: cannot be decoded"},
      {"a huge still picture", Lossless_Claiming(16384, 16384), "the picture is too large (16384x16384 pixels)"},
      {"a huge canvas", Animation_Claiming(1 << 20, 1 << 11), "the picture is too large (1048576x2048 pixels)"},
      {"a wave file", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
       "not a BMP, GIF, JPEG, PNG or WebP picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode_Picture(c.bytes).error, c.error);
  }
  // The size is told from the header: nothing is decoded, no pixel memory taken.
  for (const Bytes& huge : {Lossless_Claiming(16384, 16384), Animation_Claiming(1 << 20, 1 << 11)}) {
    Byte_Input input = Byte_Input::From_Memory(huge);
    EXPECT_NE(Open_Webp(input).error.find("too large"), std::string::npos);
  }
}

TEST(Decode_Webp, FilesCutShortAnywhereAreRefused) {
  const Bytes still = Make_Webp(31, 17, Pattern(31, 17, true));
  const Bytes lossy = Make_Webp(31, 17, Pattern(31, 17, true), false);
  const Bytes animation = Two_Frame_Animation();
  for (const Bytes* bytes : {&still, &lossy, &animation}) {
    ASSERT_TRUE(Decode_Picture(*bytes).Ok());
    for (size_t kept = 12; kept < bytes->size(); ++kept) {
      SCOPED_TRACE(kept);
      const Bytes cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(kept));
      EXPECT_EQ(Decode_Picture(cut).error, "WebP: the file is cut short");
    }
  }
}

// Canvas pixels of the frames test: opaque red, and the rest.
const std::initializer_list<uint8_t> Red = {255, 0, 0, 255}, Clear = {0, 0, 0, 0};

TEST(Webp_Frames, ComposesEachFrameByItsBlendingAndDisposal) {
  const std::vector<Webp_Frame> frames = {
      // A red canvas.
      {4, 4, Filled(4, 4, Red), 0, 0, 100},
      // Half-transparent blue laid over the red at the lower right, cleared
      // to transparent once it has shown.
      {2, 2, Filled(2, 2, {0, 0, 255, 128}), 2, 2, 250, true, true},
      // Opaque green at the upper left, put in place.
      {2, 2, Filled(2, 2, {0, 255, 0, 255}), 0, 0, 70, false},
      // Transparent put in place at the upper right: the red goes.
      {2, 2, Filled(2, 2, Clear), 2, 0, 40, false},
  };
  const Bytes bytes = Make_Animated_Webp(4, 4, frames, 3);
  Byte_Input input = Byte_Input::From_Memory(bytes);
  std::string error;
  const std::unique_ptr<Webp_Frames> decoded = Webp_Frames::Open(input, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->Canvas_Width(), 4);
  EXPECT_EQ(decoded->Canvas_Height(), 4);
  EXPECT_EQ(decoded->Frame_Count(), 4);
  EXPECT_EQ(decoded->Loop_Count(), 3);

  // What each frame shows, by quarter of the canvas: upper left, upper right,
  // lower left, lower right.
  using Quarters = std::array<std::vector<uint8_t>, 4>;
  const std::vector<uint8_t> red = Red, clear = Clear, green = {0, 255, 0, 255};
  const std::vector<uint8_t> blue_over_red = {127, 0, 128, 255};  // within 1
  const Quarters expected[] = {
      {red, red, red, red},
      {red, red, red, blue_over_red},
      {green, red, red, clear},
      {green, clear, red, clear},
  };
  const int durations[] = {100, 250, 70, 40};
  for (int round = 0; round < 2; ++round) {
    for (size_t f = 0; f < 4; ++f) {
      SCOPED_TRACE("round " + std::to_string(round) + ", frame " + std::to_string(f));
      const uint8_t* rgba = nullptr;
      int duration_ms = -1;
      ASSERT_TRUE(decoded->Next(rgba, duration_ms, error)) << error;
      EXPECT_EQ(duration_ms, durations[f]);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          const std::vector<uint8_t>& want = expected[f][static_cast<size_t>((y / 2) * 2 + x / 2)];
          for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(rgba[(y * 4 + x) * 4 + c], want[static_cast<size_t>(c)], 1) << "pixel " << x << ", " << y;
          }
        }
      }
    }
    const uint8_t* rgba = nullptr;
    int duration_ms = 0;
    EXPECT_FALSE(decoded->Next(rgba, duration_ms, error));
    EXPECT_EQ(error, "");
    decoded->Rewind();
  }
}

TEST(Webp_Frames, StillPictureIsOneFrame) {
  const Rgba alpha = Pattern(5, 3, true);
  const Bytes bytes = Make_Webp(5, 3, alpha);
  Byte_Input input = Byte_Input::From_Memory(bytes);
  std::string error;
  const std::unique_ptr<Webp_Frames> decoded = Webp_Frames::Open(input, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->Frame_Count(), 1);
  const uint8_t* rgba = nullptr;
  int duration_ms = -1;
  ASSERT_TRUE(decoded->Next(rgba, duration_ms, error)) << error;
  EXPECT_EQ(duration_ms, 0);
  // Straight alpha: the colour under partial alpha is kept as it was given
  // (under no alpha at all libwebp may give any colour).
  for (size_t i = 0; i < alpha.size(); i += 4) {
    EXPECT_EQ(rgba[i + 3], alpha[i + 3]);
    if (alpha[i + 3] != 0) {
      EXPECT_TRUE(std::equal(rgba + i, rgba + i + 3, alpha.begin() + static_cast<std::ptrdiff_t>(i))) << i / 4;
    }
  }
  EXPECT_FALSE(decoded->Next(rgba, duration_ms, error));
}

TEST(Webp_Frames, RefusesWhatIsNotAWebpItCanRead) {
  const Bytes animation = Two_Frame_Animation();
  const struct Case {
    const char* name;
    Bytes bytes;
    std::string error;
  } cases[] = {
      {"cut short", Bytes(animation.begin(), animation.end() - 5), "WebP: the file is cut short"},
      {"a huge canvas", Animation_Claiming(1 << 13, 1 << 14), "the picture is too large (8192x16384 pixels)"},
      {"a PNG", testing::Make_Png(1, 1, {0, 0, 0, 255}), "not a WebP file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Byte_Input input = Byte_Input::From_Memory(c.bytes);
    std::string error;
    EXPECT_FALSE(Webp_Frames::Open(input, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace glyphora::pictures
