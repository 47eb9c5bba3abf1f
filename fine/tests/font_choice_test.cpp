// FILE:N as --font and the palette tool read it: where the face number ends
// the path and where the colon belongs to the path.
#include "fine/font_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace glyphora::fine {
namespace {

namespace fs = std::filesystem;

TEST(Parse_Font_Choice, AFaceNumberEndsThePathOnlyWhenNoFileHasTheWholeName) {
  // Nothing under `none` exists; `there` holds a file named "b.ttc:2".
  const fs::path folder = fs::path(::testing::TempDir()) / ("glyphora-font-choice-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "there");
  std::ofstream(folder / "there" / "b.ttc:2") << "a font whose name ends as a face number does";
  const std::string none = (folder / "none").string();
  const std::string there = (folder / "there").string();

  const struct {
    std::string text;
    std::string path;
    int face;
  } cases[] = {
      {none + "/a.ttc", none + "/a.ttc", 0},
      {none + "/a.ttc:0", none + "/a.ttc", 0},
      {none + "/a.ttc:12", none + "/a.ttc", 12},
      {none + "/a.ttc:007", none + "/a.ttc", 7},
      {none + "/a.ttc:999", none + "/a.ttc", 999},
      {"relative.ttc:1", "relative.ttc", 1},
      // The last colon is the one that counts.
      {none + "/a.ttc:1:2", none + "/a.ttc:1", 2},
      {none + "/dir:1/a.ttc:2", none + "/dir:1/a.ttc", 2},
      // What is not one to three digits after the last colon belongs to the path.
      {none + "/a:b.ttf", none + "/a:b.ttf", 0},
      {none + "/dir:1/a.ttc", none + "/dir:1/a.ttc", 0},
      {none + "/a.ttc:", none + "/a.ttc:", 0},
      {none + "/a.ttc:x", none + "/a.ttc:x", 0},
      {none + "/a.ttc:-1", none + "/a.ttc:-1", 0},
      {none + "/a.ttc: 1", none + "/a.ttc: 1", 0},
      {none + "/a.ttc:1000", none + "/a.ttc:1000", 0},
      {none + "/a.ttc:99999999999", none + "/a.ttc:99999999999", 0},
      // A file that has the whole name is the one named.
      {there + "/b.ttc:2", there + "/b.ttc:2", 0},
      {there + "/b.ttc:3", there + "/b.ttc", 3},
  };
  for (const auto& c : cases) {
    const Font_Choice choice = Parse_Font_Choice(c.text);
    EXPECT_EQ(choice.path, c.path) << c.text;
    EXPECT_EQ(choice.face, c.face) << c.text;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace glyphora::fine
