// Inputs that once crashed a reader, made it hold too much memory or take too
// long (pictures/tests/regression/, kept from fuzzing), and the fuzzing seeds:
// each goes through the whole front end, which must answer with text art or a
// message. The readers' tests take the same inputs through every reader
// (pictures/tests/regression_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/fuzz/whole_path.h"
#include "cli/tests/picture_helpers.h"
#include "pictures/tests/files_under.h"

namespace glyphora::cli {
namespace {

using pictures::testing::Files_Under;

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
    EXPECT_TRUE(Sound(Whole_Path(file, testing::Read_File(file.string()))));
  }
}

// The readers' seeds (pictures/fuzz/seeds) and the whole path's own
// (cli/fuzz/seeds/text_art).
TEST(Regression, FuzzingSeedsGiveTextArt) {
  std::vector<std::filesystem::path> files = Files_Under(GLYPHORA_PICTURE_SEEDS);
  for (const auto& file : Files_Under(GLYPHORA_TEXT_ART_SEEDS)) files.push_back(file);
  ASSERT_GE(files.size(), 30u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const Whole_Path_Run run = Whole_Path(file, testing::Read_File(file.string()));
    EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
  }
}

}  // namespace
}  // namespace glyphora::cli
