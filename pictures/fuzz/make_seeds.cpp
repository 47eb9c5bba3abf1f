// make_seeds FOLDER TEXT_ART_FOLDER EXIF_FOLDER: writes the fuzzing targets'
// first inputs, small valid pictures of each format and layout the readers
// know, into FOLDER/bmp, gif, jpeg, jpeg_dc, png and webp
// (pictures/fuzz/seeds), and each again into TEXT_ART_FOLDER for the whole
// path's target (cli/fuzz/seeds/text_art); and the Exif blocks of the
// orientation's target into EXIF_FOLDER (pictures/fuzz/exif_seeds), each named
// for the orientation it gives. Run again only to change them; the files are
// kept in the tree.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/tests/picture_writers.h"

namespace {

using namespace glyphora::pictures;
using namespace glyphora::pictures::testing;

// Rgb keeps the low eight bits of each channel, so red starts again from x = 9 (270 becomes 14)
// and green from y = 7 (280 becomes 24). Colour(2, 1) is 0x005A283C: red 60, green 40, blue 90.
uint32_t Colour(int x, int y) { return static_cast<uint32_t>(Rgb(static_cast<unsigned>(x * 30), static_cast<unsigned>(y * 40), 90)); }

Picture Gradient(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.Set(x, y, static_cast<int32_t>(Colour(x, y)));
  }
  return picture;
}

