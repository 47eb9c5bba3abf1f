// The picture writers of the tests.
#include "pictures/tests/picture_writers.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace glyphora::pictures::testing {

namespace {

// Writes the low 16 bits of v, low byte first, as BMP stores numbers: 2835, which is 0x0B13,
// becomes 13 0B. Higher bits are dropped.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// Two Put16 calls, low half first, so 2835 becomes 13 0B 00 00.
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Asks layout.pixel for each pixel by its shown position and packs the answers into stored rows. A
// negative height means that the rows are stored from the top down.
Bytes Bmp_Pixels(const Bmp_Layout& layout) {
  const int rows = layout.height < 0 ? -layout.height : layout.height;
  // Rounded up to whole bytes, then to a multiple of four, as BMP rows must be. Five pixels of 4
  // bits are 20 bits, so 3 bytes and a stride of 4.
  const size_t row_bytes = (static_cast<size_t>(layout.width) * layout.bits + 7) / 8;
  const size_t stride = (row_bytes + 3) / 4 * 4;
  // The zeros matter: the 1 and 4 bit cases OR their pixels into the bytes, and the padding at a
  // row's end is never written.
  Bytes data(stride * static_cast<size_t>(rows), 0);
  for (int stored = 0; stored < rows; ++stored) {
    // With a positive height the bottom row comes first: of 3 rows, stored row 0 is y = 2.
    const int y = layout.height < 0 ? stored : rows - 1 - stored;
    uint8_t* row = data.data() + stride * static_cast<size_t>(stored);
    for (int x = 0; x < layout.width; ++x) {
      const uint32_t v = layout.pixel(x, y);
      const auto ux = static_cast<size_t>(x);
      switch (layout.bits) {
        // The leftmost pixel takes the highest bit: x = 0 is shifted by 7, and x = 9 goes to byte
        // 1, shifted by 6.
        case 1: row[ux / 8] = static_cast<uint8_t>(row[ux / 8] | ((v & 1u) << (7 - ux % 8))); break;
        // An even x takes the high half of its byte, an odd x the low half.
        case 4: row[ux / 2] = static_cast<uint8_t>(row[ux / 2] | ((v & 0xFu) << (ux % 2 == 0 ? 4 : 0))); break;
        case 8: row[ux] = static_cast<uint8_t>(v); break;
        case 16:
          row[2 * ux] = static_cast<uint8_t>(v);
          row[2 * ux + 1] = static_cast<uint8_t>(v >> 8);
          break;
        case 24:  // the colour 0x00BBGGRR stored as B, G, R
          row[3 * ux] = static_cast<uint8_t>(v >> 16);
          row[3 * ux + 1] = static_cast<uint8_t>(v >> 8);
          row[3 * ux + 2] = static_cast<uint8_t>(v);
          break;
        default:
          // Four bytes, low byte first, with no reordering of channels as at 24 bits. The value
          // must already have the layout that the file's masks describe.
          for (size_t b = 0; b < 4; ++b) row[4 * ux + b] = static_cast<uint8_t>(v >> (8 * b));
      }
    }
  }
  return data;
}

}  // namespace

