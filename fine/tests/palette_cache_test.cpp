// A named font's palette: measured once, then read from the cache.
#include "fine/palette_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glyphora::fine {
namespace {

namespace fs = std::filesystem;

// Checks that a font's palette is measured on the first load and read from disk on later ones, and
// what happens when the cache or the font is unusable. Each test gets a folder path under the
// temporary directory, cleared before and after it. The tests call the loader with a font and a
// cache folder, then judge it by the load's from_cache flag and error and by the files left on
// disk. Setting up doesn't create the folder, so a test that puts its own files there must create
// it first.
class Cache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = fs::path(::testing::TempDir()) / ("glyphora-cache-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Empty when the folder doesn't exist, since iterating a missing one would throw. Subfolders are
  // listed but not entered.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    if (fs::exists(folder_)) {
      for (const auto& entry : fs::directory_iterator(folder_)) files.push_back(entry.path());
    }
    return files;
  }

  fs::path folder_;
};

TEST_F(Cache, TheSecondLoadReadsWhatTheFirstMeasured) {
  const Font_Choice font{GLYPHORA_TEST_FONT, 0};
  const Palette_Load first = Load_Font_Palette(font, (folder_ / "glyphora").string());
  ASSERT_EQ(first.error, std::nullopt);
  ASSERT_TRUE(first.palette);
  EXPECT_FALSE(first.from_cache);
  // Files() doesn't descend, so folder_ now has to name the inner folder where the cache file
  // lies.
  folder_ /= "glyphora";  // the folders are made as needed
  ASSERT_EQ(Files().size(), 1u);

  const Palette_Load second = Load_Font_Palette(font, folder_.string());
  ASSERT_TRUE(second.palette);
  EXPECT_TRUE(second.from_cache);
  EXPECT_EQ(second.palette->Serialize(), first.palette->Serialize());
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(Cache, ACacheFileThatIsNotAPaletteIsMeasuredOver) {
  const Font_Choice font{GLYPHORA_TEST_FONT, 0};
  ASSERT_TRUE(Load_Font_Palette(font, folder_.string()).palette);
  const fs::path cached = Files().at(0);
  // The temporary stream closes at the end of this statement, so the damaged text is on disk
  // before the next load.
  std::ofstream(cached) << "glyphora ink palette 1\n3000 0 0 0";  // cut short
  const Palette_Load again = Load_Font_Palette(font, folder_.string());
  ASSERT_TRUE(again.palette);
  EXPECT_FALSE(again.from_cache);
  // Read from the cache this time: measuring again also replaced the damaged file.
  EXPECT_TRUE(Load_Font_Palette(font, folder_.string()).from_cache);
}

TEST_F(Cache, AnotherFaceOrAChangedFileHasAFileOfItsOwn) {
  fs::create_directories(folder_);
  const fs::path copy = folder_ / "copy.ttf";
  fs::copy_file(GLYPHORA_TEST_FONT, copy);
  const std::string cache = (folder_ / "cache").string();
  ASSERT_TRUE(Load_Font_Palette({copy.string(), 0}, cache).palette);
  // The bytes stay the same; only the modification time moves, and that alone must cause a new
  // measurement.
  fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(5));
  EXPECT_FALSE(Load_Font_Palette({copy.string(), 0}, cache).from_cache);
  // The entry for the earlier time stays beside the new one, hence two.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);
}

TEST_F(Cache, WithoutACacheFolderEveryLoadMeasures) {
  const Palette_Load load = Load_Font_Palette({GLYPHORA_TEST_FONT, 0}, "");
  ASSERT_TRUE(load.palette);
  EXPECT_FALSE(load.from_cache);
}

TEST_F(Cache, ABadFontSaysWhyAndLeavesNoCache) {
  fs::create_directories(folder_);
  const fs::path text = folder_ / "notes.ttf";
  std::ofstream(text) << "not a font";
  struct Case {
    std::string path;
    Font_Error error;
  };
  const Case cases[] = {
      {text.string(), Font_Error::Not_A_Font_File},
      {(folder_ / "missing.ttf").string(), Font_Error::No_Such_File},
      {folder_.string(), Font_Error::Is_A_Folder},
      {(folder_ / "notes.ttf" / "a.ttf").string(), Font_Error::Unreadable},  // a file taken for a folder
  };
  for (const Case& c : cases) {
    const Palette_Load load = Load_Font_Palette({c.path, 0}, (folder_ / "cache").string());
    EXPECT_FALSE(load.palette) << c.path;
    EXPECT_EQ(load.error, c.error) << c.path;
  }
  // None of the four failed loads may even create the cache folder.
  EXPECT_FALSE(fs::exists(folder_ / "cache"));
}

TEST(Cache_Folder, FollowsTheXdgRule) {
  const char* saved_xdg = std::getenv("XDG_CACHE_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; afterwards the pointers are only
  // tested for null.
  const std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";
  ::setenv("XDG_CACHE_HOME", "/var/cache/me", 1);
  ::setenv("HOME", "/home/me", 1);
  EXPECT_EQ(Cache_Folder(), "/var/cache/me/glyphora");
  ::setenv("XDG_CACHE_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(Cache_Folder(), "/home/me/.cache/glyphora");
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(Cache_Folder(), "/home/me/.cache/glyphora");
  ::unsetenv("HOME");
  // With neither variable there is no folder, and the loader takes an empty one as no cache.
  EXPECT_EQ(Cache_Folder(), "");
  // Both variables are unset by now, so one that was missing at the start simply stays missing.
  if (saved_xdg) ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
  if (saved_home) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace glyphora::fine
