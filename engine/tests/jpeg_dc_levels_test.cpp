// Progressive JPEGs read from their DC coefficients against libjpeg's own 1/8
// decode of the same files: fine mode's cells, and the default mode's
// characters (each the 1/8 pixel that holds its source pixel), must come
// within one of the 41 levels of each other, for photos, gradients, sharp
// edges and grey, every sampling, restart intervals, successive approximation
// and sizes that are not whole blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "conversion/grid_geometry.h"
#include "conversion/pixel_to_char.h"
#include "engine/cell_colours.h"
#include "conversion/stretch_rule.h"
#include "engine/fine_picture.h"
#include "engine/grid_picture.h"
#include "pictures/jpeg_dc_reader.h"
#include "pictures/picture_decode.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::engine {
namespace {

using pictures::Eighth_Of;
using pictures::Picture;
using pictures::testing::Bytes;

struct Rgb_Sample {
  int red, green, blue;
};
using Scene = std::function<Rgb_Sample(int x, int y, int width, int height)>;

int Noise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h % 41) - 20;
}

int Clamp(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

// Smooth shades with fine grain, as a photograph compresses.
Rgb_Sample Photo(int x, int y, int width, int height) {
  const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
  return {Clamp(128 + 90 * std::sin(7 * u + 3 * v) + Noise(x, y)),
          Clamp(128 + 80 * std::cos(5 * v - 4 * u * v) + Noise(y, x)),
          Clamp(110 + 100 * std::sin(11 * u * v + 1) + Noise(x + 7, y))};
}

Rgb_Sample Gradient(int x, int y, int width, int height) {
  return {255 * x / width, 255 * y / height, 255 - 255 * (x + y) / (width + height)};
}

// Saturated squares that do not fall on the blocks, crossed by thin lines.
Rgb_Sample Edges(int x, int y, int, int) {
  static constexpr Rgb_Sample Colours[] = {{255, 0, 0}, {0, 0, 255}, {0, 200, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 0}};
  if (x % 50 == 0 || y % 43 == 0) return {0, 0, 0};
  return Colours[(x / 29 + 2 * (y / 29)) % 6];
}

struct Encoding {
  std::string name;
  int h = 1, v = 1;          // the luminance's sampling; the colour channels have 1 x 1
  int restart = 0;           // MCUs between restart markers
  bool refinements = false;  // the script below rather than libjpeg's simple progression
  int quality = 90;
};

// DC scans one channel at a time from bit 2, refined twice (once all channels
// together), with AC scans between them.
std::vector<jpeg_scan_info> Refining_Script(int components) {
  std::vector<jpeg_scan_info> script;
  for (int c = 0; c < components; ++c) script.push_back({1, {c}, 0, 0, 0, 2});
  for (int c = 0; c < components; ++c) script.push_back({1, {c}, 1, 63, 0, c == 0 ? 1 : 0});
  if (components == 1) {
    script.push_back({1, {0}, 0, 0, 2, 1});
  } else {
    script.push_back({components, {0, 1, 2, 3}, 0, 0, 2, 1});
  }
  script.push_back({1, {0}, 1, 63, 1, 0});
  for (int c = 0; c < components; ++c) script.push_back({1, {c}, 0, 0, 1, 0});
  return script;
}

Bytes Encode(const Scene& scene, int width, int height, bool grey, const Encoding& encoding) {
  std::vector<jpeg_scan_info> script;
  const int components = grey ? 1 : 3;
  return pictures::testing::Make_Jpeg_With(
      width, height, components, grey ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& info) {
        info.comp_info[0].h_samp_factor = encoding.h;
        info.comp_info[0].v_samp_factor = encoding.v;
        info.restart_interval = static_cast<unsigned>(encoding.restart);
        jpeg_set_quality(&info, encoding.quality, TRUE);
        jpeg_simple_progression(&info);
        if (encoding.refinements) {
          script = Refining_Script(components);
          info.scan_info = script.data();
          info.num_scans = static_cast<int>(script.size());
        }
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
          const Rgb_Sample s = scene(x, y, width, height);
          if (grey) {
            row[x] = static_cast<JSAMPLE>((s.red * 3 + s.green * 5 + s.blue * 2) / 10);
          } else {
            row[3 * x] = static_cast<JSAMPLE>(s.red);
            row[3 * x + 1] = static_cast<JSAMPLE>(s.green);
            row[3 * x + 2] = static_cast<JSAMPLE>(s.blue);
          }
        }
      });
}

