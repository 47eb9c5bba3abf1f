// The page's conversion gives what the command-line front end writes for the
// same picture and settings, in both encodings, and refuses what it refuses.
#include "web/page_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"
#include "fine/glyph_measure.h"
#include "fine/ink_measures.h"

namespace glyphora::web {
namespace {

std::vector<uint8_t> File_Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The front end's output for `args`, which name the picture last (none: the
// built-in one); the picture is given as standard input when `picture` is set,
// so that the header records no path.
std::string Front_End_Output(std::vector<std::string> args) {
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run_Glyphora(args, in, out, err), cli::Exit_Ok) << err.str();
  return out.str();
}

std::vector<std::string> Options_Of(const Page_Settings& settings, const char* encoding) {
  std::vector<std::string> args{"-w", std::to_string(settings.width), "-c", std::to_string(settings.correction),
                                "--encoding", encoding};
  if (settings.negative) args.push_back("-n");
  if (settings.fine) args.push_back("--fine");
  return args;
}

struct Page_Case {
  const char* picture;  // in the cross-build fixtures; nullptr: the built-in picture
  Page_Settings settings;
};

class Same_As_Front_End : public ::testing::TestWithParam<Page_Case> {};

TEST_P(Same_As_Front_End, InBothEncodings) {
  const Page_Case& c = GetParam();
  std::vector<uint8_t> bytes;
  std::string name;
  if (c.picture) {
    name = c.picture;
    bytes = File_Bytes(std::string(GLYPHORA_TEST_PICTURES) + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
  }
  const Page_Art art = Convert_For_Page(bytes, name, c.settings);
  ASSERT_EQ(art.error, "");
  for (const char* encoding : {"utf-8", "cp932"}) {
    SCOPED_TRACE(encoding);
    std::vector<std::string> args = Options_Of(c.settings, encoding);
    // The front end records the picture's path as given: here the bare name,
    // as the page records the name the browser gives.
    if (c.picture) args.push_back(std::string(GLYPHORA_TEST_PICTURES) + "/" + name);
    std::string expected = Front_End_Output(args);
    if (c.picture) {
      // The header names the path given; the page's names the file alone.
      // "■" takes three bytes in UTF-8 and two in code page 932.
      const size_t after_mark = std::string(encoding) == "cp932" ? 2 : 3;
      const std::string folder = std::string(GLYPHORA_TEST_PICTURES) + "/";
      ASSERT_EQ(expected.compare(after_mark, folder.size(), folder), 0);
      expected.erase(after_mark, folder.size());
    }
    EXPECT_EQ(std::string(encoding) == "cp932" ? art.cp932 : art.utf8, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Page, Same_As_Front_End,
    ::testing::Values(Page_Case{nullptr, {}}, Page_Case{nullptr, {20, 0, false, false, false}},
                      Page_Case{nullptr, {160, 0, false, false, false}}, Page_Case{nullptr, {60, -12, true, false, false}},
                      Page_Case{nullptr, {60, 30, false, false, false}}, Page_Case{nullptr, {60, 0, false, true, false}},
                      Page_Case{nullptr, {97, 7, true, true, false}}, Page_Case{"quad-64x48.gif", {61, 0, false, false, false}},
                      Page_Case{"quad-64x48-rle4.bmp", {160, -5, false, true, false}},
                      Page_Case{"interlaced-64x48.gif", {20, 0, true, false, false}},
                      Page_Case{"quad-64x48-exif-turned-right.jpg", {33, 0, false, true, false}}),
    [](const ::testing::TestParamInfo<Page_Case>& param) {
      const Page_Settings& s = param.param.settings;
      std::string name = std::string(param.param.picture ? "Picture" : "Sample") + std::to_string(param.index) + "_w" +
                         std::to_string(s.width) + "_c" + std::to_string(s.correction + 30);
      if (s.negative) name += "_negative";
      if (s.fine) name += "_fine";
      return name;
    });

// The HTML and SVG files the page saves, with colour and without, are what
// the front end writes with -f (and --color=full); the text is the same
// with colour as without, and each character's colour comes with it.
TEST(Page_Conversion, FilesAreTheFrontEndsAndColourChangesNoCharacter) {
  const std::vector<uint8_t> quad = File_Bytes(std::string(GLYPHORA_TEST_PICTURES) + "/quad-64x48.bmp");
  ASSERT_FALSE(quad.empty());
  for (const bool colour : {false, true}) {
    for (const bool fine : {false, true}) {
      SCOPED_TRACE(std::string(colour ? "colour" : "plain") + (fine ? " fine" : ""));
      const Page_Settings settings{44, -3, false, fine, colour};
      const Page_Art art = Convert_For_Page(quad, "", settings);
      ASSERT_EQ(art.error, "");
      ASSERT_TRUE(art.art);
      EXPECT_EQ(art.utf8, Convert_For_Page(quad, "", {44, -3, false, fine, false}).utf8);
      EXPECT_EQ(art.colours.size(), colour ? 3u * 44u * static_cast<size_t>(art.size.rows) : 0u);
      if (colour) {
        // The quadrants: red at the top left, white at the bottom right, 3
        // steps of 255 / 40 darker.
        EXPECT_EQ(std::vector<uint8_t>(art.colours.begin(), art.colours.begin() + 3), (std::vector<uint8_t>{236, 0, 0}));
        EXPECT_EQ(std::vector<uint8_t>(art.colours.end() - 3, art.colours.end()), (std::vector<uint8_t>{236, 236, 236}));
      }
      std::vector<std::string> args = Options_Of(settings, "utf-8");
      const auto encoding = std::find(args.begin(), args.end(), "--encoding");
      args.erase(encoding, encoding + 2);  // the files are UTF-8 always
      if (colour) args.push_back("--color=full");
      for (const auto& [format, name] : {std::pair{Page_File::Html, "html"}, std::pair{Page_File::Svg, "svg"}}) {
        SCOPED_TRACE(name);
        std::vector<std::string> with_format = args;
        with_format.insert(with_format.end(), {"-f", name, "-"});
        std::istringstream in(std::string(quad.begin(), quad.end()));
        std::ostringstream out, err;
        ASSERT_EQ(cli::Run_Glyphora(with_format, in, out, err), cli::Exit_Ok) << err.str();
        EXPECT_EQ(Art_File(*art.art, format), out.str());
      }
    }
  }
}

// Fine mode in a palette built from a font's measures, as the page builds one
// from what the browser drew, is the front end's --font art in that font.
TEST(Page_Conversion, FineModeInMeasuresOfAFontIsTheFrontEndsArtInIt) {
  const fine::Font_Cells cells = fine::Measure_Font_Cells(GLYPHORA_TEST_FONT);
  ASSERT_EQ(cells.error, std::nullopt);
  const fine::Measured_Palette built = fine::Palette_Of_Measures(fine::Full_Width_Characters(), cells.measures);
  ASSERT_TRUE(built.palette);
  const std::vector<uint8_t> quad = File_Bytes(std::string(GLYPHORA_TEST_PICTURES) + "/quad-64x48.bmp");
  ASSERT_FALSE(quad.empty());
  for (const Page_Settings settings : {Page_Settings{60, 0, false, true, false, &*built.palette},
                                       Page_Settings{33, -7, true, true, false, &*built.palette}}) {
    SCOPED_TRACE(settings.width);
    const Page_Art art = Convert_For_Page(quad, "", settings);
    ASSERT_EQ(art.error, "");
    std::vector<std::string> args = Options_Of(settings, "utf-8");
    args.insert(args.end(), {"--font", GLYPHORA_TEST_FONT, "-"});
    std::istringstream in(std::string(quad.begin(), quad.end()));
    std::ostringstream out, err;
    setenv("XDG_CACHE_HOME", ::testing::TempDir().c_str(), 1);  // its palette cache, not the user's
    ASSERT_EQ(cli::Run_Glyphora(args, in, out, err), cli::Exit_Ok) << err.str();
    EXPECT_EQ(art.utf8, out.str());
    Page_Settings builtin = settings;
    builtin.fine_palette = nullptr;
    EXPECT_NE(art.utf8, Convert_For_Page(quad, "", builtin).utf8);
  }
}

// A phone's photograph: the quadrants (red, lime / blue, white) stored as
// they are, with an Exif block saying to show them turned a quarter
// clockwise, as the browser shows the file: 48 x 64, blue at the top left,
// red at the top right, white at the bottom left and lime at the bottom right.
TEST(Page_Conversion, AJpegStoredSidewaysComesOutUpright) {
  const std::vector<uint8_t> turned = File_Bytes(std::string(GLYPHORA_TEST_PICTURES) + "/quad-64x48-exif-turned-right.jpg");
  ASSERT_FALSE(turned.empty());
  for (const bool fine : {false, true}) {
    SCOPED_TRACE(fine ? "fine" : "default");
    const Page_Art art = Convert_For_Page(turned, "phone.jpg", {20, 0, false, fine, true});
    ASSERT_EQ(art.error, "");
    EXPECT_EQ(art.picture_width, 48);
    EXPECT_EQ(art.picture_height, 64);
    EXPECT_EQ(art.size.columns, 20);
    EXPECT_EQ(art.size.rows, 26);
    EXPECT_EQ(art.utf8.rfind("■phone.jpg　文字数 20×26", 0), 0u);
    const auto colour_at = [&](int x, int y) {
      const size_t at = 3 * (static_cast<size_t>(y) * 20 + static_cast<size_t>(x));
      return std::vector<int>(art.colours.begin() + static_cast<std::ptrdiff_t>(at),
                              art.colours.begin() + static_cast<std::ptrdiff_t>(at + 3));
    };
    const struct {
      int x, y;
      std::vector<int> colour;
    } corners[] = {{0, 0, {0, 0, 255}}, {19, 0, {255, 0, 0}}, {0, 25, {255, 255, 255}}, {19, 25, {0, 255, 0}}};
    for (const auto& corner : corners) {
      const std::vector<int> got = colour_at(corner.x, corner.y);
      for (size_t channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(got[channel], corner.colour[channel], 4) << corner.x << ", " << corner.y << " channel " << channel;
      }
    }
  }
}

TEST(Page_Conversion, SettingsOutsideTheirRangesAreTakenToTheNearestEnd) {
  const Page_Art wide = Convert_For_Page({}, "", {500, 99, false, false, false});
  const Page_Art widest = Convert_For_Page({}, "", {160, 30, false, false, false});
  EXPECT_EQ(wide.utf8, widest.utf8);
  const Page_Art narrow = Convert_For_Page({}, "", {-3, -99, false, false, false});
  const Page_Art narrowest = Convert_For_Page({}, "", {20, -30, false, false, false});
  EXPECT_EQ(narrow.utf8, narrowest.utf8);
  EXPECT_EQ(narrowest.size.columns, 20);
}

TEST(Page_Conversion, APictureThatCannotBeReadGivesItsReasonAndNoText) {
  struct Bad_Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A BMP header that claims 100000 x 100000 pixels, and nothing behind it.
  std::vector<uint8_t> huge{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0xA0, 0x86, 0x01, 0,
                            0xA0, 0x86, 0x01, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<Bad_Case> cases{
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}},
      {"a cut GIF", {'G', 'I', 'F', '8', '9', 'a', 10, 0}},
      {"an over-large header", huge},
      {"a named empty file", {}},
  };
  for (const Bad_Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Page_Art art = Convert_For_Page(c.bytes, "bad.bmp", {});
    EXPECT_NE(art.error, "");
    EXPECT_EQ(art.utf8, "");
    EXPECT_EQ(art.cp932, "");
  }
}

}  // namespace
}  // namespace glyphora::web