// Builds the info header, masks and colour table first, since the file header in front of them has
// to state their size.
Bytes Make_Bmp(const Bmp_Layout& layout) {
  Bytes info;
  // The 12-byte header has 16-bit sizes and ends after the bit count, with no fields for
  // compression, colour count or masks.
  if (layout.header_size == 12) {
    Put32(info, 12);
    Put16(info, static_cast<uint32_t>(layout.width));
    Put16(info, static_cast<uint32_t>(layout.height));
    Put16(info, 1);
    Put16(info, layout.bits);
  } else {
    Put32(info, layout.header_size);
    Put32(info, static_cast<uint32_t>(layout.width));
    // A negative height is kept as two's complement: -2 becomes FE FF FF FF.
    Put32(info, static_cast<uint32_t>(layout.height));
    Put16(info, 1);
    Put16(info, layout.bits);
    Put32(info, layout.compression);
    Put32(info, 0);     // image size
    Put32(info, 2835);  // 72 dpi
    Put32(info, 2835);
    Put32(info, layout.colours_used);
    Put32(info, 0);
    // The fields above take 40 bytes, so masks start at byte 40: behind a header of 40, inside one
    // of 108. The loop below then fills a longer header with zeros up to its stated size.
    for (uint32_t m : layout.masks) Put32(info, m);  // after or inside the header
    while (info.size() < layout.header_size) info.push_back(0);
  }
  // Without a count in the header the table holds every possible index.
  std::vector<int32_t> palette = layout.palette;
  // At 4 bits a palette of 3 colours grows to 16 entries, the added ones black. An empty palette
  // stays empty, and with a count in the layout the palette is written as it is.
  if (layout.colours_used == 0 && layout.bits <= 8 && !palette.empty()) palette.resize(size_t{1} << layout.bits, 0);
  for (int32_t colour : palette) {
    const auto c = static_cast<uint32_t>(colour);
    info.push_back(static_cast<uint8_t>(c >> 16));  // B, G, R (, 0)
    info.push_back(static_cast<uint8_t>(c >> 8));
    info.push_back(static_cast<uint8_t>(c));
    // Entries are three bytes after the 12-byte header and four after the longer ones.
    if (layout.header_size != 12) info.push_back(0);
  }
  // Given data, such as the output of Run_Length_Codes, goes in unchanged, and layout.pixel is
  // then not asked.
  const Bytes pixels = layout.data.empty() ? Bmp_Pixels(layout) : layout.data;
  Bytes file;
  file.push_back('B');
  file.push_back('M');
  // 14 is the size of the file header: 2 + 4 + 4 + 4. A 2 by 2 picture of 24 bits with a 40-byte
  // header and no masks or palette has its pixels at 54 and is 54 + 2 * 8 = 70 bytes long.
  Put32(file, static_cast<uint32_t>(14 + info.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(14 + info.size()));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Encodes rows from the bottom up as BMP run-length codes. At each position it picks a skip, a run
// or a literal stretch, and then moves on by the pixels covered. A negative index stands for a
// pixel that no code writes.
Bytes Run_Length_Codes(int width, int height, unsigned bits, const std::function<int(int x, int y)>& index) {
  Bytes codes;
  const auto put = [&](std::initializer_list<int> bytes) {
    for (int b : bytes) codes.push_back(static_cast<uint8_t>(b));
  };
  // A run's byte: for 4 bits the index twice, so that every pixel gets it.
  const auto run_byte = [&](int i) { return bits == 4 ? (i << 4 | i) : i; };
  for (int y = height - 1; y >= 0; --y) {
    int x = 0;
    while (x < width) {
      // The run of equal indexes from x on, at most 255 because its count is one byte. A row of
      // 300 equal pixels becomes runs of 255 and 45.
      int length = 1;
      const int first = index(x, y);
      while (x + length < width && length < 255 && index(x + length, y) == first) ++length;
      if (first < 0) {
        if (x + length == width) break;  // the row's end leaves the rest black
        // The escape 0 2 moves the position by the two bytes that follow: right by length, and by
        // no rows.
        put({0, 2, length, 0});
      } else if (length >= 2) {
        put({length, run_byte(first)});
      } else {
        // Written out up to the next run of two or a pixel left black.
        while (x + length < width && length < 255 && index(x + length, y) >= 0 &&
               (x + length + 1 >= width || index(x + length, y) != index(x + length + 1, y))) {
          // For indexes 1 2 3 3 this stops at length 2, as the third pixel equals the fourth. The
          // two 3s are then coded as a run in the next turn of the outer loop.
          ++length;
        }
        // After a zero byte, the values 0, 1 and 2 mean end of row, end of picture and skip, so a
        // literal stretch needs at least 3 pixels. Shorter ones become runs of one: 1 2 is written
        // 01 01 01 02.
        if (length < 3) {
          for (int i = 0; i < length; ++i) put({1, run_byte(index(x + i, y))});
        } else {
          put({0, length});
          const size_t start = codes.size();
          for (int i = 0; i < length; ++i) {
            // At 8 bits each pixel is a byte: 1 2 3 becomes 00 03 01 02 03 and a padding 00. At 4
            // bits two pixels share a byte, the first in its high half: 00 03 12 30, which needs
            // no padding.
            if (bits == 8) {
              put({index(x + i, y)});
            } else if (i % 2 == 0) {
              put({index(x + i, y) << 4});
            } else {
              // The last byte is the one the even pixel just before has pushed, with its low half
              // still zero.
              codes.back() = static_cast<uint8_t>(codes.back() | index(x + i, y));
            }
          }
          if ((codes.size() - start) % 2 != 0) put({0});  // to a whole pair of bytes
        }
      }
      x += length;
    }
    // 0 0 ends a row and 0 1 ends the picture. Row 0 is coded last, so it gets the latter.
    put({0, y == 0 ? 1 : 0});
  }
  return codes;
}

namespace {

// The output callback of giflib. UserData is the Bytes pointer given to EGifOpen, and returning
// the full length reports that everything was taken.
int Write_To_Memory(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// No colours give null, which giflib takes as no colour table. Otherwise the count must be a power
// of two up to 256, or giflib makes no map. The caller frees the result.
ColorMapObject* Colour_Map(const std::vector<GifColorType>& colours) {
  if (colours.empty()) return nullptr;
  return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

// Turns a failed giflib step into an exception that names the step.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("writing the test GIF failed at ") + what);
}

}  // namespace

// Follows the order of a GIF stream: screen, loop block, then for each frame its control block,
// descriptor and lines. A negative loop_count leaves the loop block out, and 0 means looping
// without end.
Bytes Make_Gif(int screen_width, int screen_height, const std::vector<GifColorType>& global_colours,
               const std::vector<Gif_Frame>& frames, int loop_count) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Write_To_Memory, &error);
  Check(gif != nullptr, "open");
  // Has to come before the screen descriptor, because that call writes the signature with the
  // version in it.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = Colour_Map(global_colours);
  Check(EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, global) == GIF_OK, "screen");
  // giflib keeps its own copy of the map, so this one can go at once. The same holds for each
  // frame's local map.
  GifFreeMapObject(global);
  if (loop_count >= 0) {
    // A sub-block number of 1, then the count with its low byte first: 300 becomes 01 2C 01.
    const GifByteType count[] = {1, static_cast<GifByteType>(loop_count & 0xFF),
                                 static_cast<GifByteType>(loop_count >> 8)};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, count) == GIF_OK &&
              EGifPutExtensionTrailer(gif) == GIF_OK,
          "loop block");
  }
  for (const Gif_Frame& frame : frames) {
    // A control block applies to the image after it, so it is written ahead of the descriptor.
    // Index 0 can be the transparent one, and only a negative index means none.
    if (frame.transparent_index >= 0 || frame.disposal != 0 || frame.delay_centiseconds != 0) {
      GraphicsControlBlock control{};
      control.DisposalMode = frame.disposal;
      control.DelayTime = frame.delay_centiseconds;
      control.TransparentColor = frame.transparent_index;
      GifByteType block[4];
      EGifGCBToExtension(&control, block);
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK, "control block");
    }
    ColorMapObject* local = Colour_Map(frame.local_colours);
    Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local) == GIF_OK, "frame");
    GifFreeMapObject(local);
    // An interlaced frame stores its rows pass by pass: every 8th from 0, every
    // 8th from 4, every 4th from 2, every 2nd from 1.
    std::vector<int> order;
    // The descriptor only sets the interlace flag, and giflib writes lines in the order it gets
    // them, so the passes are laid out here. A height of 10 gives 0 8, 4, 2 6, 1 3 5 7 9.
    if (frame.interlaced) {
      for (int y = 0; y < frame.height; y += 8) order.push_back(y);
      for (int y = 4; y < frame.height; y += 8) order.push_back(y);
      for (int y = 2; y < frame.height; y += 4) order.push_back(y);
      for (int y = 1; y < frame.height; y += 2) order.push_back(y);
    } else {
      for (int y = 0; y < frame.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      // A copy, because giflib takes a pointer it may write through and the frame is const. The
      // indexes must hold width * height entries in shown order, from the top down.
      std::vector<GifPixelType> line(frame.indexes.begin() + y * frame.width,
                                     frame.indexes.begin() + (y + 1) * frame.width);
      Check(EGifPutLine(gif, line.data(), frame.width) == GIF_OK, "line");
    }
  }
  // Closing writes the trailer, so out is complete only after this call.
  Check(EGifCloseFile(gif, &error) == GIF_OK, "close");
  return out;
}

