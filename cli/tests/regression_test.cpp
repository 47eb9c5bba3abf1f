// Inputs that once crashed a reader, made it hold too much memory or take too
// long (cli/tests/regression/, kept from fuzzing), and the fuzzing seeds: each
// goes through every reader and through the whole front end, which must answer
// with a picture or a reason, with text art or a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/fuzz/whole_path.h"
#include "cli/picture_decode.h"
#include "cli/tests/picture_writers.h"

namespace glyphora::cli {
namespace {

std::vector<std::filesystem::path> Files_Under(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

::testing::AssertionResult Sound(const Decode_Result& result) {
  if (!result.Ok()) return ::testing::AssertionSuccess();
  const Picture& p = result.picture;
  if (p.width > 0 && p.height > 0 && p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "a picture of " << p.width << "x" << p.height << " with "
                                       << p.pixels.size() << " pixels";
}

::testing::AssertionResult Sound(const Whole_Path_Run& run) {
  if (run.exit_code == Exit_Ok && !run.out.empty()) return ::testing::AssertionSuccess();
  if (run.exit_code == Exit_Failed && run.out.empty() && run.err.rfind("glyphora: standard input: ", 0) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "exit " << run.exit_code << ", " << run.out.size()
                                       << " bytes of output, message: " << run.err;
}

// The whole-path target's inputs start with the byte that chooses the width;
// the readers' inputs are pictures alone, given here a width of 60.
Whole_Path_Run Whole_Path(const std::filesystem::path& file, const testing::Bytes& bytes) {
  if (file.filename().string().rfind("text_art", 0) == 0 || file.parent_path().filename() == "text_art") {
    return Run_Whole_Path(bytes);
  }
  testing::Bytes with_width = {40};
  with_width.insert(with_width.end(), bytes.begin(), bytes.end());
  return Run_Whole_Path(with_width);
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
    EXPECT_TRUE(Sound(Whole_Path(file, bytes)));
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
  ASSERT_GE(files.size(), 30u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const testing::Bytes bytes = testing::Read_File(file.string());
    if (file.parent_path().filename() != "text_art") {
      const Decode_Result result = Decode_Picture(bytes);
      EXPECT_TRUE(result.Ok()) << result.error;
    }
    const Whole_Path_Run run = Whole_Path(file, bytes);
    EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
  }
}

}  // namespace
}  // namespace glyphora::cli
