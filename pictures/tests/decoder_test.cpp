// The picture decoders: every BMP layout we read, broken and cut-short files of
// each format, GIF frames, transparency and interlacing, JPEG colours within
// the codec's tolerance, PNG opacity over white.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <zlib.h>

#include "pictures/picture_decode.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using testing::Bmp_Layout;
using testing::Bytes;
using testing::Gif_Frame;
using testing::Jpeg_Options;
using testing::Make_Bmp;

constexpr int32_t Red = Rgb(255, 0, 0), Green = Rgb(0, 255, 0), Blue = Rgb(0, 0, 255);
constexpr int32_t White = Rgb(255, 255, 255), Black = Rgb(0, 0, 0), Grey = Rgb(128, 128, 128);

std::string Hex(int32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour));
  return text;
}

// Every pixel of the picture against expected(x, y), naming the first mismatch.
::testing::AssertionResult Pixels_Are(const Picture& picture, int width, int height,
                                      const std::function<int32_t(int, int)>& expected) {
  if (picture.width != width || picture.height != height) {
    return ::testing::AssertionFailure() << "size " << picture.width << "x" << picture.height << ", expected "
                                         << width << "x" << height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (picture.At(x, y) != expected(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Hex(picture.At(x, y))
                                             << ", expected " << Hex(expected(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A pattern over n colours that differs between neighbours and between rows.
int Pattern(int x, int y, int n) { return (x + 2 * y) % n; }

TEST(Decode_Bmp, EveryLayout) {
  const std::vector<int32_t> six = {Red, Green, Blue, White, Black, Grey};
  // 5-bit channels widen by repeating their bits: 16 (10000) => 10000100 = 132.
  const std::vector<int32_t> six_555 = {Red, Green, Blue, White, Black, Rgb(132, 132, 132)};
  const std::vector<int32_t> six_565 = {Red, Green, Blue, White, Black, Rgb(132, 130, 132)};
  const std::vector<uint32_t> words_555 = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210};
  const std::vector<uint32_t> words_565 = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  auto colour_word = [&](int k) {  // 32-bit BI_RGB: B, G, R, then a byte to ignore
    const auto c = static_cast<uint32_t>(six[static_cast<size_t>(k)]);
    return 0xAB000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  };
  const struct Case {
    const char* name;
    Bmp_Layout layout;
    int colours;
    std::vector<int32_t> expected;
  } cases[] = {
      {"1 bit", {.bits = 1, .palette = {Black, White}}, 2, {Black, White}},
      {"4 bits", {.bits = 4, .palette = six}, 6, six},
      {"8 bits", {.bits = 8, .palette = six}, 6, six},
      {"8 bits, short table", {.bits = 8, .palette = six, .colours_used = 6}, 6, six},
      {"16 bits 5-5-5", {.bits = 16}, 6, six_555},
      {"16 bits 5-6-5 masks", {.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}, 6, six_565},
      {"24 bits", {.bits = 24}, 6, six},
      {"24 bits top-down", {.bits = 24}, 6, six},
      {"32 bits", {.bits = 32}, 6, six},
      {"32 bits RGBX masks", {.bits = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}}, 6, six},
      {"32 bits V5 header", {.bits = 32, .compression = 3, .header_size = 124, .masks = {0xFF0000, 0xFF00, 0xFF}},
       6, six},
      {"OS/2 header 24 bits", {.bits = 24, .header_size = 12}, 6, six},
      {"OS/2 header 8 bits", {.bits = 8, .header_size = 12, .palette = six}, 6, six},
      {"OS/2 2.x header 24 bits", {.bits = 24, .header_size = 64}, 6, six},
      {"OS/2 2.x header 8 bits", {.bits = 8, .header_size = 64, .palette = six}, 6, six},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    c.layout.width = 11;  // rows of odd byte lengths: padding in every layout
    c.layout.height = std::string(c.name).find("top-down") != std::string::npos ? -3 : 3;
    const std::string name = c.name;
    c.layout.pixel = [&, name](int x, int y) -> uint32_t {
      const int k = Pattern(x, y, c.colours);
      if (c.layout.bits <= 8) return static_cast<uint32_t>(k);
      if (c.layout.bits == 16) return (c.layout.compression == 3 ? words_565 : words_555)[static_cast<size_t>(k)];
      if (c.layout.bits == 24) return static_cast<uint32_t>(six[static_cast<size_t>(k)]);
      if (c.layout.compression == 0) return colour_word(k);
      // Masked 32 bits: place each channel where the masks say.
      const auto colour = static_cast<uint32_t>(six[static_cast<size_t>(k)]);
      const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
      return c.layout.masks[0] == 0xFF ? (r | g << 8 | b << 16) : (r << 16 | g << 8 | b);
    };
    const Decode_Result result = Decode_Bmp(Make_Bmp(c.layout));
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(Pixels_Are(result.picture, 11, 3, [&](int x, int y) {
      return c.expected[static_cast<size_t>(Pattern(x, y, c.colours))];
    }));
  }
}

TEST(Decode_Bmp, IndexPastTheColourTableIsBlack) {
  Bmp_Layout layout{.width = 2, .height = 1, .bits = 8, .palette = {White, Red}, .colours_used = 2};
  layout.pixel = [](int x, int) { return x == 0 ? 1u : 200u; };
  const Decode_Result result = Decode_Bmp(Make_Bmp(layout));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.picture.At(0, 0), Red);
  EXPECT_EQ(result.picture.At(1, 0), Black);
}

Bytes Good_Bmp() {
  Bmp_Layout layout{.width = 10, .height = 3, .bits = 24};
  layout.pixel = [](int x, int y) { return static_cast<uint32_t>(Rgb(static_cast<unsigned>(x * 20), static_cast<unsigned>(y * 50), 7)); };
  return Make_Bmp(layout);  // 54 bytes of headers, rows of 30 bytes padded to 32
}

void Set32(Bytes& bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Set16(Bytes& bytes, size_t at, uint32_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(Decode_Bmp, LastRowMayLackItsPadding) {
  Bytes bytes = Good_Bmp();
  bytes.resize(bytes.size() - 2);
  const Decode_Result result = Decode_Bmp(bytes);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.picture.At(9, 0), Rgb(180, 0, 7));  // the top row is stored last
}

TEST(Decode_Bmp, BrokenFilesAreRefusedWithAReason) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* reason;  // a part of the message
  } cases[] = {
      {"cut in the file header", [](Bytes& b) { b.resize(10); }, "header is cut short"},
      {"cut in the info header", [](Bytes& b) { b.resize(30); }, "header is cut short"},
      {"one pixel byte short", [](Bytes& b) { b.resize(b.size() - 3); }, "pixel data is cut short"},
      {"pixel offset past the end", [](Bytes& b) { Set32(b, 10, 0xFFFFFFF0); }, "pixel data is cut short"},
      {"RLE8 on 24 bits", [](Bytes& b) { Set32(b, 30, 1); }, "run-length compression in a BMP of 24 bits"},
      {"RLE4 on 24 bits", [](Bytes& b) { Set32(b, 30, 2); }, "run-length compression in a BMP of 24 bits"},
      {"embedded JPEG", [](Bytes& b) { Set32(b, 30, 4); }, "JPEG or PNG"},
      {"unknown compression", [](Bytes& b) { Set32(b, 30, 9); }, "unknown BMP compression 9"},
      {"masks on 24 bits", [](Bytes& b) { Set32(b, 30, 3); }, "colour masks"},
      {"7 bits per pixel", [](Bytes& b) { Set16(b, 28, 7); }, "colour depth of 7 bits"},
      {"no width", [](Bytes& b) { Set32(b, 18, 0); }, "no width"},
      {"negative width", [](Bytes& b) { Set32(b, 18, 0xFFFFFFF6); }, "no width"},
      {"no height", [](Bytes& b) { Set32(b, 22, 0); }, "no height"},
      {"huge width", [](Bytes& b) { Set32(b, 18, 0x7FFFFFFF); }, "too large"},
      {"most negative height", [](Bytes& b) { Set32(b, 22, 0x80000000); }, "too large"},
      {"huge but plausible size", [](Bytes& b) { Set32(b, 18, 9000); Set32(b, 22, 9000); }, "too large"},
      {"large size, small file", [](Bytes& b) { Set32(b, 18, 4000); Set32(b, 22, 4000); }, "cut short"},
      {"unknown header size", [](Bytes& b) { Set32(b, 14, 20); }, "unknown BMP header size 20"},
      {"header size past the end", [](Bytes& b) { Set32(b, 14, 124); b.resize(100); }, "header is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Good_Bmp();
    c.damage(bytes);
    const Decode_Result result = Decode_Bmp(bytes);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

// Each escape of the run-length codes, and the black they leave: the same
// pixels as the system's picture loader gives (checked under Wine).
TEST(Decode_Bmp, RunLengthCompressed) {
  std::vector<int32_t> palette;
  for (unsigned i = 0; i < 16; ++i) palette.push_back(Rgb(40 + i * 10, 200 - i * 10, 100 + i));
  const auto colour = [&](int i) { return i < 0 ? Black : palette[static_cast<size_t>(i)]; };
  const struct {
    const char* name;
    uint16_t bits;
    int width;
    Bytes codes;
    std::vector<std::vector<int>> expected;  // indexes, top row first; -1 black
  } cases[] = {
      {"RLE8",
       8,
       10,
       {12, 3, 0, 0,       // a run past the row's end: cut at it
        0, 3, 5, 6, 7, 0,  // three written out, padded to a pair of bytes
        0, 2, 3, 2,        // 3 right and 2 up: the rest of this row and the next stay black
        2, 9, 0, 0,        // from that column on, then the end of the row
        1, 4, 1, 5, 0, 0,  // two runs of one
        0, 1},             // the end of the picture: the top row stays black
       {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {4, 5, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, 9, 9, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {5, 6, 7, -1, -1, -1, -1, -1, -1, -1},
        {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}}},
      {"RLE4",
       4,
       9,
       {9, 0x12, 0, 0,              // a run of two indexes in turn
        0, 5, 0x34, 0x56, 0x70, 0,  // five written out in three bytes, padded
        0, 2, 2, 1,                 // 2 right and 1 up
        3, 0xAB, 0, 0,              // the third pixel falls past the row's end
        0, 3, 0xCD, 0xE0,           // three written out in two bytes: no padding
        0, 1},
       {{12, 13, 14, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, 10, 11},
        {3, 4, 5, 6, 7, -1, -1, -1, -1},
        {1, 2, 1, 2, 1, 2, 1, 2, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int height = static_cast<int>(c.expected.size());
    Bmp_Layout layout{.width = c.width, .height = height, .bits = c.bits, .compression = c.bits == 8 ? 1u : 2u,
                      .palette = palette, .colours_used = 16};
    layout.data = c.codes;
    const Decode_Result result = Decode_Bmp(Make_Bmp(layout));
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(Pixels_Are(result.picture, c.width, height, [&](int x, int y) {
      return colour(c.expected[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    }));

    // Cut inside the codes: refused. The last row's end of row is enough
    // without the end of the picture.
    Bytes cut = Make_Bmp(layout);
    cut.resize(cut.size() - 3);
    EXPECT_EQ(Decode_Bmp(cut).error, "the BMP pixel data is cut short");
  }

  // The tests' own encoder, which the streaming tests use, gives back what it was given.
  for (const uint16_t bits : {uint16_t{8}, uint16_t{4}}) {
    SCOPED_TRACE(bits);
    const auto index = [](int x, int y) {
      if (x >= 20 && x < 27 && y != 3) return -1;  // passed over
      if (x >= 30 && y == 1) return -1;             // left by the row's early end
      if (y % 2 == 0) return (x / 5) % 16;          // runs
      return (x * 7 + y) % 16;                      // written out
    };
    Bmp_Layout layout{.width = 33, .height = 5, .bits = bits, .compression = bits == 8 ? 1u : 2u, .palette = palette,
                      .colours_used = 16};
    layout.data = testing::Run_Length_Codes(33, 5, bits, index);
    const Decode_Result result = Decode_Bmp(Make_Bmp(layout));
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(Pixels_Are(result.picture, 33, 5, [&](int x, int y) { return colour(index(x, y)); }));
  }

  Bmp_Layout no_end{.width = 3, .height = 2, .bits = 8, .compression = 1, .palette = palette, .colours_used = 16};
  no_end.data = {3, 1, 0, 0, 3, 2, 0, 0};
  const Decode_Result whole = Decode_Bmp(Make_Bmp(no_end));
  ASSERT_TRUE(whole.Ok()) << whole.error;
  EXPECT_EQ(whole.picture.At(2, 0), palette[2]);

  Bmp_Layout top_down = no_end;
  top_down.height = -2;
  EXPECT_EQ(Decode_Bmp(Make_Bmp(top_down)).error, "a top-down BMP cannot be run-length compressed");
  Bmp_Layout wrong_depth = no_end;
  wrong_depth.compression = 2;
  EXPECT_EQ(Decode_Bmp(Make_Bmp(wrong_depth)).error, "run-length compression in a BMP of 8 bits per pixel");
}

TEST(Decode_Bmp, ColourTableCutShort) {
  Bmp_Layout layout{.width = 2, .height = 1, .bits = 8, .palette = {White, Red}};
  layout.pixel = [](int, int) { return 0u; };
  Bytes bytes = Make_Bmp(layout);
  Set32(bytes, 46, 0);  // "all 256 colours", but the file holds two
  bytes.resize(14 + 40 + 8);
  const Decode_Result result = Decode_Bmp(bytes);
  EXPECT_NE(result.error.find("colour table is cut short"), std::string::npos) << result.error;
}

std::vector<GifColorType> Gif_Colours(std::initializer_list<int32_t> colours) {
  std::vector<GifColorType> table;
  for (int32_t c : colours) {
    const auto u = static_cast<uint32_t>(c);
    table.push_back({static_cast<GifByteType>(u & 0xFF), static_cast<GifByteType>((u >> 8) & 0xFF),
                     static_cast<GifByteType>((u >> 16) & 0xFF)});
  }
  return table;
}

Gif_Frame Frame(int width, int height, const std::function<uint8_t(int, int)>& index) {
  Gif_Frame frame{width, height, {}, {}, -1, false};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indexes.push_back(index(x, y));
  }
  return frame;
}

TEST(Decode_Gif, Frames) {
  const auto global = Gif_Colours({Red, Green, Blue, White});
  auto pattern = [](int x, int y) { return static_cast<uint8_t>(Pattern(x, y, 4)); };
  const std::vector<int32_t> colours = {Red, Green, Blue, White};

  Gif_Frame interlaced = Frame(5, 11, pattern);
  interlaced.interlaced = true;
  Gif_Frame transparent = Frame(5, 11, pattern);
  transparent.transparent_index = 1;  // green
  Gif_Frame local = Frame(5, 11, pattern);
  local.local_colours = Gif_Colours({Black, Grey, Blue, Red});
  const Gif_Frame second = Frame(5, 11, [](int, int) { return uint8_t{2}; });

  const struct {
    const char* name;
    Bytes file;
    std::vector<int32_t> expected;
  } cases[] = {
      {"plain", testing::Make_Gif(5, 11, global, {Frame(5, 11, pattern)}), colours},
      {"interlaced", testing::Make_Gif(5, 11, global, {interlaced}), colours},
      {"transparent is white", testing::Make_Gif(5, 11, global, {transparent}), {Red, White, Blue, White}},
      {"local colour table", testing::Make_Gif(5, 11, global, {local}), {Black, Grey, Blue, Red}},
      {"first of two frames", testing::Make_Gif(5, 11, global, {Frame(5, 11, pattern), second}), colours},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decode_Result result = Decode_Gif(c.file);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(Pixels_Are(result.picture, 5, 11, [&](int x, int y) {
      return c.expected[static_cast<size_t>(Pattern(x, y, 4))];
    }));
  }
}

TEST(Decode_Gif, IndexesPastTheColourTableAreWhite) {
  // 4 x 1 pixels of indexes 0, 1, 2, 3 with a table of two colours (red,
  // green), written by hand: giflib's writer keeps indexes within the table.
  const Bytes file = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x01, 0x00, 0xF0, 0x00,
                      0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                      0x04, 0x00, 0x01, 0x00, 0x00, 0x02, 0x03, 0x44, 0xA8, 0x15, 0x00, 0x3B};
  const Decode_Result result = Decode_Gif(file);
  ASSERT_TRUE(result.Ok()) << result.error;
  const std::vector<int32_t> expected = {Red, Green, White, White};
  EXPECT_TRUE(Pixels_Are(result.picture, 4, 1, [&](int x, int) { return expected[static_cast<size_t>(x)]; }));
}

TEST(Decode_Gif, FirstFrameAloneWhateverItsPlaceOnTheScreen) {
  // The Windows program's loader shows such a frame alone, at its own size.
  const auto global = Gif_Colours({Red, Green, Blue, White});
  auto pattern = [](int x, int y) { return static_cast<uint8_t>(Pattern(x, y, 4)); };
  const std::vector<int32_t> colours = {Red, Green, Blue, White};
  Gif_Frame placed = Frame(4, 3, pattern);
  placed.left = 3;
  placed.top = 2;
  Gif_Frame placed_interlaced = Frame(5, 11, pattern);
  placed_interlaced.left = 20;
  placed_interlaced.top = 1;
  placed_interlaced.interlaced = true;
  const struct {
    const char* name;
    Bytes file;
    int width, height;
  } cases[] = {
      {"inside a larger screen", testing::Make_Gif(9, 7, global, {placed}), 4, 3},
      {"interlaced, past the screen's edge", testing::Make_Gif(8, 8, global, {placed_interlaced}), 5, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decode_Result result = Decode_Gif(c.file);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(Pixels_Are(result.picture, c.width, c.height, [&](int x, int y) {
      return colours[static_cast<size_t>(Pattern(x, y, 4))];
    }));
  }
}

TEST(Decode_Gif, BrokenFilesAreRefused) {
  const auto global = Gif_Colours({Red, Green, Blue, White});
  const Bytes good = testing::Make_Gif(40, 30, global, {Frame(40, 30, [](int x, int y) {
                                                           return static_cast<uint8_t>((x * 7 + y * 3) % 4);
                                                         })});
  const Bytes no_frame = testing::Make_Gif(4, 4, global, {});
  // giflib writes no frame without colours: drop the global table afterwards.
  Bytes no_colours = testing::Make_Gif(2, 2, Gif_Colours({Red, Blue}), {Frame(2, 2, [](int, int) { return uint8_t{0}; })});
  ASSERT_EQ(no_colours[10] & 0x87, 0x80) << "a global table of two colours";
  no_colours[10] = 0;
  no_colours.erase(no_colours.begin() + 13, no_colours.begin() + 19);
  const struct {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"cut in the pixels", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "GIF: "},
      {"cut in the header", Bytes(good.begin(), good.begin() + 8), "GIF: "},
      {"no frame", no_frame, "holds no picture"},
      {"no colour table", no_colours, "no colour table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decode_Result result = Decode_Gif(c.file);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

// Four 8 x 8 quadrants: red, green / blue, white.
Picture Quadrants() {
  Picture picture(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) picture.Set(x, y, y < 8 ? (x < 8 ? Red : Green) : (x < 8 ? Blue : White));
  }
  return picture;
}

::testing::AssertionResult Near(int32_t actual, int32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF;
    const int e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure() << Hex(actual) << " is not near " << Hex(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Decode_Jpeg, ColoursWithinTheCodecsTolerance) {
  const Decode_Result colour = Decode_Jpeg(testing::Make_Jpeg(Quadrants()));
  ASSERT_TRUE(colour.Ok()) << colour.error;
  ASSERT_EQ(colour.picture.width, 16);
  ASSERT_EQ(colour.picture.height, 16);
  EXPECT_TRUE(Near(colour.picture.At(3, 3), Red, 12));
  EXPECT_TRUE(Near(colour.picture.At(12, 3), Green, 12));
  EXPECT_TRUE(Near(colour.picture.At(3, 12), Blue, 12));
  EXPECT_TRUE(Near(colour.picture.At(12, 12), White, 12));

  Picture grey_ramp(16, 8);
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 8; ++y) grey_ramp.Set(x, y, x < 8 ? Rgb(40, 40, 40) : Rgb(200, 200, 200));
  }
  const Decode_Result grey = Decode_Jpeg(testing::Make_Jpeg(grey_ramp, true));
  ASSERT_TRUE(grey.Ok()) << grey.error;
  EXPECT_TRUE(Near(grey.picture.At(2, 4), Rgb(40, 40, 40), 6));
  EXPECT_TRUE(Near(grey.picture.At(13, 4), Rgb(200, 200, 200), 6));

  // Adobe CMYK: red is magenta and yellow ink, black is black ink.
  const Decode_Result cmyk = Decode_Jpeg(testing::Make_Cmyk_Jpeg(16, 8, [](int x, int) {
    return x < 8 ? std::array<uint8_t, 4>{0, 255, 255, 0} : std::array<uint8_t, 4>{0, 0, 0, 255};
  }));
  ASSERT_TRUE(cmyk.Ok()) << cmyk.error;
  EXPECT_TRUE(Near(cmyk.picture.At(2, 4), Red, 12));
  EXPECT_TRUE(Near(cmyk.picture.At(13, 4), Black, 12));
}

TEST(Decode_Jpeg, BrokenFilesAreRefused) {
  Picture big(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) big.Set(x, y, Rgb(static_cast<unsigned>(x * 4), static_cast<unsigned>(y * 4), 99));
  }
  const Bytes good = testing::Make_Jpeg(big);
  Bytes garbage = good;
  for (size_t i = 2; i < 40; ++i) garbage[i] = 0x55;
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"cut in the tables", Bytes(good.begin(), good.begin() + 100)},
      {"cut in the scan", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 6 / 10))},
      {"garbage after the signature", garbage},
      {"signature only", Bytes{0xFF, 0xD8, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decode_Result result = Decode_Jpeg(c.file);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("JPEG: ", 0), 0u) << result.error;
  }
}

// In a narrow picture of little detail a row of blocks is a byte or two, so
// the Huffman decoder reads up to the end marker while several rows are still
// to come: the file is whole all the same. The same file cut in its data and
// closed with an end marker is not.
TEST(Decode_Jpeg, NarrowTallPicturesAreWholeAndCutOnesAreNot) {
  const struct {
    const char* name;
    int width;
    int height;
    Jpeg_Options coding;
  } cases[] = {
      {"1 x 2000, standard tables", 1, 2000, {.quality = 75}},
      {"1 x 2600, standard tables", 1, 2600, {.quality = 92}},
      {"1 x 2800, tables made for it", 1, 2800, {.optimized_tables = true, .quality = 92}},
      {"8 x 3000, tables made for it", 8, 3000, {.optimized_tables = true, .quality = 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture ramp(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      const auto level = static_cast<unsigned>(y * 255 / (c.height - 1));
      for (int x = 0; x < c.width; ++x) ramp.Set(x, y, Rgb(level, level, level));
    }
    Jpeg_Options options = c.coding;
    options.grey = true;
    const Bytes whole = testing::Make_Jpeg(ramp, options);
    const Decode_Result result = Decode_Jpeg(whole);
    EXPECT_TRUE(result.Ok()) << result.error;
    if (!result.Ok()) continue;
    EXPECT_TRUE(Near(result.picture.At(0, 0), Rgb(0, 0, 0), 8));
    EXPECT_TRUE(Near(result.picture.At(c.width - 1, c.height - 1), Rgb(255, 255, 255), 8));

    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    cut.insert(cut.end(), {0xFF, 0xD9});
    EXPECT_EQ(Decode_Jpeg(cut).error, "JPEG: the file is cut short");
  }
}

// The arithmetic coder leaves out the zero bytes its data ends with, and an
// even area codes to nothing but those: such a file reaches its end marker
// rows of blocks before its last. It is whole; data that runs into another
// marker early is not (Regression.ArithmeticJpegWhoseDataEndsAtAMarkerIsCutShort).
TEST(Decode_Jpeg, ArithmeticCodedPicturesEndingInAnEvenAreaAreWhole) {
  const struct {
    const char* name;
    int width;
    int height;
    std::function<int32_t(int x, int y)> colour;
  } cases[] = {
      {"white page", 640, 480, [](int, int) { return White; }},
      {"black disc at the top of a white page", 640, 480,
       [](int x, int y) { return (x - 320) * (x - 320) + (y - 60) * (y - 60) < 50 * 50 ? Black : White; }},
      {"1 x 2500 ramp", 1, 2500, [](int, int y) {
         const auto level = static_cast<unsigned>(y * 255 / 2499);
         return Rgb(level, level, level);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) picture.Set(x, y, c.colour(x, y));
    }
    const Decode_Result result = Decode_Jpeg(testing::Make_Jpeg(picture, {.arithmetic = true, .quality = 75}));
    EXPECT_TRUE(result.Ok()) << result.error;
    if (!result.Ok()) continue;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.width / 2, 60}, std::pair{c.width - 1, c.height - 1}}) {
      EXPECT_TRUE(Near(result.picture.At(x, y), c.colour(x, y), 12)) << x << ", " << y;
    }
  }
}

// A progressive scan script for one grey channel: each coefficient band first
// sent at the lowest `levels` bits dropped, then refined a bit at a time.
std::vector<std::array<int, 4>> Scan_Script(int bands, int levels) {
  std::vector<std::array<int, 4>> scans;
  const int band = 63 / bands;
  for (int bit = levels; bit >= 0; --bit) {
    scans.push_back({0, 0, bit == levels ? 0 : bit + 1, bit});
    for (int first = 1; first <= 63; first += band) {
      scans.push_back({first, std::min(first + band - 1, 63), bit == levels ? 0 : bit + 1, bit});
    }
  }
  return scans;
}

TEST(Decode_Jpeg, ScansBeyondWhatAPictureNeedsAreRefused) {
  // Every scan passes over the whole picture again: a small file of many
  // scans with a large size in its header would take very long.
  const auto real = Scan_Script(9, 3);  // 40 scans
  const auto many = Scan_Script(63, 3);  // 256
  const auto too_many = Scan_Script(63, 4);  // 320
  ASSERT_EQ(real.size(), 40u);
  ASSERT_EQ(many.size(), 256u);
  ASSERT_EQ(too_many.size(), 320u);
  EXPECT_TRUE(Decode_Jpeg(testing::Make_Grey_Jpeg_With_Scans(24, 16, real)).Ok());
  EXPECT_TRUE(Decode_Jpeg(testing::Make_Grey_Jpeg_With_Scans(24, 16, many)).Ok());
  const Decode_Result result = Decode_Jpeg(testing::Make_Grey_Jpeg_With_Scans(24, 16, too_many));
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.error, "JPEG: the file has more scans than a picture needs");
}

TEST(Decode_Png, OpacityOverWhite) {
  const std::vector<uint8_t> rgba = {
      255, 0, 0, 255,   // opaque red
      0, 0, 0, 0,       // fully transparent black
      0, 0, 0, 128,     // half-transparent black
      10, 20, 30, 255,  // opaque
  };
  const Decode_Result result = Decode_Png(testing::Make_Png(2, 2, rgba));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.picture.At(0, 0), Red);
  EXPECT_EQ(result.picture.At(1, 0), White);
  EXPECT_EQ(result.picture.At(0, 1), Rgb(127, 127, 127));
  EXPECT_EQ(result.picture.At(1, 1), Rgb(10, 20, 30));

  const Bytes good = testing::Make_Png(2, 2, rgba);
  const Decode_Result cut = Decode_Png(Bytes(good.begin(), good.end() - 20));
  EXPECT_FALSE(cut.Ok());
  EXPECT_EQ(cut.error.rfind("PNG: ", 0), 0u) << cut.error;
}

void Set_Big_Endian_32(Bytes& bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The file with the size in its header changed (the header chunk's checksum of
// a PNG is made right again).
Bytes With_Size(Bytes file, uint32_t width, uint32_t height) {
  if (file[0] == 'B') {
    Set32(file, 18, width);
    Set32(file, 22, height);
  } else if (file[0] == 'G') {  // the screen and the first frame
    Set16(file, 6, width);
    Set16(file, 8, height);
    const size_t frame = 13 + 3 * (size_t{2} << (file[10] & 7));
    EXPECT_EQ(file[frame], 0x2C);
    Set16(file, frame + 5, width);
    Set16(file, frame + 7, height);
  } else if (file[0] == 0xFF) {  // the frame header: FF C0, length, precision, height, width
    size_t at = 2;
    while (!(file[at] == 0xFF && file[at + 1] == 0xC0)) at += 2 + (size_t{file[at + 2]} << 8 | file[at + 3]);
    file[at + 5] = static_cast<uint8_t>(height >> 8);
    file[at + 6] = static_cast<uint8_t>(height);
    file[at + 7] = static_cast<uint8_t>(width >> 8);
    file[at + 8] = static_cast<uint8_t>(width);
  } else {
    Set_Big_Endian_32(file, 16, width);
    Set_Big_Endian_32(file, 20, height);
    Set_Big_Endian_32(file, 29, static_cast<uint32_t>(crc32(0, file.data() + 12, 17)));
  }
  return file;
}

std::vector<std::pair<std::string, Bytes>> One_Of_Each_Format() {
  return {
      {"BMP", Good_Bmp()},
      {"GIF", testing::Make_Gif(4, 4, Gif_Colours({Red, Blue}), {Frame(4, 4, [](int, int) { return uint8_t{1}; })})},
      {"JPEG", testing::Make_Jpeg(Quadrants())},
      {"PNG", testing::Make_Png(2, 1, {0, 0, 255, 255, 255, 0, 0, 255})},
  };
}

TEST(Decode_Picture, SizesTooLargeToHoldAreRefusedFromTheHeader) {
  // Past the largest picture held, up to what each format's header can say
  // (GIF and JPEG sizes have 16 bits; libpng has limits of its own).
  const struct {
    uint32_t width, height;
    const char* formats;
  } sizes[] = {
      {65535, 65535, "BMP GIF PNG"},
      {65500, 65500, "JPEG"},  // libjpeg's own limit is 65500 a side
      {8193, 8192, "BMP GIF JPEG PNG"},
      {65500, 1025, "BMP GIF JPEG PNG"},
      {2000000, 40, "BMP PNG"},
      {0x7FFFFFFF, 0x7FFFFFFF, "BMP PNG"},
  };
  for (const auto& [format, good] : One_Of_Each_Format()) {
    for (const auto& size : sizes) {
      if (std::string(size.formats).find(format) == std::string::npos) continue;
      SCOPED_TRACE(format + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      const Decode_Result result = Decode_Picture(With_Size(good, size.width, size.height));
      EXPECT_EQ(result.error, "the picture is too large (" + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + " pixels)");
    }
  }
}

TEST(Decode_Picture, LargeSizeWithoutItsPixelsIsRefused) {
  // A size that could be held, in a file far too small for it.
  for (const auto& [format, good] : One_Of_Each_Format()) {
    SCOPED_TRACE(format);
    const Decode_Result result = Decode_Picture(With_Size(good, 8000, 8000));
    EXPECT_FALSE(result.Ok());
    const bool clear = result.error.find("cut short") != std::string::npos ||
                       result.error == "GIF: Image EOF detected before image complete";
    EXPECT_TRUE(clear) << result.error;
  }
}

TEST(Decode_Picture, ChoosesByTheFirstBytes) {
  Bmp_Layout layout{.width = 1, .height = 1, .bits = 24};
  layout.pixel = [](int, int) { return static_cast<uint32_t>(Blue); };
  const struct {
    const char* name;
    Bytes file;
    std::string error;  // empty: decodes
  } cases[] = {
      {"BMP", Make_Bmp(layout), ""},
      {"GIF", testing::Make_Gif(1, 1, Gif_Colours({Blue, Red}), {Frame(1, 1, [](int, int) { return uint8_t{0}; })}),
       ""},
      {"JPEG", testing::Make_Jpeg(Quadrants()), ""},
      {"PNG", testing::Make_Png(1, 1, {0, 0, 255, 255}), ""},
      {"empty", {}, "the file is empty"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a BMP, GIF, JPEG, PNG or WebP picture"},
      {"B alone", Bytes{'B'}, "not a BMP, GIF, JPEG, PNG or WebP picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decode_Result result = Decode_Picture(c.file);
    EXPECT_EQ(result.error, c.error);
    if (c.error.empty() && std::string(c.name) != "JPEG") {
      EXPECT_EQ(result.picture.At(0, 0), Blue);
    }
  }
}

}  // namespace
}  // namespace glyphora::pictures
