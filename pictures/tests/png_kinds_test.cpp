// Every kind of PNG, read row by row, against libpng's simplified reader
// (png_image_finish_read into 8-bit RGBA, laid over white), the reader this
// one took the place of and whose pixels it keeps: each colour type at each
// of its depths, with and without tRNS and gAMA, interlaced or not, in sizes
// that leave some of Adam7's passes empty. Each is read whole, by the rows
// and columns a grid asks for, in its stored rows, and from a stream.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;
using testing::Png_Layout;

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

Decode_Result Simplified_Decode(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return Decode_Result::Failure(image.message);
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return Decode_Result::Failure(image.message);
  Decode_Result result;
  result.picture = Picture(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < result.picture.height; ++y) {
    for (int x = 0; x < result.picture.width; ++x) {
      const png_byte* p = rgba.data() + (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
      result.picture.Set(x, y, Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3])));
    }
  }
  return result;
}

uint32_t Mix(int x, int y, int channel, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(channel) * 83492791u ^ static_cast<uint32_t>(seed) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

int Channels(int colour_type) {
  switch (colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

struct Png_Kind {
  int colour_type;
  int depth;
  bool transparency;  // tRNS
  double gamma;       // gAMA, or 0 for none
  bool interlaced;
  int width;
  int height;

  std::string Name() const {
    std::ostringstream name;
    name << "type " << colour_type << ", " << depth << " bits" << (transparency ? ", tRNS" : "")
         << (gamma > 0 ? ", gAMA " + std::to_string(gamma) : "") << (interlaced ? ", interlaced" : "") << ", "
         << width << "x" << height;
    return name.str();
  }
};

Png_Layout Layout_Of(const Png_Kind& kind) {
  Png_Layout layout;
  layout.width = kind.width;
  layout.height = kind.height;
  layout.colour_type = kind.colour_type;
  layout.depth = kind.depth;
  layout.interlaced = kind.interlaced;
  layout.gamma = kind.gamma;
  const uint32_t top = (1u << kind.depth) - 1;
  const int channels = Channels(kind.colour_type);
  const bool has_alpha = (kind.colour_type & 4) != 0;
  const int palette_size = static_cast<int>(std::min(top + 1, 200u));
  layout.sample = [=](int x, int y, int channel) -> uint32_t {
    const uint32_t h = Mix(x, y, channel, kind.depth);
    if (kind.colour_type == 3) return h % static_cast<uint32_t>(palette_size);
    if (has_alpha && channel == channels - 1) {
      // Opaque, clear and in between, all three often.
      switch (h % 3) {
        case 0: return top;
        case 1: return 0;
        default: return (h >> 8) & top;
      }
    }
    return (h >> 4) & top;
  };
  if (kind.colour_type == 3) {
    for (int i = 0; i < palette_size; ++i) {
      layout.palette.push_back({static_cast<uint8_t>(Mix(i, 0, 0, 9)), static_cast<uint8_t>(Mix(i, 0, 1, 9)),
                                static_cast<uint8_t>(Mix(i, 0, 2, 9))});
    }
    if (kind.transparency) {
      // Fewer opacities than colours: the rest are opaque.
      for (int i = 0; i < std::max(palette_size - 1, 1); ++i) layout.palette_alpha.push_back(static_cast<uint8_t>(Mix(i, 1, 3, 9)));
    }
  } else if (kind.transparency) {
    // The first pixel's value, so that some pixels are clear.
    for (int channel = 0; channel < channels; ++channel) {
      layout.transparent.push_back(static_cast<uint16_t>(layout.sample(0, 0, channel)));
    }
  }
  return layout;
}

std::vector<Png_Kind> Every_Kind() {
  const struct {
    int colour_type;
    std::vector<int> depths;
  } types[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {9, 9}, {2, 17}, {33, 7}};
  std::vector<Png_Kind> kinds;
  for (const auto& type : types) {
    for (const int depth : type.depths) {
      for (const bool transparency : {false, true}) {
        if (transparency && (type.colour_type & 4) != 0) continue;  // tRNS only without an alpha channel
        for (const double gamma : {0.0, 0.45455, 1.0, 0.8}) {
          for (const bool interlaced : {false, true}) {
            for (const auto& [width, height] : sizes) {
              kinds.push_back({type.colour_type, depth, transparency, gamma, interlaced, width, height});
            }
          }
        }
      }
    }
  }
  return kinds;
}

// Where two pictures differ first, or nothing.
std::string First_Difference(const Picture& got, const Picture& expected) {
  if (got.width != expected.width || got.height != expected.height) return "the sizes differ";
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (got.At(x, y) != expected.At(x, y)) {
        std::ostringstream where;
        where << "pixel (" << x << ", " << y << ") is " << std::hex << got.At(x, y) << ", expected " << expected.At(x, y);
        return where.str();
      }
    }
  }
  return {};
}

// The rows and columns a small grid would take: some, and a column twice.
std::string Check_Grid_Read(const Bytes& file, const Picture& expected) {
  Byte_Input input = Byte_Input::From_Memory(file);
  const Open_Result opened = Open_Png(input);
  if (!opened.source) return opened.error;
  std::vector<int> rows = {0, expected.height / 2, expected.height - 1};
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const std::vector<int> columns = {0, 0, expected.width / 2, expected.width - 1};
  std::vector<int> times(static_cast<size_t>(expected.height));
  std::string wrong;
  const std::string error = opened.source->Read(rows, columns, [&](int y, const int32_t* colours) {
    ++times.at(static_cast<size_t>(y));
    for (size_t c = 0; c < columns.size(); ++c) {
      if (colours[c] != expected.At(columns[c], y) && wrong.empty()) {
        wrong = "row " + std::to_string(y) + ", column " + std::to_string(columns[c]) + " differs";
      }
    }
  });
  if (!error.empty()) return error;
  for (int y = 0; y < expected.height; ++y) {
    const bool asked = std::find(rows.begin(), rows.end(), y) != rows.end();
    if (times[static_cast<size_t>(y)] != (asked ? 1 : 0)) return "row " + std::to_string(y) + " taken wrongly";
  }
  return wrong;
}

// Every pixel of the stored rows, each exactly once; an interlaced picture's
// rows whole and in order while `held_bytes` holds its even rows, else in
// the parts its passes hold.
std::string Check_Stored_Read(const Bytes& file, const Picture& expected, size_t held_bytes) {
  Byte_Input input = Byte_Input::From_Memory(file);
  const Open_Result opened = Open_Png_Holding(input, held_bytes);
  if (!opened.source) return opened.error;
  Picture picture(expected.width, expected.height);
  std::vector<int> times(expected.pixels.size());
  int last_whole_row = -1;
  bool in_order = true;
  const std::string error = opened.source->Read_Stored([&](int y, const Stored_Row& row) {
    if (row.form != Stored_Row::Form::Spaced) {
      in_order = in_order && y == last_whole_row + 1;
      last_whole_row = y;
    } else if (held_bytes > 0) {
      in_order = false;
    }
    for (size_t k = 0; k < row.Pixels(static_cast<size_t>(expected.width)); ++k) {
      const size_t x = row.Column(k);
      ++times.at(static_cast<size_t>(y) * static_cast<size_t>(expected.width) + x);
      picture.Set(static_cast<int>(x), y, row.Colour(k));
    }
  });
  if (!error.empty()) return error;
  if (std::any_of(times.begin(), times.end(), [](int t) { return t != 1; })) return "a pixel not taken once";
  if (!in_order) return "whole rows out of order, or parts of rows though they could be held";
  return First_Difference(picture, expected);
}

TEST(Png_Kinds, GiveTheSimplifiedReadersPixels) {
  for (const Png_Kind& kind : Every_Kind()) {
    SCOPED_TRACE(kind.Name());
    const Png_Layout layout = Layout_Of(kind);
    const Bytes file = testing::Make_Png(layout);
    Png_Layout stored_plainly = layout;
    stored_plainly.interlaced = false;
    // The simplified reader gives each even row of an interlaced 16-bit file
    // the row above it; the same picture stored without interlacing is the
    // reference there (for every other kind the two decode alike).
    const Decode_Result reference = Simplified_Decode(kind.interlaced ? testing::Make_Png(stored_plainly) : file);
    ASSERT_TRUE(reference.Ok()) << reference.error;
    if (kind.interlaced && kind.depth != 16) {
      EXPECT_EQ(First_Difference(Simplified_Decode(file).picture, reference.picture), "");
    }

    const Decode_Result whole = Decode_Png(file);
    ASSERT_TRUE(whole.Ok()) << whole.error;
    EXPECT_EQ(First_Difference(whole.picture, reference.picture), "");
    EXPECT_EQ(Check_Grid_Read(file, reference.picture), "");
    EXPECT_EQ(Check_Stored_Read(file, reference.picture, Default_Held_Png_Bytes), "");
    EXPECT_EQ(Check_Stored_Read(file, reference.picture, 0), "");

    std::istringstream stream(std::string(file.begin(), file.end()));
    Byte_Input input = Byte_Input::From_Stream(stream);
    const Open_Result opened = Open_Png(input);
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_EQ(First_Difference(Read_Whole_Picture(*opened.source).picture, reference.picture), "");
  }
}

Byte_Input Input_Of(const Bytes& file, bool stream, std::istringstream& holder) {
  holder.str(std::string(file.begin(), file.end()));
  return stream ? Byte_Input::From_Stream(holder) : Byte_Input::From_Memory(file);
}

TEST(Png_Stream, AHeaderLargerThanItsDataIsRefusedBeforeItsRowsAreTaken) {
  // 8000 x 8000 in a file of a few hundred bytes, from memory and from a
  // stream whose length is not known ahead.
  Bytes file = testing::Make_Png(Layout_Of({2, 8, false, 0, false, 9, 9}));
  for (size_t i = 0; i < 8; ++i) file[16 + i] = static_cast<uint8_t>((i % 4 == 2 ? 0x1F : i % 4 == 3 ? 0x40 : 0));
  const auto crc = static_cast<uint32_t>(crc32(0, file.data() + 12, 17));
  for (size_t i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  for (const bool stream : {false, true}) {
    std::istringstream holder;
    Byte_Input input = Input_Of(file, stream, holder);
    const Open_Result opened = Open_Png(input);
    EXPECT_EQ(opened.error, "PNG: the picture data is cut short") << (stream ? "stream" : "memory");
  }
}

TEST(Png_Stream, AFileCutShortIsRefusedWhicheverRowsAreAsked) {
  for (const bool interlaced : {false, true}) {
    const Bytes good = testing::Make_Png(Layout_Of({6, 8, false, 0, interlaced, 33, 7}));
    for (const size_t kept : {good.size() / 2, good.size() - 13}) {
      const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kept));
      for (const bool stream : {false, true}) {
        SCOPED_TRACE(std::string(interlaced ? "interlaced" : "plain") + ", " + std::to_string(kept) + " bytes, " +
                     (stream ? "stream" : "memory"));
        std::istringstream holder;
        Byte_Input input = Input_Of(cut, stream, holder);
        const Open_Result opened = Open_Png(input);
        ASSERT_TRUE(opened.source) << opened.error;
        const std::vector<int> rows = {0};
        const std::vector<int> columns = {0};
        const std::string error = opened.source->Read(rows, columns, [](int, const int32_t*) {});
        EXPECT_EQ(error, "PNG: the file is cut short");
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::pictures