namespace {

// `adjust` may change the settings after the defaults are set.
Bytes Compress(int width, int height, int components, J_COLOR_SPACE space,
               const std::function<void(jpeg_compress_struct&)>& adjust,
               const std::function<void(int y, JSAMPLE* row)>& fill_row) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // Set before jpeg_create_compress, which can already report errors through it. The standard
  // handler ends the program on an error, so the calls below have no results to check.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as it grows. The pointer and the size are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  // The defaults follow from the input colour space, which must therefore be set already.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // libjpeg's default for colour stores chroma at half resolution. Factors of 1 keep every
  // component at full size unless adjust changes them.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  // Runs after every default, so that its choices win, and before jpeg_start_compress, which fixes
  // the settings. An empty function is allowed.
  if (adjust) adjust(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
  for (int y = 0; y < height; ++y) {
    fill_row(y, row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // jpeg_destroy_compress does not free the memory destination's buffer, so it is released here
  // once out holds a copy.
  std::free(buffer);
  return out;
}

}  // namespace

// Gives callers outside this namespace the raw settings and rows. fill_row must fill width *
// components samples for each y.
Bytes Make_Jpeg_With(int width, int height, int components, J_COLOR_SPACE space,
                     const std::function<void(jpeg_compress_struct&)>& adjust,
                     const std::function<void(int y, JSAMPLE* row)>& fill_row) {
  return Compress(width, height, components, space, adjust, fill_row);
}

// Decodes with libjpeg alone, scaled to 1 / denominator, as a result that others can be compared
// with.
Picture Decode_Jpeg_With_Libjpeg(const Bytes& bytes, int denominator) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  // Test files only: libjpeg's own handler ends the test program on an error.
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // libjpeg turns YCCK into CMYK but neither of them into RGB, so such pictures are read as CMYK
  // and converted in the loop below.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  jpeg_start_decompress(&info);
  // The output size is known only after jpeg_start_decompress and is rounded up: 17 pixels at a
  // denominator of 8 give 3.
  Picture picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  std::vector<JSAMPLE> row(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
  while (info.output_scanline < info.output_height) {
    // Taken before the read, which advances output_scanline and so also ends the loop.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < picture.width; ++x) {
      const JSAMPLE* p = row.data() + static_cast<size_t>(x) * static_cast<size_t>(info.output_components);
      if (!cmyk) {
        picture.Set(x, y, Rgb(p[0], p[1], p[2]));
        continue;
      }
      unsigned c = p[0], m = p[1], ye = p[2], k = p[3];
      // Files with an Adobe marker store inks inverted, 255 meaning no ink. Samples without the
      // marker are turned round, so that the product below works for both.
      if (!info.saw_Adobe_marker) {
        c = 255 - c;
        m = 255 - m;
        ye = 255 - ye;
        k = 255 - k;
      }
      // With inverted inks each channel is a plain product: c = 200 and k = 102 give 200 * 102 /
      // 255 = 80. No ink at all gives 255, which is white.
      picture.Set(x, y, Rgb(c * k / 255, m * k / 255, ye * k / 255));
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

Bytes Make_Jpeg(const Picture& picture, bool grey, bool progressive) {
  return Make_Jpeg(picture, Jpeg_Options{.grey = grey, .progressive = progressive});
}

// Passes the options to Compress through adjust, and the pixels through a callback that unpacks
// one row at a time.
Bytes Make_Jpeg(const Picture& picture, const Jpeg_Options& options) {
  const bool grey = options.grey;
  const auto adjust = [&](jpeg_compress_struct& info) {
    // Only the first component gets the factors, while the others stay at 1. With 2 and 2 on a
    // colour picture, chroma has half the width and half the height.
    info.comp_info[0].h_samp_factor = options.h_sampling;
    info.comp_info[0].v_samp_factor = options.v_sampling;
    info.restart_in_rows = options.restart_rows;
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.optimize_coding = options.optimized_tables ? TRUE : FALSE;
    // Replaces the quality of 95 that Compress has set before.
    jpeg_set_quality(&info, options.quality, TRUE);
    // Builds the scan script from the components and colour space, so these must be settled first.
    if (options.progressive) jpeg_simple_progression(&info);
  };
  return Compress(picture.width, picture.height, grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB, adjust,
                  [&](int y, JSAMPLE* row) {
                    for (int x = 0; x < picture.width; ++x) {
                      const auto c = static_cast<uint32_t>(picture.At(x, y));
                      if (grey) {
                        // Takes the lowest byte, which is red, as the grey value, so the picture's
                        // channels should be equal.
                        row[x] = static_cast<JSAMPLE>(c & 0xFF);
                      } else {
                        row[3 * x] = static_cast<JSAMPLE>(c & 0xFF);
                        row[3 * x + 1] = static_cast<JSAMPLE>((c >> 8) & 0xFF);
                        row[3 * x + 2] = static_cast<JSAMPLE>((c >> 16) & 0xFF);
                      }
                    }
                  });
}

// inks gives 0 for no ink and 255 for full ink. The samples are stored inverted, matching the
// Adobe marker that libjpeg writes for CMYK, so ink 0 is stored as 255.
Bytes Make_Cmyk_Jpeg(int width, int height, const std::function<std::array<uint8_t, 4>(int, int)>& inks) {
  return Compress(width, height, 4, JCS_CMYK, {}, [&](int y, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) {
      const auto ink = inks(x, y);
      for (int c = 0; c < 4; ++c) row[4 * x + c] = static_cast<JSAMPLE>(255 - ink[static_cast<size_t>(c)]);
    }
  });
}

// Each scan gives the first and last coefficient, then the high and low bit positions. {0, 0, 0,
// 1} sends the DC values without their lowest bit, and {0, 0, 1, 0} adds that bit later.
Bytes Make_Grey_Jpeg_With_Scans(int width, int height, const std::vector<std::array<int, 4>>& scans) {
  std::vector<jpeg_scan_info> script;
  for (const auto& scan : scans) script.push_back({1, {0, 0, 0, 0}, scan[0], scan[1], scan[2], scan[3]});
  return Compress(width, height, 1, JCS_GRAYSCALE, [&](jpeg_compress_struct& info) {
    // libjpeg keeps only the pointer. The script lives in the calling function and so outlasts the
    // whole compression.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  }, [&](int y, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<JSAMPLE>((x * 13 + y * 7) % 256);
  });
}

// Takes four bytes per pixel, rows packed without gaps, which is what the stride of 0 tells
// libpng.
Bytes Make_Png(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no memory given, this call only works out the size, and the second call writes into a
  // buffer of that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("writing the test PNG failed");
  }
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("writing the test PNG failed");
  }
  out.resize(size);
  return out;
}

namespace {

// Either byte order, as the TIFF header of an Exif block says.
struct Tiff_Writer {
  bool big_endian;
  Bytes bytes;
  // Appends 16 bits in the chosen byte order.
  void Short(uint32_t v) {
    const uint8_t high = static_cast<uint8_t>(v >> 8), low = static_cast<uint8_t>(v);
    bytes.insert(bytes.end(), big_endian ? std::initializer_list<uint8_t>{high, low} : std::initializer_list<uint8_t>{low, high});
  }
  // The halves change places with the byte order too: 72 is 00 00 00 48 in big-endian and 48 00 00
  // 00 in little-endian.
  void Long(uint32_t v) {
    Short(big_endian ? v >> 16 : v & 0xFFFF);
    Short(big_endian ? v & 0xFFFF : v >> 16);
  }
  // Writes the first 8 bytes of a 12-byte directory entry. The caller must add exactly 4 bytes of
  // value or offset, or every later entry is misplaced.
  void Entry(uint32_t tag, uint32_t type, uint32_t count) {
    Short(tag);
    Short(type);
    Long(count);
  }
};

}  // namespace

// Builds the TIFF part by itself, because its offsets count from its own first byte and not from
// the Exif prefix that is put in front at the end.
Bytes Exif_Payload(int orientation, bool big_endian) {
  Tiff_Writer tiff{big_endian, {}};
  tiff.bytes = {big_endian ? uint8_t{'M'} : uint8_t{'I'}, big_endian ? uint8_t{'M'} : uint8_t{'I'}};
  tiff.Short(42);
  tiff.Long(8);  // the first directory, right after the header
  // Header, entry count, three entries and the link to the next directory: 8 + 2 + 36 + 4 = 50.
  // The maker takes bytes 50 to 55 and the resolution starts at 56.
  constexpr uint32_t Entries = 3, Values_At = 8 + 2 + Entries * 12 + 4;
  tiff.Short(Entries);
  tiff.Entry(0x010F, 2, 6);  // the maker, ASCII, after the directory
  tiff.Long(Values_At);
  tiff.Entry(0x0112, 3, 1);  // the orientation, a SHORT in the entry itself
  // A SHORT stands at the start of the 4-byte value field in either byte order, so the filler
  // comes after it.
  tiff.Short(static_cast<uint32_t>(orientation));
  tiff.Short(0);
  tiff.Entry(0x011A, 5, 1);  // the horizontal resolution, a RATIONAL after the maker
  tiff.Long(Values_At + 6);
  tiff.Long(0);  // no further directory
  // The length of 6 takes in the closing zero, to agree with the count in the maker's entry.
  for (const char c : std::string_view("Phone", 6)) tiff.bytes.push_back(static_cast<uint8_t>(c));
  // A RATIONAL is a numerator and a denominator: 72 / 1.
  tiff.Long(72);
  tiff.Long(1);
  Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), tiff.bytes.begin(), tiff.bytes.end());
  return payload;
}

