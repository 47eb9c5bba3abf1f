// The front end reads only the source pixels the grid takes. Here every
// picture is also decoded whole and scaled afterwards, the straightforward
// way, and the two must agree: the grid pixel by pixel, from memory, from a
// file and from a stream, and the program's text byte for byte. (The rows the
// readers give whole, for fine mode, are tested with the readers:
// pictures/tests/stored_rows_test.cpp.) A picture that gives itself reduced
// for the grid's cells (a progressive JPEG from its DC coefficients) is
// decoded whole at that size instead, each cell the reduced pixel that holds
// its source pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"
#include "cli/stream_channel.h"
#include "cli/tests/picture_helpers.h"
#include "conversion/stretch_rule.h"
#include "engine/grid_picture.h"
#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/scene_pictures.h"

namespace glyphora::cli {
namespace {

using engine::Grid_Picture;
using pictures::Byte_Input;
using pictures::Decode_Picture;
using pictures::Decode_Result;
using pictures::Open_Picture;
using pictures::Open_Result;
using testing::Bytes;
using testing::Picture_Case;
using testing::Scene_Pictures;

// The grid by the straightforward way: every pixel decoded, then scaled.
struct Reference {
  Decode_Result decoded;
  // Stays 0x0 when decoding failed, so it may be used only after decoded.Ok().
  Grid_Size size;
};
Reference Reference_Of(const Bytes& bytes, int line_width) {
  Reference reference{Decode_Picture(bytes), {}};
  if (reference.decoded.Ok()) {
    reference.size = Grid_For(reference.decoded.picture.width, reference.decoded.picture.height, line_width);
  }
  return reference;
}

// The grid pixels of a picture that gives itself reduced by `factor` for
// cells as large as the grid's, from its whole reduced picture.
struct Reduced_Reference {
  int factor = 1;
  pictures::Picture picture;
};
Reduced_Reference Reduced_Reference_Of(const Bytes& bytes, const Grid_Size& size) {
  Byte_Input input = Byte_Input::From_Memory(bytes);
  const Open_Result opened = Open_Picture(input);
  Reduced_Reference reference;
  if (!opened.source) return reference;
  const auto cell = [](int count, int extent) { return std::max(extent - 1, 1) / (count + 1); };
  reference.factor = opened.source->Reduce_For_Cells(cell(size.columns, opened.source->Width()),
                                                     cell(size.rows, opened.source->Height()));
  if (reference.factor > 1) reference.picture = pictures::Read_Whole_Picture(*opened.source).picture;
  return reference;
}

int32_t Reduced_Point(const Reduced_Reference& reduced, const Grid_Size& size, int width, int height, int x, int y) {
  const auto index = [&](int i, int count, int extent, int reduced_extent, Stretch_Axis axis) {
    return std::min(Stretch_Source_Index(i, count + 1, std::max(extent - 1, 1), axis) / reduced.factor,
                    reduced_extent - 1);
  };
  return reduced.picture.At(index(x, size.columns, width, reduced.picture.width, Stretch_Axis::Horizontal),
                            index(y, size.rows, height, reduced.picture.height, Stretch_Axis::Vertical));
}

// The same of the picture as the program shows it: turned upright as its
// orientation (a JPEG's Exif block) says, by Exif's own description of it.
Reference Shown_Reference_Of(const Bytes& bytes, int line_width) {
  Reference reference = Reference_Of(bytes, line_width);
  Byte_Input input = Byte_Input::From_Memory(bytes);
  const Open_Result opened = Open_Picture(input);
  if (reference.decoded.Ok() && opened.source && opened.source->Orientation() != 1) {
    pictures::Picture& picture = reference.decoded.picture;
    picture = testing::Shown_Upright(picture, opened.source->Orientation());
    reference.size = Grid_For(picture.width, picture.height, line_width);
  }
  return reference;
}

// Failure messages print the kind as a number: 0 for memory, 1 for a file, 2 for a stream.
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
    const Reduced_Reference reduced = Reduced_Reference_Of(bytes, size);
    const int width = reference.decoded.picture.width, height = reference.decoded.picture.height;
    for (int y = 0; y < size.rows; ++y) {
      for (int x = 0; x < size.columns; ++x) {
        const int32_t wanted =
            reduced.factor > 1 ? Reduced_Point(reduced, size, width, height, x, y) : expected.Point(x, y);
        if (grid.Point(x, y) != wanted) {
          return ::testing::AssertionFailure() << "grid pixel (" << x << ", " << y << ") is " << std::hex
                                               << grid.Point(x, y) << ", expected " << wanted;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  if (reference.decoded.error == opened.error) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "whole picture: '" << reference.decoded.error << "', header: '"
                                       << opened.error << "'";
}

// EXPECT rather than ASSERT lets the remaining widths and inputs run after a mismatch.
void Expect_Same_Grids(const std::string& name, const Bytes& bytes, const std::vector<int>& line_widths) {
  for (const int line_width : line_widths) {
    for (const auto kind : {Input_Kind::Memory, Input_Kind::File, Input_Kind::Stream}) {
      EXPECT_TRUE(Same_Grid(bytes, line_width, kind))
          << name << " at " << line_width << " characters, input " << static_cast<int>(kind);
    }
  }
}

TEST(Streaming, GridIsTheWholePicturesGrid) {
  for (const auto& picture : Scene_Pictures()) {
    // Same_Grid also accepts two equal refusals, so without this check a scene that neither way
    // can decode would pass.
    ASSERT_TRUE(Decode_Picture(picture.bytes).Ok()) << picture.name;
    Expect_Same_Grids(picture.name, picture.bytes, {20, 61, 160});
  }
}

// Cut anywhere, a file is refused for the same reason, or shown the same,
// whichever rows are asked for.
TEST(Streaming, FileCutShortGivesTheSameAnswer) {
  for (const auto& picture : Scene_Pictures()) {
    const size_t size = picture.bytes.size();
    // A picture of 1000 bytes is cut to 333, 900, 960, 997 and 999. The sizes are unsigned, so a
    // scene needs at least 40 bytes, or size - 40 would wrap round to a huge count.
    for (const size_t kept : {size / 3, size * 9 / 10, size - 40, size - 3, size - 1}) {
      const Bytes cut(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
      // The cut picture may still decode or may be refused; only a difference between the two ways
      // fails the test.
      Expect_Same_Grids(picture.name + " cut to " + std::to_string(kept) + " bytes", cut, {20, 160});
    }
  }
}

TEST(Streaming, CrossBuildFixturesGiveTheSameGrid) {
  const std::filesystem::path folder = GLYPHORA_TEST_PICTURES;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    // The comparison is case-sensitive, so a name ending in .JPG would be passed over and not
    // counted.
    if (extension != ".bmp" && extension != ".gif" && extension != ".jpg") continue;
    ++seen;
    Expect_Same_Grids(entry.path().filename().string(), testing::Read_File(entry.path().string()), {20, 60, 160});
  }
  // Keeps the test from passing with little or nothing compared when the folder holds too few
  // pictures.
  EXPECT_GE(seen, 10);
}

// The program's text from a file and from standard input, against the text
// written from the whole picture's grid with the same settings, the picture
// as it is shown.
TEST(Streaming, ProgramWritesTheSameText) {
  testing::Scratch_Folder folder;
  std::vector<Picture_Case> cases = Scene_Pictures();
  for (const auto& entry : std::filesystem::directory_iterator(GLYPHORA_TEST_PICTURES)) {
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

      const Reference reference = Shown_Reference_Of(picture.bytes, 97);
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

// A progressive JPEG in fine mode from standard input as from a file: at 20
// characters read from its DC coefficients, at 40 by libjpeg at 1/4 after the
// DC reader has read its header from the stream.
TEST(Streaming, ProgressiveJpegInFineModeFromStandardInput) {
  testing::Scratch_Folder folder;
  for (const auto& picture : Scene_Pictures()) {
    if (picture.name != "JPEG progressive 4:2:0") continue;
    const std::string path = folder.Path("picture.jpg");
    testing::Write_File(path, picture.bytes);
    for (const std::string width : {"20", "40"}) {
      SCOPED_TRACE("width " + width);
      std::string texts[2];
      for (int i = 0; i < 2; ++i) {
        std::istringstream in(std::string(picture.bytes.begin(), picture.bytes.end()));
        std::ostringstream out, err;
        ASSERT_EQ(Run_Glyphora({"--fine", "--no-header", "-w", width, i == 0 ? path : "-"}, in, out, err), Exit_Ok)
            << err.str();
        texts[i] = out.str();
      }
      EXPECT_FALSE(texts[0].empty());
      EXPECT_EQ(texts[0], texts[1]);
    }
    return;
  }
  FAIL() << "no progressive JPEG among the scene pictures";
}

}  // namespace
}  // namespace glyphora::cli
