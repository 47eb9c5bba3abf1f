// The scene in every layout the readers know, as files made by the picture
// writers.
#include "pictures/tests/scene_pictures.h"

#include <array>

namespace glyphora::pictures::testing {

namespace {

// Smooth shades with fine detail, no two neighbours alike: a pixel taken from
// the wrong row or column shows.
int32_t Scene(int x, int y) {
  // The hash is unsigned, so the products wrap instead of overflowing. Its low 5 bits disturb red,
  // the next 5 green, and bits 10 to 17 make up the whole of blue. The XOR touches only the low
  // five bits of each shade, so red and green stay within 31 of their slopes. Pixel (1, 0) has
  // slopes of 0 and h = 0x466F45D, which gives Rgb(29, 2, 189).
  const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  return Rgb(static_cast<unsigned>(x * 255 / 400) ^ (h & 0x1F), static_cast<unsigned>(y * 255 / 300) ^ ((h >> 5) & 0x1F),
             (h >> 10) & 0xFF);
}

// A pixel depends on its place alone, not on the size, so a 37 x 23 picture is the top left corner
// of a 301 x 217 one.
Picture Scene_Picture(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.Set(x, y, Scene(x, y));
  }
  return picture;
}

// A palette index from the scene for `bits` bits per pixel.
uint32_t Index_Of(int x, int y, unsigned bits) { return static_cast<uint32_t>(Scene(x, y)) % (1u << bits); }

// Holds 2^bits colours (2, 16 or 256), as many as Index_Of can name, so no index made from the
// scene points past the end.
std::vector<int32_t> Palette(unsigned bits) {
  std::vector<int32_t> palette;
  for (uint32_t i = 0; i < (1u << bits); ++i) palette.push_back(Rgb(i * 37, i * 91, 255 - i * 13));
  return palette;
}

Bytes Bmp(int width, int height, uint16_t bits, bool top_down, uint32_t header_size = 40,
          std::vector<uint32_t> masks = {}) {
  Bmp_Layout layout;
  layout.width = width;
  layout.height = top_down ? -height : height;
  layout.bits = bits;
  layout.header_size = header_size;
  if (!masks.empty()) {
    // Compression 3 (BI_BITFIELDS) tells a reader that the channels lie where the masks say.
    // Without masks it stays 0 and the format's own layout holds.
    layout.compression = 3;
    layout.masks = std::move(masks);
  }
  if (bits <= 8) layout.palette = Palette(bits);
  // The scene's number is stored as it is, not converted to the depth. A 16-bit word is its low
  // half, the red and green bytes, cut up anew by the masks or the default 5-5-5 layout. The
  // 32-bit layouts have red in the third byte, so there the scene's blue is read as red. Expected
  // pixels must therefore come from the file, not from Scene.
  layout.pixel = [bits](int x, int y) {
    if (bits <= 8) return Index_Of(x, y, bits);
    if (bits == 16) return static_cast<uint32_t>(Scene(x, y)) & 0xFFFFu;
    return static_cast<uint32_t>(Scene(x, y));
  };
  return Make_Bmp(layout);
}

// Run-length compressed: bands of runs, bands of pixels written out, and
// stretches passed over (left black).
Bytes Rle_Bmp(int width, int height, uint16_t bits) {
  Bmp_Layout layout{.width = width, .height = height, .bits = bits, .compression = bits == 8 ? 1u : 2u,
                             .palette = Palette(bits)};
  // The test for skipping comes first, so holes cut through both kinds of band: tiles of 16 x 8,
  // one in five along a row, starting with the top left one. Rows 10 to 19 of every 30 hold runs
  // of 7 equal pixels, with x = 35 to 41 giving index 5. The % 16 keeps those indexes valid at 4
  // bits as well as 8.
  layout.data = Run_Length_Codes(width, height, bits, [bits](int x, int y) {
    if ((x / 16 + y / 8) % 5 == 0) return -1;
    if ((y / 10) % 3 == 1) return (x / 7) % 16;
    return static_cast<int>(Index_Of(x, y, bits));
  });
  return Make_Bmp(layout);
}

Bytes Gif(int width, int height, bool interlaced, int screen_width, int screen_height, int left, int top,
          int transparent_index = -1) {
  // A full table of 256 colours, since the 8-bit indexes below can take any value.
  std::vector<GifColorType> colours;
  for (int i = 0; i < 256; ++i) {
    colours.push_back({static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i * 7)});
  }
  Gif_Frame frame;
  frame.width = width;
  frame.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indexes.push_back(static_cast<uint8_t>(Index_Of(x, y, 8)));
  }
  frame.interlaced = interlaced;
  frame.left = left;
  frame.top = top;
  frame.transparent_index = transparent_index;
  return Make_Gif(screen_width, screen_height, colours, {frame});
}

