// The front end reads only the source pixels the grid takes. Here every
// picture is also decoded whole and scaled afterwards, the straightforward
// way, and the two must agree: the grid pixel by pixel, from memory, from a
// file and from a stream, and the program's text byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"
#include "cli/grid_picture.h"
#include "cli/picture_decode.h"
#include "cli/row_source.h"
#include "cli/stream_channel.h"
#include "cli/tests/picture_writers.h"
#include "cli/tests/scratch_folder.h"

namespace glyphora::cli {
namespace {

using testing::Bytes;

// Smooth shades with fine detail, no two neighbours alike: a pixel taken from
// the wrong row or column shows.
int32_t Scene(int x, int y) {
  const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  return Rgb(static_cast<unsigned>(x * 255 / 400) ^ (h & 0x1F), static_cast<unsigned>(y * 255 / 300) ^ ((h >> 5) & 0x1F),
             (h >> 10) & 0xFF);
}

Picture Scene_Picture(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.Set(x, y, Scene(x, y));
  }
  return picture;
}

// A palette index from the scene for `bits` bits per pixel.
uint32_t Index_Of(int x, int y, unsigned bits) { return static_cast<uint32_t>(Scene(x, y)) % (1u << bits); }

std::vector<int32_t> Palette(unsigned bits) {
  std::vector<int32_t> palette;
  for (uint32_t i = 0; i < (1u << bits); ++i) palette.push_back(Rgb(i * 37, i * 91, 255 - i * 13));
  return palette;
}

Bytes Bmp(int width, int height, uint16_t bits, bool top_down, uint32_t header_size = 40,
          std::vector<uint32_t> masks = {}) {
  testing::Bmp_Layout layout;
  layout.width = width;
  layout.height = top_down ? -height : height;
  layout.bits = bits;
  layout.header_size = header_size;
  if (!masks.empty()) {
    layout.compression = 3;
    layout.masks = std::move(masks);
  }
  if (bits <= 8) layout.palette = Palette(bits);
  layout.pixel = [bits](int x, int y) {
    if (bits <= 8) return Index_Of(x, y, bits);
    if (bits == 16) return static_cast<uint32_t>(Scene(x, y)) & 0xFFFFu;
    return static_cast<uint32_t>(Scene(x, y));
  };
  return testing::Make_Bmp(layout);
}

// Run-length compressed: bands of runs, bands of pixels written out, and
// stretches passed over (left black).
Bytes Rle_Bmp(int width, int height, uint16_t bits) {
  testing::Bmp_Layout layout{.width = width, .height = height, .bits = bits, .compression = bits == 8 ? 1u : 2u,
                             .palette = Palette(bits)};
  layout.data = testing::Run_Length_Codes(width, height, bits, [bits](int x, int y) {
    if ((x / 16 + y / 8) % 5 == 0) return -1;
    if ((y / 10) % 3 == 1) return (x / 7) % 16;
    return static_cast<int>(Index_Of(x, y, bits));
  });
  return testing::Make_Bmp(layout);
}

Bytes Gif(int width, int height, bool interlaced, int screen_width, int screen_height, int left, int top,
          int transparent_index = -1) {
  std::vector<GifColorType> colours;
  for (int i = 0; i < 256; ++i) {
    colours.push_back({static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i * 7)});
  }
  testing::Gif_Frame frame;
  frame.width = width;
  frame.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indexes.push_back(static_cast<uint8_t>(Index_Of(x, y, 8)));
  }
  frame.interlaced = interlaced;
  frame.left = left;
  frame.top = top;
  frame.transparent_index = transparent_index;
  return testing::Make_Gif(screen_width, screen_height, colours, {frame});
}

Bytes Jpeg(int width, int height, const testing::Jpeg_Options& options) {
  return testing::Make_Jpeg(Scene_Picture(width, height), options);
}

Bytes Png(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto c = static_cast<uint32_t>(Scene(x, y));
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                               static_cast<uint8_t>((x * 5 + y) % 256)});
    }
  }
  return testing::Make_Png(width, height, rgba);
}

