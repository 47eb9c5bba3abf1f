// The rows of every picture in the form the readers store them (what fine
// mode reads whole), made colours again, against the whole picture decoded
// the straightforward way, from memory and from a stream; a file cut short is
// refused for the same reason.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/scene_pictures.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;

// A failure message shows the kind as its number, 0 for memory and 1 for a stream.
enum class Input_Kind { Memory, Stream };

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
  // Each pixel once: in its whole row, or in one part of it (a spaced row).
  std::vector<int> times_taken(picture.pixels.size());
  const std::string error = opened.source->Read_Stored([&](int y, const Stored_Row& row) {
    for (size_t k = 0; k < row.Pixels(static_cast<size_t>(picture.width)); ++k) {
      const size_t x = row.Column(k);
      ++times_taken.at(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x);
      picture.Set(static_cast<int>(x), y, row.Colour(k));
    }
  });
  if (!error.empty() || !reference.Ok()) {
    if (error == reference.error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "whole picture: '" << reference.error << "', stored rows: '" << error << "'";
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int times = times_taken[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
      if (times != 1) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") taken " << times << " times";
      }
      if (picture.At(x, y) != reference.picture.At(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << picture.At(x, y)
                                             << ", expected " << reference.picture.At(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Stored_Rows, AreTheWholePicturesRows) {
  for (const auto& picture : testing::Scene_Pictures()) {
    const size_t size = picture.bytes.size();
    for (const auto kind : {Input_Kind::Memory, Input_Kind::Stream}) {
      EXPECT_TRUE(Same_Stored_Rows(picture.bytes, kind)) << picture.name << ", input " << static_cast<int>(kind);
      // Without its last byte a file may or may not still decode, so only agreement is asked for.
      // A case needs at least one byte, or size - 1 would wrap around.
      for (const size_t kept : {size / 3, size - 1}) {
        const Bytes cut(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
        EXPECT_TRUE(Same_Stored_Rows(cut, kind)) << picture.name << " cut to " << kept << " bytes, input "
                                                 << static_cast<int>(kind);
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::pictures