// Indexes go in row by row from the top and stay within 0 to 3, so the colour table needs at least
// four entries. Each row starts two further on: 0 1 2 3, then 2 3 0 1.
Gif_Frame Frame(int width, int height) {
  Gif_Frame frame{width, height, {}, {}, -1, false};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indexes.push_back(static_cast<uint8_t>((x + 2 * y) % 4));
  }
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_seeds FOLDER TEXT_ART_FOLDER EXIF_FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string text_art_folder = argv[2];
  const std::string exif_folder = argv[3];
  // The whole-path target takes each picture too, after a first byte that
  // chooses the width and the encoding (cli/fuzz/whole_path.h).
  uint8_t choice = 0;
  auto write = [&](const std::string& name, const Bytes& bytes) {
    Write_File(folder + "/" + name, bytes);
    Bytes with_choice = {choice};
    with_choice.insert(with_choice.end(), bytes.begin(), bytes.end());
    Write_File(text_art_folder + "/" + name.substr(name.find('/') + 1), with_choice);
    choice = static_cast<uint8_t>(choice + 97);
  };

  const std::vector<int32_t> four = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
  auto index = [](int x, int y) { return static_cast<uint32_t>((x + 2 * y) % 4); };
  write("bmp/24bit.bmp", Make_Bmp({.width = 7, .height = 5, .bits = 24, .pixel = Colour}));
  write("bmp/24bit-top-down.bmp", Make_Bmp({.width = 7, .height = -5, .bits = 24, .pixel = Colour}));
  write("bmp/1bit.bmp", Make_Bmp({.width = 9, .height = 3, .bits = 1, .palette = {0, 0xFFFFFF}, .pixel = [](int x, int y) { return static_cast<uint32_t>((x + y) % 2); }}));
  write("bmp/4bit.bmp", Make_Bmp({.width = 5, .height = 3, .bits = 4, .palette = four, .pixel = index}));
  write("bmp/8bit-os2.bmp", Make_Bmp({.width = 5, .height = 3, .bits = 8, .header_size = 12, .palette = four, .pixel = index}));
  write("bmp/16bit-565.bmp", Make_Bmp({.width = 5, .height = 3, .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
                                       .pixel = [](int x, int y) { return static_cast<uint32_t>(x * 0x0841 + y * 0x1000); }}));
  write("bmp/32bit-v5.bmp", Make_Bmp({.width = 4, .height = 3, .bits = 32, .compression = 3, .header_size = 124,
                                      .masks = {0xFF0000, 0xFF00, 0xFF}, .pixel = Colour}));

  std::vector<GifColorType> colours;
  for (int32_t c : four) {
    const auto u = static_cast<uint32_t>(c);
    colours.push_back({static_cast<GifByteType>(u & 0xFF), static_cast<GifByteType>((u >> 8) & 0xFF),
                       static_cast<GifByteType>((u >> 16) & 0xFF)});
  }
  write("gif/plain.gif", Make_Gif(6, 5, colours, {Frame(6, 5)}));
  Gif_Frame interlaced = Frame(6, 11);
  interlaced.interlaced = true;
  write("gif/interlaced.gif", Make_Gif(6, 11, colours, {interlaced}));
  Gif_Frame transparent = Frame(6, 5);
  transparent.transparent_index = 2;
  transparent.local_colours = colours;
  write("gif/transparent-local-colours.gif", Make_Gif(6, 5, colours, {transparent, Frame(6, 5)}));
  Gif_Frame placed = Frame(4, 3);
  placed.left = 3;
  placed.top = 2;
  write("gif/frame-inside-screen.gif", Make_Gif(9, 7, colours, {placed}));

  write("jpeg/colour.jpg", Make_Jpeg(Gradient(16, 8)));
  write("jpeg/grey.jpg", Make_Jpeg(Gradient(8, 8), true));
  write("jpeg/progressive.jpg", Make_Jpeg(Gradient(16, 16), false, true));
  write("jpeg/cmyk.jpg", Make_Cmyk_Jpeg(8, 8, [](int x, int y) {
          return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 0, 40};
        }));

  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint32_t c = Colour(x, y);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                               static_cast<uint8_t>(x * 60)});
    }
  }
  write("png/rgba.png", Make_Png(5, 4, rgba));

  // Run-length codes of every kind: runs, stretches written out, moves over
  // pixels left black.
  auto rle_index = [](int x, int y) { return x == 2 && y == 1 ? -1 : (y == 2 ? x / 3 : (x * 3 + y) % 4); };
  write("bmp/rle8.bmp", Make_Bmp({.width = 7, .height = 4, .bits = 8, .compression = 1, .palette = four,
                                  .colours_used = 4, .data = Run_Length_Codes(7, 4, 8, rle_index)}));
  write("bmp/rle4.bmp", Make_Bmp({.width = 7, .height = 4, .bits = 4, .compression = 2, .palette = four,
                                  .colours_used = 4, .data = Run_Length_Codes(7, 4, 4, rle_index)}));

  // Progressive files for the DC reader: restart intervals, refinement scans,
  // DC scans of one channel, subsampled colour, grey and CMYK.
  const auto progressive = [](int width, int height, int components, J_COLOR_SPACE space, int h, int restart,
                              const std::vector<jpeg_scan_info>& script) {
    return Make_Jpeg_With(width, height, components, space, [&](jpeg_compress_struct& info) {
      info.comp_info[0].h_samp_factor = h;
      info.comp_info[0].v_samp_factor = h;
      info.restart_interval = static_cast<unsigned>(restart);
      jpeg_simple_progression(&info);
      if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
      }
    }, [=](int y, JSAMPLE* row) {
      for (int x = 0; x < width * components; ++x) row[x] = static_cast<JSAMPLE>(x * 9 + y * 17);
    });
  };
  const std::vector<jpeg_scan_info> refining = {{1, {0}, 0, 0, 0, 2}, {1, {1}, 0, 0, 0, 1}, {1, {2}, 0, 0, 0, 1},
                                                {1, {0}, 1, 63, 0, 0}, {1, {0}, 0, 0, 2, 1},
                                                {3, {0, 1, 2}, 0, 0, 1, 0}};
  write("jpeg_dc/restarts-420.jpg", progressive(40, 24, 3, JCS_RGB, 2, 2, {}));
  write("jpeg_dc/refinements.jpg", progressive(24, 17, 3, JCS_RGB, 1, 1, refining));
  write("jpeg_dc/grey-restarts.jpg", progressive(19, 23, 1, JCS_GRAYSCALE, 1, 3, {}));
  write("jpeg_dc/cmyk-progressive.jpg", progressive(16, 16, 4, JCS_CMYK, 1, 0, {}));
  // A phone's photograph, stored sideways.
  write("jpeg/exif-turned-right.jpg", With_App1(Make_Jpeg(Gradient(16, 8)), Exif_Payload(6)));
  const auto write_exif = [&](const std::string& name, const Bytes& payload) {
    Write_File(exif_folder + "/" + name, payload);
  };
  write_exif("orientation-6-little-endian.exif", Exif_Payload(6));
  write_exif("orientation-8-big-endian.exif", Exif_Payload(8, true));
  Bytes absurd = Exif_Payload(3, true);
  absurd[Exif_Orientation_Value_At + 1] = 9;
  write_exif("orientation-1-value-9.exif", absurd);
  Bytes cut = Exif_Payload(5);
  cut.resize(Exif_Orientation_Entry_End - 1);
  write_exif("orientation-1-cut-short.exif", cut);
  // WebP: lossy, lossless, with alpha, and an animation of three frames that
  // blend, replace and clear what is under them.
  auto webp_rgba = [](int width, int height, bool alpha) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t c = Colour(x, y);
        pixels.insert(pixels.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c >> 16),
                                     static_cast<uint8_t>(alpha ? (x * 50 + y * 20) % 256 : 255)});
      }
    }
    return pixels;
  };
  write("webp/lossy.webp", Make_Webp(16, 8, webp_rgba(16, 8, false), false));
  write("webp/lossless.webp", Make_Webp(7, 5, webp_rgba(7, 5, false)));
  write("webp/lossless-alpha.webp", Make_Webp(7, 5, webp_rgba(7, 5, true)));
  write("webp/lossy-alpha.webp", Make_Webp(8, 8, webp_rgba(8, 8, true), false));
  write("webp/animated.webp",
        Make_Animated_Webp(8, 6, {{8, 6, webp_rgba(8, 6, false), 0, 0, 80},
                                  {4, 2, webp_rgba(4, 2, true), 2, 2, 120, true, true},
                                  {4, 4, webp_rgba(4, 4, true), 4, 2, 60, false, false, false}}, 2));
  // PNG kinds the row reader treats apart: interlaced (9 x 9 leaves no pass
  // empty, 3 x 5 some), 16-bit samples with and without gamma, palettes
  // with opacities, grey of two bits.
  auto sample = [](int top) {
    return [top](int x, int y, int channel) { return static_cast<uint32_t>((x * 37 + y * 11 + channel * 5) % (top + 1)); };
  };
  write("png/interlaced.png", Make_Png(Png_Layout{.width = 9, .height = 9, .colour_type = 6, .depth = 8,
                                                  .interlaced = true, .sample = sample(255)}));
  write("png/16bit-interlaced.png", Make_Png(Png_Layout{.width = 3, .height = 5, .colour_type = 6, .depth = 16,
                                                        .interlaced = true, .sample = sample(65535)}));
  write("png/16bit-grey-gamma.png", Make_Png(Png_Layout{.width = 5, .height = 4, .colour_type = 0, .depth = 16,
                                                        .sample = sample(65535), .gamma = 1.0}));
  write("png/palette-trns-interlaced.png",
        Make_Png(Png_Layout{.width = 9, .height = 9, .colour_type = 3, .depth = 4, .interlaced = true,
                            .sample = sample(5),
                            .palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}, {200, 100, 0}, {1, 2, 3}},
                            .palette_alpha = {0, 128, 255}}));
  write("png/grey-2bit-trns.png", Make_Png(Png_Layout{.width = 7, .height = 3, .colour_type = 0, .depth = 2,
                                                      .sample = sample(3), .transparent = {2}}));
  // Last, so that the seeds before keep their first bytes.
  // Every disposal, a frame reaching past the screen, delays and a loop block.
  std::vector<Gif_Frame> animated;
  for (int disposal = 0; disposal < 4; ++disposal) {
    Gif_Frame frame = Frame(5, 4);
    frame.left = disposal * 2;
    frame.top = disposal;
    frame.disposal = disposal;
    frame.delay_centiseconds = disposal * 3;
    frame.transparent_index = disposal == 1 ? 1 : -1;
    animated.push_back(frame);
  }
  write("gif/animated-disposals.gif", Make_Gif(9, 6, colours, animated, 0));
  return 0;
}