struct Picture_Case {
  std::string name;
  Bytes bytes;
};

// Sizes that shrink on both axes at every line width, and one that is
// enlarged (rows and columns taken more than once).
std::vector<Picture_Case> Pictures() {
  std::vector<Picture_Case> cases;
  const std::vector<uint16_t> depths = {1, 4, 8, 16, 24, 32};
  for (int order_index = 0; order_index < 2; ++order_index) {
    const bool top_down = order_index == 1;
    const std::string order = top_down ? " top-down" : " bottom-up";
    for (const uint16_t bits : depths) {
      cases.push_back({"BMP " + std::to_string(bits) + " bits" + order, Bmp(301, 217, bits, top_down)});
    }
    cases.push_back({"BMP 16 bits 5-6-5" + order, Bmp(301, 217, 16, top_down, 40, {0xF800, 0x07E0, 0x001F})});
    cases.push_back({"BMP 32 bits masks" + order, Bmp(301, 217, 32, top_down, 40, {0xFF0000, 0xFF00, 0xFF})});
  }
  cases.push_back({"BMP OS/2 header 8 bits", Bmp(301, 217, 8, false, 12)});
  cases.push_back({"BMP RLE8", Rle_Bmp(301, 217, 8)});
  cases.push_back({"BMP RLE4", Rle_Bmp(301, 217, 4)});
  cases.push_back({"BMP RLE8 enlarged", Rle_Bmp(37, 23, 8)});
  cases.push_back({"BMP 24 bits enlarged", Bmp(37, 23, 24, false)});
  cases.push_back({"BMP 24 bits one row", Bmp(300, 1, 24, false)});
  cases.push_back({"GIF plain", Gif(301, 217, false, 301, 217, 0, 0)});
  cases.push_back({"GIF interlaced", Gif(301, 217, true, 301, 217, 0, 0)});
  cases.push_back({"GIF interlaced enlarged", Gif(37, 23, true, 37, 23, 0, 0)});
  cases.push_back({"GIF frame smaller than its screen", Gif(201, 117, false, 301, 217, 40, 50, 7)});
  cases.push_back({"JPEG baseline 4:4:4", Jpeg(640, 480, {})});
  cases.push_back({"JPEG baseline 4:2:0", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2})});
  cases.push_back({"JPEG baseline 4:2:2", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 1})});
  cases.push_back({"JPEG 4:2:0 restart intervals", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2, .restart_rows = 1})});
  cases.push_back({"JPEG arithmetic 4:2:0", Jpeg(643, 487, {.h_sampling = 2, .v_sampling = 2, .arithmetic = true})});
  cases.push_back({"JPEG progressive 4:2:0", Jpeg(643, 487, {.progressive = true, .h_sampling = 2, .v_sampling = 2})});
  cases.push_back({"JPEG greyscale", Jpeg(640, 480, {.grey = true})});
  cases.push_back({"JPEG enlarged 4:2:0", Jpeg(37, 23, {.h_sampling = 2, .v_sampling = 2})});
  cases.push_back({"JPEG CMYK", testing::Make_Cmyk_Jpeg(301, 217, [](int x, int y) {
                     const auto c = static_cast<uint32_t>(Scene(x, y));
                     return std::array<uint8_t, 4>{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                                   static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(x + y)};
                   })});
  cases.push_back({"PNG", Png(301, 217)});
  return cases;
}

// The grid by the straightforward way: every pixel decoded, then scaled.
struct Reference {
  Decode_Result decoded;
  Grid_Size size;
};
Reference Reference_Of(const Bytes& bytes, int line_width) {
  Reference reference{Decode_Picture(bytes), {}};
  if (reference.decoded.Ok()) {
    reference.size = Grid_For(reference.decoded.picture.width, reference.decoded.picture.height, line_width);
  }
  return reference;
}

enum class Input_Kind { Memory, File, Stream };