// Fine mode's tones and colours of a picture's cells.
struct Cells {
  fine::Tone_Grid tones;
  std::optional<Colour_Grid> colours;
  int source_width;
  int source_height;
};

Cells Sampled(pictures::Row_Source& source, const Grid_Size& grid) {
  std::string error;
  std::optional<Colour_Grid> colours;
  fine::Tone_Grid tones = Sample_Picture(source, grid, error, &colours);
  EXPECT_EQ(error, "");
  return {std::move(tones), std::move(colours), source.Width(), source.Height()};
}

// The same cells of libjpeg's 1/8 picture, handed over as a BMP.
Cells Sampled_Reference(const Bytes& jpeg, const Grid_Size& grid) {
  const Picture reference = pictures::testing::Decode_Jpeg_With_Libjpeg(jpeg, 8);
  const Bytes bmp = pictures::testing::Make_Bmp(
      {.width = reference.width,
       .height = -reference.height,
       .pixel = [&](int x, int y) { return static_cast<uint32_t>(reference.At(x, y)); }});
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(bmp);
  pictures::Open_Result opened = pictures::Open_Bmp(input);
  EXPECT_TRUE(opened.source) << opened.error;
  return Sampled(*opened.source, grid);
}

// The largest difference, in levels of 41, between the two, cell by cell:
// both the density level of each cell's colour and its tone.
int Largest_Level_Difference(const Cells& ours, const Cells& theirs) {
  int largest = 0;
  std::vector<int32_t> our_row(static_cast<size_t>(ours.tones.Columns()));
  std::vector<int32_t> their_row(our_row.size());
  for (int y = 0; y < ours.tones.Rows(); ++y) {
    ours.colours->Read_Row(y, our_row);
    theirs.colours->Read_Row(y, their_row);
    for (int x = 0; x < ours.tones.Columns(); ++x) {
      const size_t i = static_cast<size_t>(x);
      largest = std::max(largest, std::abs(Density_Level(our_row[i], false, 0) - Density_Level(their_row[i], false, 0)));
      const auto level = [](float tone) { return static_cast<int>(std::lround(tone * pixel_rule::Darkest_Level)); };
      largest = std::max(largest, std::abs(level(ours.tones.Cell(x, y)) - level(theirs.tones.Cell(x, y))));
    }
  }
  return largest;
}

// The default mode's grid of the whole picture's size, read from `source`,
// against libjpeg's 1/8 pixel that holds each character's source pixel: the
// largest difference in density level, character by character.
int Largest_Grid_Level_Difference(pictures::Row_Source& source, const Picture& eighth, const Grid_Size& grid) {
  const int width = source.Width(), height = source.Height();
  std::string error;
  const Grid_Picture ours(source, grid, error);
  EXPECT_EQ(error, "");
  const auto reduced = [](int i, int count, int extent, int eighth_extent, Stretch_Axis axis) {
    return std::min(Stretch_Source_Index(i, count + 1, std::max(extent - 1, 1), axis) / 8, eighth_extent - 1);
  };
  int largest = 0;
  for (int y = 0; y < grid.rows; ++y) {
    const int ry = reduced(y, grid.rows, height, eighth.height, Stretch_Axis::Vertical);
    for (int x = 0; x < grid.columns; ++x) {
      const int rx = reduced(x, grid.columns, width, eighth.width, Stretch_Axis::Horizontal);
      largest = std::max(largest, std::abs(Density_Level(ours.Point(x, y), false, 0) -
                                           Density_Level(eighth.At(rx, ry), false, 0)));
    }
  }
  return largest;
}

struct Scene_Case {
  std::string name;
  Scene scene;
  bool grey = false;
};

// One level, every sampling included: a colour channel stored at half the
// resolution both ways (4:2:0) libjpeg's 1/8 decode gives 2 x 2 samples a
// block by its 2 x 2 inverse transform, which the DC reader computes too from
// the AC coefficients it weighs most, also where saturated colours meet.
constexpr int Allowed_Difference = 1;

