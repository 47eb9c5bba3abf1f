// Small picture files made inside the tests: BMP byte by byte (so that every
// header field can be set, or broken, on purpose), GIF, JPEG, PNG and WebP
// through the libraries' own writers.
#pragma once

#include <gif_lib.h>

#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "pictures/picture.h"

namespace glyphora::pictures::testing {

using Bytes = std::vector<uint8_t>;

struct Bmp_Layout {
  int32_t width = 0;
  int32_t height = 0;      // negative: top-down
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t header_size = 40;  // 12 for the OS/2 header
  std::vector<uint32_t> masks = {};  // written after a 40-byte header, inside larger ones
  std::vector<int32_t> palette = {};  // 0x00BBGGRR each
  uint32_t colours_used = 0;
  // The stored value of pixel (x, y), y counted from the top: a palette index,
  // a 16- or 32-bit word, or for 24 bits a colour 0x00BBGGRR.
  std::function<uint32_t(int x, int y)> pixel = {};
  // When not empty, the pixel data as stored, in place of what `pixel` makes
  // (run-length codes, say).
  Bytes data = {};
};
Bytes Make_Bmp(const Bmp_Layout& layout);
// The run-length codes (BI_RLE8 for 8 bits, BI_RLE4 for 4) of a picture of
// palette indexes, bottom row first: runs, stretches written out, and moves
// over the pixels whose index is negative, which the file leaves black.
Bytes Run_Length_Codes(int width, int height, unsigned bits, const std::function<int(int x, int y)>& index);

struct Gif_Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indexes;           // row by row, in display order
  std::vector<GifColorType> local_colours;  // empty: the global table
  int transparent_index = -1;
  bool interlaced = false;
  int left = 0;  // the frame's place on the logical screen
  int top = 0;
  int disposal = 0;  // how the frame is done away with before the next
  int delay_centiseconds = 0;
};
// `loop_count` 0 or more writes a NETSCAPE2.0 loop block with that count.
Bytes Make_Gif(int screen_width, int screen_height, const std::vector<GifColorType>& global_colours,
               const std::vector<Gif_Frame>& frames, int loop_count = -1);

// A JPEG of the picture with full colour resolution (no chroma subsampling).
Bytes Make_Jpeg(const Picture& picture, bool grey = false, bool progressive = false);
// A JPEG with the encoder's choices that change how it is decoded.
struct Jpeg_Options {
  bool grey = false;
  bool progressive = false;
  int h_sampling = 1;  // of the luminance; the colour channels keep 1 x 1
  int v_sampling = 1;
  int restart_rows = 0;  // a restart marker every so many rows of blocks
  bool arithmetic = false;
  bool optimized_tables = false;  // Huffman tables made for this picture, as many encoders do
  int quality = 95;
};
Bytes Make_Jpeg(const Picture& picture, const Jpeg_Options& options);
// A progressive grey JPEG with the given scans, each {Ss, Se, Ah, Al}: the
// first and last coefficient and the bit positions before and after it.
Bytes Make_Grey_Jpeg_With_Scans(int width, int height, const std::vector<std::array<int, 4>>& scans);
// A JPEG from libjpeg's encoder, its defaults (quality 95, no subsampling)
// changed by `adjust` (sampling, scans, restart interval, ...) before it starts;
// `fill_row` writes each row's `components` samples a pixel.
Bytes Make_Jpeg_With(int width, int height, int components, J_COLOR_SPACE space,
                     const std::function<void(jpeg_compress_struct&)>& adjust,
                     const std::function<void(int y, JSAMPLE* row)>& fill_row);
// A JPEG decoded whole by libjpeg at 1/denominator of its size (1, 2, 4 or 8),
// into colours as the reader makes them (CMYK too); an empty picture when
// libjpeg refuses it.
Picture Decode_Jpeg_With_Libjpeg(const Bytes& bytes, int denominator);
// A CMYK JPEG with an Adobe marker, inks stored inverted as Adobe's programs do.
Bytes Make_Cmyk_Jpeg(int width, int height, const std::function<std::array<uint8_t, 4>(int, int)>& inks);

// An APP1 segment's payload holding an Exif block in the layout cameras
// write: the TIFF header, then a first directory of three entries, a maker's
// name, the orientation (tag 0x0112, one SHORT) and a resolution, and their
// values. `big_endian` writes it "MM", else "II".
Bytes Exif_Payload(int orientation, bool big_endian = false);
// Where Exif_Payload puts the orientation's value, and the end of its entry.
inline constexpr size_t Exif_Orientation_Value_At = 36;
inline constexpr size_t Exif_Orientation_Entry_End = 40;
// The JPEG with an APP1 segment holding `payload` right after its start
// marker, where cameras write their Exif block.
Bytes With_App1(const Bytes& jpeg, const Bytes& payload);
// The stored picture as it is shown in an orientation (1 to 8), in the words
// Exif uses: where the stored first row and first column are to be shown.
Picture Shown_Upright(const Picture& stored, int orientation);

// An RGBA PNG: rgba holds 4 bytes a pixel.
Bytes Make_Png(int width, int height, const std::vector<uint8_t>& rgba);
// A PNG of any kind, written through libpng's writer as it is stored.
struct Png_Layout {
  int width = 0;
  int height = 0;
  int colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int depth = 8;        // bits a sample: 1, 2, 4, 8 or 16 as the colour type allows
  bool interlaced = false;
  // Sample `channel` of pixel (x, y), below 2^depth (a palette index for 3).
  std::function<uint32_t(int x, int y, int channel)> sample = {};
  std::vector<std::array<uint8_t, 3>> palette = {};
  // tRNS: the palette's opacities, or the one transparent grey or RGB value.
  std::vector<uint8_t> palette_alpha = {};
  std::vector<uint16_t> transparent = {};
  double gamma = 0;  // gAMA when above 0
};
Bytes Make_Png(const Png_Layout& layout);

// A still WebP of RGBA pixels (4 bytes a pixel), lossless (every pixel kept,
// under transparent ones too) or lossy at `quality`, alpha kept exact.
Bytes Make_Webp(int width, int height, const std::vector<uint8_t>& rgba, bool lossless = true, float quality = 90);
// One frame of an animated WebP: its RGBA pixels, its place on the canvas
// (even offsets, as the format stores them), how long it shows, and how it
// meets the canvas: laid over it by its alpha or put in place of it, and the
// canvas under it cleared to transparent after it, or kept.
struct Webp_Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  int left = 0;
  int top = 0;
  int duration_ms = 100;
  bool blend = true;
  bool dispose = false;
  bool lossless = true;
};
Bytes Make_Animated_Webp(int canvas_width, int canvas_height, const std::vector<Webp_Frame>& frames,
                         int loop_count = 0);

Bytes Read_File(const std::string& path);
void Write_File(const std::string& path, const Bytes& bytes);

}  // namespace glyphora::pictures::testing