::testing::AssertionResult Same_Grid(const Bytes& bytes, int line_width, Input_Kind kind) {
  const Reference reference = Reference_Of(bytes, line_width);
  testing::Scratch_Folder folder;
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  std::string error;
  Byte_Input input = Byte_Input::From_Memory(bytes);
  if (kind == Input_Kind::File) {
    testing::Write_File(folder.Path("picture"), bytes);
    input = Byte_Input::From_File(folder.Path("picture"), error);
  } else if (kind == Input_Kind::Stream) {
    input = Byte_Input::From_Stream(stream);
  }
  if (!error.empty()) return ::testing::AssertionFailure() << "cannot open the file: " << error;
  const Open_Result opened = Open_Picture(input);
  if (opened.source) {
    const Grid_Size size = Grid_For(opened.source->Width(), opened.source->Height(), line_width);
    const Grid_Picture grid(*opened.source, size, error);
    if (!reference.decoded.Ok() || !error.empty()) {
      if (reference.decoded.error == error) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "whole picture: '" << reference.decoded.error << "', rows asked for: '"
                                           << error << "'";
    }
    const Grid_Picture expected(reference.decoded.picture, reference.size);
    if (grid.Width() != expected.Width() || grid.Height() != expected.Height()) {
      return ::testing::AssertionFailure() << "grid " << grid.Width() << "x" << grid.Height() << ", expected "
                                           << expected.Width() << "x" << expected.Height();
    }
    for (int y = 0; y < size.rows; ++y) {
      for (int x = 0; x < size.columns; ++x) {
        if (grid.Point(x, y) != expected.Point(x, y)) {
          return ::testing::AssertionFailure() << "grid pixel (" << x << ", " << y << ") is " << std::hex
                                               << grid.Point(x, y) << ", expected " << expected.Point(x, y);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  if (reference.decoded.error == opened.error) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "whole picture: '" << reference.decoded.error << "', header: '"
                                       << opened.error << "'";
}

void Expect_Same_Grids(const std::string& name, const Bytes& bytes, const std::vector<int>& line_widths) {
  for (const int line_width : line_widths) {
    for (const auto kind : {Input_Kind::Memory, Input_Kind::File, Input_Kind::Stream}) {
      EXPECT_TRUE(Same_Grid(bytes, line_width, kind))
          << name << " at " << line_width << " characters, input " << static_cast<int>(kind);
    }
  }
}

TEST(Streaming, GridIsTheWholePicturesGrid) {
  for (const auto& picture : Pictures()) {
    ASSERT_TRUE(Decode_Picture(picture.bytes).Ok()) << picture.name;
    Expect_Same_Grids(picture.name, picture.bytes, {20, 61, 160});
  }
}

// Cut anywhere, a file is refused for the same reason, or shown the same,
// whichever rows are asked for.
TEST(Streaming, FileCutShortGivesTheSameAnswer) {
  for (const auto& picture : Pictures()) {
    const size_t size = picture.bytes.size();
    for (const size_t kept : {size / 3, size * 9 / 10, size - 40, size - 3, size - 1}) {
      const Bytes cut(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
      Expect_Same_Grids(picture.name + " cut to " + std::to_string(kept) + " bytes", cut, {20, 160});
    }
  }
}

// Every row in its stored form, made colours again, against the whole
// picture decoded the straightforward way; a file cut short is refused for
// the same reason.
::testing::AssertionResult Same_Stored_Rows(const Bytes& bytes, Input_Kind kind) {
  const Decode_Result reference = Decode_Picture(bytes);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  Byte_Input input = kind == Input_Kind::Stream ? Byte_Input::From_Stream(stream) : Byte_Input::From_Memory(bytes);
  const Open_Result opened = Open_Picture(input);
  if (!opened.source) {
    if (opened.error == reference.error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "whole picture: '" << reference.error << "', header: '" << opened.error << "'";
  }
  Picture picture(opened.source->Width(), opened.source->Height(), 0x7F000000);  // no colour a reader gives
  std::vector<int> times_taken(static_cast<size_t>(picture.height));
  const std::string error = opened.source->Read_Stored([&](int y, const Stored_Row& row) {
    ++times_taken.at(static_cast<size_t>(y));
    for (int x = 0; x < picture.width; ++x) picture.Set(x, y, row.Colour(static_cast<size_t>(x)));
  });
  if (!error.empty() || !reference.Ok()) {
    if (error == reference.error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "whole picture: '" << reference.error << "', stored rows: '" << error << "'";
  }
  for (int y = 0; y < picture.height; ++y) {
    if (times_taken[static_cast<size_t>(y)] != 1) {
      return ::testing::AssertionFailure() << "row " << y << " taken " << times_taken[static_cast<size_t>(y)] << " times";
    }
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != reference.picture.At(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << picture.At(x, y)
                                             << ", expected " << reference.picture.At(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Streaming, StoredRowsAreTheWholePicturesRows) {
  for (const auto& picture : Pictures()) {
    const size_t size = picture.bytes.size();
    for (const auto kind : {Input_Kind::Memory, Input_Kind::Stream}) {
      EXPECT_TRUE(Same_Stored_Rows(picture.bytes, kind)) << picture.name << ", input " << static_cast<int>(kind);
      for (const size_t kept : {size / 3, size - 1}) {
        const Bytes cut(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
        EXPECT_TRUE(Same_Stored_Rows(cut, kind)) << picture.name << " cut to " << kept << " bytes, input "
                                                 << static_cast<int>(kind);
      }
    }
  }
}

TEST(Streaming, CrossBuildFixturesGiveTheSameGrid) {
  const std::filesystem::path folder = GLYPHORA_CROSS_BUILD_FIXTURES;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".bmp" && extension != ".gif" && extension != ".jpg") continue;
    ++seen;
    Expect_Same_Grids(entry.path().filename().string(), testing::Read_File(entry.path().string()), {20, 60, 160});
  }
  EXPECT_GE(seen, 10);
}

// The program's text from a file and from standard input, against the text
// written from the whole picture's grid with the same settings.
TEST(Streaming, ProgramWritesTheSameText) {
  testing::Scratch_Folder folder;
  std::vector<Picture_Case> cases = Pictures();
  for (const auto& entry : std::filesystem::directory_iterator(GLYPHORA_CROSS_BUILD_FIXTURES)) {
    if (entry.path().extension() != ".py") {
      cases.push_back({entry.path().filename().string(), testing::Read_File(entry.path().string())});
    }
  }
  for (const auto& picture : cases) {
    const std::string path = folder.Path("picture");
    testing::Write_File(path, picture.bytes);
    for (const std::string& source : {path, std::string("-")}) {
      SCOPED_TRACE(picture.name + " from " + source);
      const std::vector<std::string> args = {"-w", "97", "-c", "7", "--seed", "4242", "--encoding", "cp932", source};
      std::istringstream in(std::string(picture.bytes.begin(), picture.bytes.end()));
      std::ostringstream out, err;
      const int code = Run_Glyphora(args, in, out, err);

      const Reference reference = Reference_Of(picture.bytes, 97);
      if (!reference.decoded.Ok()) {
        EXPECT_EQ(code, Exit_Failed);
        EXPECT_NE(err.str().find(reference.decoded.error), std::string::npos) << err.str();
        continue;
      }
      ASSERT_EQ(code, Exit_Ok) << err.str();
      const Grid_Picture grid(reference.decoded.picture, reference.size);
      std::ostringstream expected;
      Stream_Sink sink(expected);
      Stream_Channel channel(sink, Encoding::Cp932);
      Random_Source random(4242);
      const Text header_path = source == "-" ? Text() : Text_From_Utf8(source);
      ASSERT_TRUE(Write_Text_Art(grid, {header_path, 7, false}, channel, random));
      EXPECT_TRUE(out.str() == expected.str()) << out.str().size() << " bytes, expected " << expected.str().size();
    }
  }
}

}  // namespace
}  // namespace glyphora::cli