Bytes Jpeg(int width, int height, const Jpeg_Options& options) {
  return Make_Jpeg(Scene_Picture(width, height), options);
}

Bytes Png(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto c = static_cast<uint32_t>(Scene(x, y));
      // A colour is 0x00BBGGRR, so taking bytes from the low end gives red, green, blue. Alpha
      // climbs by 5 a column and wraps: 255 at (51, 0), then 4 at (52, 0).
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                               static_cast<uint8_t>((x * 5 + y) % 256)});
    }
  }
  return Make_Png(width, height, rgba);
}

// The scene with alpha varying across it (or opaque), as RGBA bytes.
std::vector<uint8_t> Scene_Rgba(int width, int height, bool alpha) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto c = static_cast<uint32_t>(Scene(x, y));
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                               static_cast<uint8_t>(alpha ? (x * 3 + y * 2) % 256 : 255)});
    }
  }
  return rgba;
}

// An animation whose first frame covers part of the canvas only, the rest of
// which shows white, and a second frame that must not show.
Bytes Animated_Webp() {
  // The frame ends at column 241 and row 167, inside the 301 x 217 canvas, so a margin is left on
  // all four sides. Its offsets are even, as WebP requires.
  Webp_Frame first{201, 117, Scene_Rgba(201, 117, true), 40, 50};
  // Covers the whole canvas in half-transparent grey, so a reader that went on to this frame would
  // disturb the margin as well as the first frame.
  Webp_Frame second{301, 217, std::vector<uint8_t>(301 * 217 * 4, 0x80), 0, 0};
  return Make_Animated_Webp(301, 217, {first, second});
}

// The scene as an RGBA PNG of 8 or 16 bits a sample, interlaced or not.
Bytes Png_Of_Kind(int width, int height, int depth, bool interlaced) {
  Png_Layout layout{.width = width, .height = height, .colour_type = 6, .depth = depth, .interlaced = interlaced};
  layout.sample = [depth](int x, int y, int channel) {
    // Channels 0 to 2 are the bytes of the colour from the low end, so channel 1 shifts by 8 to
    // reach green. Channel 3 is the same alpha slope as in Png.
    const uint32_t value = channel < 3 ? (static_cast<uint32_t>(Scene(x, y)) >> (8 * channel)) & 0xFF
                                       : static_cast<uint32_t>((x * 5 + y) % 256);
    return depth == 16 ? value * 257 + static_cast<uint32_t>(x % 7) : value;
  };
  return Make_Png(layout);
}

}  // namespace