TEST(Jpeg_Dc_Levels, EveryCellWithinOneLevelOfLibjpegsEighth) {
  const std::vector<Scene_Case> scenes = {
      {"photo", Photo}, {"gradient", Gradient}, {"edges", Edges}, {"grey photo", Photo, true}, {"grey edges", Edges, true}};
  const std::vector<Encoding> encodings = {
      {"4:4:4"},
      {"4:2:0", 2, 2},
      {"4:2:2", 2, 1},
      {"4:4:0", 1, 2},
      {"4:1:1", 4, 1},
      {"4:2:0, restart every 3 MCUs", 2, 2, 3},
      {"4:4:4, restart every MCU, refinements", 1, 1, 1, true},
      {"4:2:0, refinements", 2, 2, 0, true},
      {"4:2:0, restart every 7 MCUs, refinements, quality 50", 2, 2, 7, true, 50},
      {"4:4:4, quality 100", 1, 1, 0, false, 100},
  };
  const std::vector<std::pair<int, int>> sizes = {{640, 480}, {517, 389}, {203, 611}};
  for (const Scene_Case& scene : scenes) {
    for (const Encoding& encoding : encodings) {
      for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(scene.name + ", " + encoding.name + ", " + std::to_string(width) + "x" + std::to_string(height));
        const Bytes jpeg = Encode(scene.scene, width, height, scene.grey, encoding);
        // The finest grid fine mode takes 1/8 for (four pixels a cell side),
        // and a coarser one.
        const Picture eighth = pictures::testing::Decode_Jpeg_With_Libjpeg(jpeg, 8);
        // The default mode: the finest grid whose cells cover 8 x 8 pixels,
        // and a coarser one.
        for (const int columns : {(width - 1) / 8 - 1, width / 21}) {
          const Grid_Size grid = Grid_For(width, height, columns);
          if ((height - 1) / (grid.rows + 1) < 8) continue;
          pictures::Byte_Input input = pictures::Byte_Input::From_Memory(jpeg);
          pictures::Open_Result opened = pictures::Open_Picture(input);
          ASSERT_TRUE(opened.source) << opened.error;
          const int difference = Largest_Grid_Level_Difference(*opened.source, eighth, grid);
          const auto* dc = dynamic_cast<const pictures::Jpeg_Dc_Source*>(opened.source.get());
          ASSERT_TRUE(dc != nullptr && dc->Reads_Dc()) << columns << " columns";
          EXPECT_LE(difference, Allowed_Difference) << columns << " columns";
        }
        {
          // One column more, and the cells are under 8 pixels wide: libjpeg
          // reads the whole picture, as before.
          const Grid_Size grid = Grid_For(width, height, (width - 1) / 8);
          pictures::Byte_Input input = pictures::Byte_Input::From_Memory(jpeg);
          pictures::Open_Result opened = pictures::Open_Picture(input);
          ASSERT_TRUE(opened.source) << opened.error;
          std::string error;
          const Grid_Picture full(*opened.source, grid, error);
          EXPECT_EQ(error, "");
          const auto* dc = dynamic_cast<const pictures::Jpeg_Dc_Source*>(opened.source.get());
          ASSERT_TRUE(dc != nullptr);
          EXPECT_FALSE(dc->Reads_Dc());
        }
        for (const int per_cell : {4, 11}) {
          const Grid_Size grid = Grid_For(width, height, Eighth_Of(width) / per_cell);
          if (4 * grid.rows > Eighth_Of(height)) continue;
          pictures::Byte_Input input = pictures::Byte_Input::From_Memory(jpeg);
          pictures::Open_Result opened = pictures::Open_Picture(input);
          ASSERT_TRUE(opened.source) << opened.error;
          const Cells ours = Sampled(*opened.source, grid);
          const auto* dc = dynamic_cast<const pictures::Jpeg_Dc_Source*>(opened.source.get());
          ASSERT_TRUE(dc != nullptr && dc->Reads_Dc());
          const Cells theirs = Sampled_Reference(jpeg, grid);
          ASSERT_EQ(ours.source_width, theirs.source_width);
          ASSERT_EQ(ours.source_height, theirs.source_height);
          EXPECT_LE(Largest_Level_Difference(ours, theirs), Allowed_Difference)
              << per_cell << " pixels a cell side";
        }
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::engine
