// Inputs that once crashed a reader, made it hold too much memory or take too
// long (pictures/tests/regression/, kept from fuzzing), and the fuzzing seeds:
// each goes through every reader, which must answer with a picture or a
// reason. The front end's tests take the same inputs through the whole path
// from bytes to text (cli/tests/regression_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/tests/files_under.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using pictures::testing::Files_Under;

::testing::AssertionResult Sound(const Decode_Result& result) {
  if (!result.Ok()) return ::testing::AssertionSuccess();
  const Picture& p = result.picture;
  if (p.width > 0 && p.height > 0 && p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "a picture of " << p.width << "x" << p.height << " with "
                                       << p.pixels.size() << " pixels";
}

TEST(Regression, FuzzingFindingsGetAnAnswer) {
  const auto files = Files_Under(GLYPHORA_REGRESSION_INPUTS);
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const testing::Bytes bytes = testing::Read_File(file.string());
    for (auto decode : {Decode_Bmp, Decode_Gif, Decode_Jpeg, Decode_Png, Decode_Picture}) {
      EXPECT_TRUE(Sound(decode(bytes)));
    }
  }
}

TEST(Regression, ArithmeticJpegWhoseDataEndsAtAMarkerIsCutShort) {
  // Over 33 million pixels claimed, a few bytes of arithmetic-coded data, then
  // a marker: the decoder would make up all the rest without a word.
  for (const char* name : {"jpeg-arithmetic-data-ends-at-a-marker.jpg",  // a comment
                           "jpeg-arithmetic-data-ends-at-a-restart-marker.jpg"}) {  // with no restart interval
    SCOPED_TRACE(name);
    const testing::Bytes bytes = testing::Read_File(std::string(GLYPHORA_REGRESSION_INPUTS) + "/" + name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Decode_Jpeg(bytes).error, "JPEG: the file is cut short");
  }
}

TEST(Regression, FuzzingSeedsAreGoodPictures) {
  const auto files = Files_Under(GLYPHORA_FUZZ_SEEDS);
  ASSERT_GE(files.size(), 15u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const Decode_Result result = Decode_Picture(testing::Read_File(file.string()));
    EXPECT_TRUE(result.Ok()) << result.error;
  }
}

}  // namespace
}  // namespace glyphora::pictures