// Builds every file anew on each call, from fixed formulas with nothing random. The odd width of
// 301 matters for BMP, whose rows are padded to 4 bytes: at 24 bits a row has 903 bytes and is
// stored in 904, and only 32 bits needs no padding. The cases named "enlarged" are 37 x 23.
std::vector<Picture_Case> Scene_Pictures() {
  std::vector<Picture_Case> cases;
  const std::vector<uint16_t> depths = {1, 4, 8, 16, 24, 32};
  for (int order_index = 0; order_index < 2; ++order_index) {
    const bool top_down = order_index == 1;
    const std::string order = top_down ? " top-down" : " bottom-up";
    for (const uint16_t bits : depths) {
      cases.push_back({"BMP " + std::to_string(bits) + " bits" + order, Bmp(301, 217, bits, top_down)});
    }
    // Green gets six bits here, unlike the 5-5-5 layout a 16-bit file has without masks.
    cases.push_back({"BMP 16 bits 5-6-5" + order, Bmp(301, 217, 16, top_down, 40, {0xF800, 0x07E0, 0x001F})});
    cases.push_back({"BMP 32 bits masks" + order, Bmp(301, 217, 32, top_down, 40, {0xFF0000, 0xFF00, 0xFF})});
  }
  // Bottom-up only: the 12-byte header has an unsigned 16-bit height, which cannot carry the minus
  // sign that marks top-down.
  cases.push_back({"BMP OS/2 header 8 bits", Bmp(301, 217, 8, false, 12)});
  cases.push_back({"BMP RLE8", Rle_Bmp(301, 217, 8)});
  cases.push_back({"BMP RLE4", Rle_Bmp(301, 217, 4)});
  cases.push_back({"BMP RLE8 enlarged", Rle_Bmp(37, 23, 8)});
  cases.push_back({"BMP 24 bits enlarged", Bmp(37, 23, 24, false)});
  cases.push_back({"BMP 24 bits one row", Bmp(300, 1, 24, false)});
  cases.push_back({"GIF plain", Gif(301, 217, false, 301, 217, 0, 0)});
  cases.push_back({"GIF interlaced", Gif(301, 217, true, 301, 217, 0, 0)});
  cases.push_back({"GIF interlaced enlarged", Gif(37, 23, true, 37, 23, 0, 0)});
  // Index 7 is transparent, so clear pixels are scattered inside the frame as well as the bare
  // screen around it.
  cases.push_back({"GIF frame smaller than its screen", Gif(201, 117, false, 301, 217, 40, 50, 7)});
  cases.push_back({"JPEG baseline 4:4:4", Jpeg(640, 480, {})});
  // With 2 x 2 sampling a coded unit is 16 x 16 pixels. 643 = 40 * 16 + 3 and 487 = 30 * 16 + 7,
  // so the last column and row of units are only partly used, while 640 x 480 at 4:4:4 fills its 8
  // x 8 blocks exactly.
  cases.push_back({"JPEG baseline 4:2:0", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2})});
  cases.push_back({"JPEG baseline 4:2:2", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 1})});
  cases.push_back({"JPEG 4:2:0 restart intervals", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2, .restart_rows = 1})});
  cases.push_back({"JPEG arithmetic 4:2:0", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2, .arithmetic = true})});
  cases.push_back({"JPEG progressive 4:2:0", Jpeg(643, 487, {.progressive = true, .h_sampling = 2, .v_sampling = 2})});
  cases.push_back({"JPEG greyscale", Jpeg(640, 480, {.grey = true})});
  cases.push_back({"JPEG enlarged 4:2:0", Jpeg(37, 23, {.h_sampling = 2, .v_sampling = 2})});
  // The scene's three bytes serve as the first three inks. The fourth is x + y cut to a byte, so
  // (200, 100) gives 300 - 256 = 44.
  cases.push_back({"JPEG CMYK", Make_Cmyk_Jpeg(301, 217, [](int x, int y) {
                     const auto c = static_cast<uint32_t>(Scene(x, y));
                     return std::array<uint8_t, 4>{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                                   static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(x + y)};
                   })});
  cases.push_back({"PNG", Png(301, 217)});
  cases.push_back({"WebP lossless", Make_Webp(301, 217, Scene_Rgba(301, 217, false))});
  cases.push_back({"WebP lossless with alpha", Make_Webp(301, 217, Scene_Rgba(301, 217, true))});
  cases.push_back({"WebP lossy", Make_Webp(301, 217, Scene_Rgba(301, 217, false), false)});
  cases.push_back({"WebP lossy with alpha", Make_Webp(301, 217, Scene_Rgba(301, 217, true), false)});
  cases.push_back({"WebP lossless enlarged", Make_Webp(37, 23, Scene_Rgba(37, 23, false))});
  cases.push_back({"WebP animated", Animated_Webp()});
  cases.push_back({"PNG interlaced", Png_Of_Kind(301, 217, 8, true)});
  cases.push_back({"PNG interlaced enlarged", Png_Of_Kind(37, 23, 8, true)});
  cases.push_back({"PNG 16 bits", Png_Of_Kind(301, 217, 16, false)});
  return cases;
}

}  // namespace glyphora::pictures::testing