// Puts the segment right behind the two bytes of the start marker. The 16-bit length counts itself
// but not the FF E1 marker, so a payload may have at most 65533 bytes. The 70 bytes of
// Exif_Payload give a length of 72, stored as 00 48.
Bytes With_App1(const Bytes& jpeg, const Bytes& payload) {
  if (jpeg.size() < 2 || payload.size() > 0xFFFF - 2) throw std::runtime_error("no room for the APP1 segment");
  const size_t length = payload.size() + 2;
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// Moves each stored pixel to the place where a viewer that obeys the orientation shows it. For 6
// the first row is at the right and the first column at the top, so a 3 by 2 picture becomes 2 by
// 3 and pixel (0, 0) lands at (1, 0).
Picture Shown_Upright(const Picture& stored, int orientation) {
  enum Edge { Top, Bottom, Left, Right };
  // Exif's table: where the first row, and where the first column, is shown.
  constexpr Edge First_Row[] = {Top, Top, Top, Bottom, Bottom, Left, Right, Right, Left};
  // Entry 0 is a filler, so that orientations 1 to 8 can be used as the index. For each of them
  // one table names a horizontal edge and the other a vertical one.
  constexpr Edge First_Column[] = {Left, Left, Right, Right, Left, Top, Top, Bottom, Bottom};
  if (orientation < 1 || orientation > 8) throw std::runtime_error("no such orientation");
  const Edge row_edge = First_Row[orientation], column_edge = First_Column[orientation];
  const bool rows_across = row_edge == Top || row_edge == Bottom;  // a stored row shown as a row
  Picture shown(rows_across ? stored.width : stored.height, rows_across ? stored.height : stored.width);
  // Pixel (x, y) is y from the first row's edge and x from the first column's.
  const auto from_edge = [&](Edge edge, int distance, int& x, int& y) {
    // One call sets only x or only y. The calls for the row edge and the column edge together set
    // both.
    switch (edge) {
      case Top: y = distance; break;
      case Bottom: y = shown.height - 1 - distance; break;
      case Left: x = distance; break;
      case Right: x = shown.width - 1 - distance; break;
    }
  };
  for (int y = 0; y < stored.height; ++y) {
    for (int x = 0; x < stored.width; ++x) {
      int shown_x = 0, shown_y = 0;
      from_edge(row_edge, y, shown_x, shown_y);
      from_edge(column_edge, x, shown_x, shown_y);
      shown.Set(shown_x, shown_y, stored.At(x, y));
    }
  }
  return shown;
}

Bytes Make_Webp(int width, int height, const std::vector<uint8_t>& rgba, bool lossless, float quality) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    throw std::runtime_error("libwebp's encoder cannot start");
  }
  config.lossless = lossless ? 1 : 0;
  config.quality = quality;
  // Keeps the colours under fully transparent pixels, which the encoder is otherwise free to
  // change.
  config.exact = 1;
  config.alpha_quality = 100;
  // Chooses between ARGB and YUV storage. It must be set before the import, which converts the
  // pixels into the chosen form.
  picture.use_argb = lossless ? 1 : 0;
  picture.width = width;
  picture.height = height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // The result is kept rather than thrown on at once, so that the picture and the writer's memory
  // are released on failure too.
  const bool made = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  Bytes out(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  if (!made) throw std::runtime_error("writing the test WebP failed");
  return out;
}

// Encodes each frame as a still WebP, hands these to a mux and assembles them. Once a step has
// failed, made stays false and the && skips the later mux calls, so a null mux is not used by
// them.
Bytes Make_Animated_Webp(int canvas_width, int canvas_height, const std::vector<Webp_Frame>& frames, int loop_count) {
  WebPMux* mux = WebPMuxNew();
  std::vector<Bytes> stills;  // the mux reads them until it is assembled
  bool made = mux != nullptr;
  for (const Webp_Frame& frame : frames) {
    // The mux is told not to copy and points into these bytes. When stills grows, its elements are
    // moved and their buffers stay where they are, so the earlier pointers hold.
    stills.push_back(Make_Webp(frame.width, frame.height, frame.rgba, frame.lossless));
    WebPMuxFrameInfo info{};
    info.bitstream = {stills.back().data(), stills.back().size()};
    // WebP stores frame offsets in units of two pixels, so left and top should be even.
    info.x_offset = frame.left;
    info.y_offset = frame.top;
    info.duration = frame.duration_ms;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = frame.dispose ? WEBP_MUX_DISPOSE_BACKGROUND : WEBP_MUX_DISPOSE_NONE;
    info.blend_method = frame.blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
    made = made && WebPMuxPushFrame(mux, &info, 0) == WEBP_MUX_OK;
  }
  const WebPMuxAnimParams params{0xFFFFFFFFu, loop_count};  // background: white, which readers ignore
  made = made && WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK &&
         WebPMuxSetCanvasSize(mux, canvas_width, canvas_height) == WEBP_MUX_OK;
  WebPData assembled{nullptr, 0};
  made = made && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
  // The assembled file has memory of its own and outlives the mux. It is copied into out and then
  // cleared.
  WebPMuxDelete(mux);
  Bytes out(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  if (!made) throw std::runtime_error("writing the test animated WebP failed");
  return out;
}

namespace {

// Grey and palette pictures have one sample per pixel and fall under the default.
int Png_Channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// The stored row y: samples packed high bits first, 16-bit ones big-endian.
Bytes Png_Row(const Png_Layout& layout, int y) {
  const int channels = Png_Channels(layout.colour_type);
  const size_t samples = static_cast<size_t>(layout.width) * static_cast<size_t>(channels);
  // Rounded up to whole bytes: 5 grey pixels of 2 bits are 10 bits, so 2 bytes. They start at zero
  // because smaller samples are ORed in.
  Bytes row((samples * static_cast<size_t>(layout.depth) + 7) / 8);
  size_t bit = 0;
  for (int x = 0; x < layout.width; ++x) {
    for (int c = 0; c < channels; ++c) {
      const uint32_t value = layout.sample(x, y, c);
      if (layout.depth == 16) {
        row[bit / 8] = static_cast<uint8_t>(value >> 8);
        row[bit / 8 + 1] = static_cast<uint8_t>(value);
      } else {
        // At depth 2 the third sample starts at bit 4 and is shifted by 8 - 2 - 4 = 2. The value
        // is not masked, so it must fit the depth or it would spill into its neighbours.
        const auto shift = static_cast<unsigned>(8 - layout.depth - static_cast<int>(bit % 8));
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (value << shift));
      }
      bit += static_cast<size_t>(layout.depth);
    }
  }
  return row;
}

// The output callback of libpng. The io pointer is the Bytes that Make_Png passes to
// png_set_write_fn.
void Append_Png_Bytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The writer's calls, apart: libpng reports errors by a jump out of them, and
// nothing here has a destructor.
bool Write_Png_Rows(png_structp png, png_infop info, const Png_Layout& layout, const png_color* palette,
                    png_bytepp rows) {
  // Returns 0 when first called. An error in a call below jumps back here with another value, and
  // the function then returns false.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
               layout.depth, layout.colour_type, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) png_set_PLTE(png, info, palette, static_cast<int>(layout.palette.size()));
  // One alpha for each palette entry from the first on. The list may be shorter than the palette,
  // and the remaining entries are opaque.
  if (!layout.palette_alpha.empty()) {
    png_set_tRNS(png, info, layout.palette_alpha.data(), static_cast<int>(layout.palette_alpha.size()), nullptr);
  } else if (!layout.transparent.empty()) {
    png_color_16 colour{};
    // One value names the transparent grey, three name the transparent colour. libpng uses the
    // fields that fit the colour type.
    colour.gray = layout.transparent[0];
    if (layout.transparent.size() == 3) {
      colour.red = layout.transparent[0];
      colour.green = layout.transparent[1];
      colour.blue = layout.transparent[2];
    }
    png_set_tRNS(png, info, nullptr, 1, &colour);
  }
  if (layout.gamma > 0) png_set_gAMA(png, info, layout.gamma);
  png_set_rows(png, info, rows);
  // Writes header, rows and end in one call. For an interlaced picture libpng picks the pixels of
  // each pass itself, so the rows are given whole.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

// Holds the rows, pointers and palette here, outside Write_Png_Rows, so that libpng's error jump
// passes over no destructor. They must stay unchanged until that call returns.
Bytes Make_Png(const Png_Layout& layout) {
  std::vector<Bytes> rows;
  for (int y = 0; y < layout.height; ++y) rows.push_back(Png_Row(layout, y));
  std::vector<png_bytep> row_pointers;
  for (Bytes& row : rows) row_pointers.push_back(row.data());
  std::vector<png_color> palette;
  for (const auto& entry : layout.palette) palette.push_back({entry[0], entry[1], entry[2]});
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append_Png_Bytes, nullptr);
  const bool written = Write_Png_Rows(png, info, layout, palette.data(), row_pointers.data());
  // Comes before the check, so that the libpng structures are released on failure as well.
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("writing the test PNG failed");
  return out;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty result, not an exception.
Bytes Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held before. Binary mode keeps newline bytes from being translated on
// platforms that do so.
void Write_File(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace glyphora::pictures::testing
