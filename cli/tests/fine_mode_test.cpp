// The front end's fine mode: its options and header, every picture format,
// the JPEG read reduced, and the font named with --font, its errors (in
// English and in Japanese) and its cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "cli/cli_options.h"
#include "cli/fine_mode.h"
#include "cli/glyphora_cli.h"
#include "cli/tests/japanese_messages.h"
#include "cli/tests/picture_helpers.h"
#include "messages/messages.h"
#include "cli/tests/run_in_process.h"
#include "fine/builtin_palette.h"
#include "platform/text.h"

namespace glyphora::cli {
namespace {

using messages::_;
using pictures::Picture;
using pictures::Rgb;
using testing::Bytes;
using testing::Glyphora;
using testing::Japanese_Messages;
using testing::Run_Output;
using testing::Scratch_Folder;

// With ":7" added, this path also serves as a request for a face the file lacks, so the same file
// takes part in the refusals and in the cache test.
constexpr const char* Test_Font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Gives the header as element 0 and the rows of art after it. Text after the last CRLF is dropped,
// so "ab\r\ncd" gives one line. The lines are decoded from UTF-8, so their size counts characters:
// a row of 20 full-width characters has size 20, not 60.
std::vector<Text> Lines(const std::string& utf8) {
  std::vector<Text> lines;
  size_t start = 0;
  for (size_t end; (end = utf8.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(Text_From_Utf8(utf8.substr(start, end - start)));
  }
  return lines;
}

// Diagonal shading with a dark disc: tones, edges and a smooth ramp, in greys
// that a GIF's palette holds exactly.
int Grey_At(int x, int y, int width, int height) {
  // The disc's centre lies right of the middle, so a picture read mirrored would not give the same
  // art.
  const double dx = x - width * 0.6, dy = y - height * 0.5;
  // The radius is a third of the height: at 96 x 72 the disc has its centre at (57.6, 36) and a
  // radius of 24.
  if (dx * dx + dy * dy < height * height / 9.0) return 20;
  // The ramp stays lighter than the disc, so the disc's edge shows everywhere. It starts at 255 in
  // the top left corner; at 96 x 72 the last pixel gives 255 - 166 * 200 / 168 = 58, and no size
  // brings it below 56.
  return 255 - (x + y) * 200 / (width + height);
}

// The three channels are equal at every pixel, which As_Gif relies on when it takes one byte of
// the colour as the index.
Picture Test_Picture(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = Grey_At(x, y, width, height);
      picture.Set(x, y, Rgb(v, v, v));
    }
  }
  return picture;
}

// The BMP is the plain form the other formats are measured against. The lambda holds the picture
// by reference, which is enough because Make_Bmp is called before this function returns.
Bytes As_Bmp(const Picture& picture) {
  testing::Bmp_Layout layout{.width = picture.width, .height = picture.height, .bits = 24};
  layout.pixel = [&picture](int x, int y) { return static_cast<uint32_t>(picture.At(x, y)); };
  return testing::Make_Bmp(layout);
}

Bytes As_Png(const Picture& picture) {
  std::vector<uint8_t> rgba;
  for (const int32_t colour : picture.pixels) {
    const auto c = static_cast<uint32_t>(colour);
    // The packed colour is taken apart from its low byte upwards, and alpha is 255 so that no
    // background can mix into the tones.
    rgba.insert(rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 255});
  }
  return testing::Make_Png(picture.width, picture.height, rgba);
}

// Interlaced: the rows come in Adam7's seven passes.
Bytes As_Interlaced_Png(const Picture& picture) {
  // Colour type 2 is plain RGB without alpha, so this picture differs from As_Png's in its sample
  // layout as well as in the order of its rows.
  testing::Png_Layout layout{.width = picture.width, .height = picture.height, .colour_type = 2, .interlaced = true};
  layout.sample = [&picture](int x, int y, int channel) {
    // Channel 0 is the low byte, the same order in which As_Png writes the bytes.
    return (static_cast<uint32_t>(picture.At(x, y)) >> (8 * channel)) & 0xFF;
  };
  return testing::Make_Png(layout);
}

// The palette maps each index to the grey of the same value, so a pixel's low byte is its index
// and no tone is rounded. This holds for grey pictures; a coloured one would keep one channel of
// its three.
Bytes As_Gif(const Picture& picture) {
  std::vector<GifColorType> greys(256);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<GifByteType>(i);
    greys[static_cast<size_t>(i)] = {v, v, v};
  }
  testing::Gif_Frame frame;
  frame.width = picture.width;
  frame.height = picture.height;
  for (const int32_t colour : picture.pixels) frame.indexes.push_back(static_cast<uint8_t>(colour & 0xFF));
  return testing::Make_Gif(picture.width, picture.height, greys, {frame});
}

// Looks up the ink of a character found in the art, so that two texts can be compared by tone
// where their characters differ.
std::map<char16_t, float> Builtin_Inks() {
  std::map<char16_t, float> inks;
  for (const auto& g : fine::Builtin_Glyphs()) inks[g.code] = g.ink;
  return inks;
}

// The mean difference of ink, cell by cell, between two texts of one size.
double Ink_Difference(const std::vector<Text>& a, const std::vector<Text>& b) {
  // Built on the first call and kept, as the palette is the same for every comparison.
  static const auto inks = Builtin_Inks();
  double sum = 0;
  size_t count = 0;
  // Row 0 is the header, whose characters are not art.
  for (size_t row = 1; row < a.size(); ++row) {
    // Row and column come from a alone, so b must be at least as large; the callers assert equal
    // line counts first. at() throws for a character outside the built-in palette, so art drawn
    // with another font cannot be compared here.
    for (size_t x = 0; x < a[row].size(); ++x, ++count) sum += std::abs(inks.at(a[row][x]) - inks.at(b[row][x]));
  }
  // A text with a header and no rows gives 0 / 0, which is NaN and fails the callers' EXPECT_LT
  // instead of passing as no difference.
  return sum / static_cast<double>(count);
}


// Sets XDG_CACHE_HOME for one test.
class Cache_Home {
 public:
  explicit Cache_Home(const std::string& path) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("XDG_CACHE_HOME")) saved_ = old;
    ::setenv("XDG_CACHE_HOME", path.c_str(), 1);
  }
  ~Cache_Home() {
    // An empty optional means the variable was not set at all. That is kept apart from a variable
    // set to an empty string, so each is put back as it was.
    if (saved_) {
      ::setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(Fine_Options, FineAndFont) {
  EXPECT_TRUE(Parse_Cli_Options({"--fine"}).options.fine);
  EXPECT_FALSE(Parse_Cli_Options({}).options.fine);
  // The option takes just the next argument; pic.jpg after it remains a picture.
  const Parse_Result font = Parse_Cli_Options({"--font", "a.ttf", "pic.jpg"});
  EXPECT_TRUE(font.options.fine);  // a font is only used by fine art
  EXPECT_EQ(font.options.font, "a.ttf");
  // The face number stays part of the value here; parsing the options does not split it off.
  EXPECT_EQ(Parse_Cli_Options({"--font=b.ttc:1"}).options.font, "b.ttc:1");
  // An empty value and a missing one are told apart, each with its own message.
  EXPECT_EQ(Parse_Cli_Options({"--font="}).error, "--font needs a font file");
  EXPECT_EQ(Parse_Cli_Options({"--font"}).error, "--font needs a value");
  EXPECT_EQ(Parse_Cli_Options({"--fine=yes"}).error, "--fine takes no value");
}

TEST(Fine_Mode, TheHeaderSaysTheModeAfterTheDefaultParts) {
  // At 20 characters each one covers 2 x 2 pixels of the 40 x 10 picture, hence the 5 rows in the
  // headers.
  const Bytes bmp = As_Bmp(Test_Picture(40, 10));
  struct Case {
    std::vector<std::string> args;
    std::u16string header;
  };
  // The second case gives -n before -c, yet its header names the brightness first: the order of
  // the parts is fixed, not taken from the command line.
  const Case cases[] = {
      {{"--fine", "-w", "20", "-"}, u"■　文字数 20×5　精細表示"},
      {{"--fine", "-w", "20", "-n", "-c", "-5", "-"}, u"■　文字数 20×5　明度補正-5　ネガティブ指定　精細表示"},
  };
  for (const Case& c : cases) {
    const Run_Output run = Glyphora(c.args, bmp);
    ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
    const auto lines = Lines(run.out);
    // The header and 5 rows. This has to be an ASSERT, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], c.header);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 20u);
  }
  // The built-in sample has the same grid as in the default mode.
  const auto sample = Lines(Glyphora({"--fine"}).out);
  EXPECT_EQ(sample[0], u"■　文字数 60×56　精細表示");
  EXPECT_EQ(sample.size(), 57u);
}

TEST(Fine_Mode, EveryFormatGivesTheSameArt) {
  const Picture picture = Test_Picture(96, 72);
  // The reference for the whole test: 96 / 24 = 4 pixels to a character, so 72 / 4 = 18 rows and
  // the header. Checking the 19 lines first keeps several empty outputs from comparing equal.
  const auto bmp = Lines(Glyphora({"--fine", "-w", "24", "-"}, As_Bmp(picture)).out);
  ASSERT_EQ(bmp.size(), 19u);
  EXPECT_EQ(Lines(Glyphora({"--fine", "-w", "24", "-"}, As_Png(picture)).out), bmp);
  EXPECT_EQ(Lines(Glyphora({"--fine", "-w", "24", "-"}, As_Interlaced_Png(picture)).out), bmp);
  EXPECT_EQ(Lines(Glyphora({"--fine", "-w", "24", "-"}, As_Gif(picture)).out), bmp);
  // The colours too, byte for byte.
  const std::vector<std::string> in_colour = {"--fine", "-w", "24", "-f", "html", "--color=full", "-"};
  EXPECT_EQ(Glyphora(in_colour, As_Interlaced_Png(picture)).out, Glyphora(in_colour, As_Bmp(picture)).out);
  // JPEG's loss moves a few characters, not the tones.
  const auto jpeg = Lines(Glyphora({"--fine", "-w", "24", "-"}, testing::Make_Jpeg(picture)).out);
  // Ink_Difference walks both texts by the size of the first, so unequal sizes must stop the test
  // here.
  ASSERT_EQ(jpeg.size(), bmp.size());
  EXPECT_LT(Ink_Difference(jpeg, bmp), 0.03);
}

TEST(Fine_Mode, AJpegReadReducedKeepsTheTones) {
  // 800 x 600 at 20 characters: the JPEG is decoded at 1/8 (100 x 75) and
  // sampled from block means; the same picture as a PNG is sampled whole.
  const Picture picture = Test_Picture(800, 600);
  // 800 / 20 = 40 pixels to a character gives 600 / 40 = 15 rows; the reduced JPEG has 5 pixels to
  // a character and 75 / 5 = 15, the same grid.
  const auto whole = Lines(Glyphora({"--fine", "-w", "20", "-"}, As_Png(picture)).out);
  const auto reduced = Lines(Glyphora({"--fine", "-w", "20", "-"}, testing::Make_Jpeg(picture)).out);
  ASSERT_EQ(whole.size(), 16u);
  ASSERT_EQ(reduced.size(), whole.size());
  EXPECT_LT(Ink_Difference(reduced, whole), 0.03);
}

TEST(Fine_Mode, TheSameInputGivesTheSameTextWhateverTheSeed) {
  // 64 x 48 at 30 characters is 30 * 48 / 64 = 22.5 rows, which becomes the 22 counted below.
  const Bytes bmp = As_Bmp(Test_Picture(64, 48));
  const Run_Output first = Glyphora({"--fine", "-w", "30", "-"}, bmp);
  EXPECT_EQ(Glyphora({"--fine", "-w", "30", "-"}, bmp).out, first.out);
  // The seed is accepted but changes nothing in fine mode, unlike in the default mode.
  EXPECT_EQ(Glyphora({"--fine", "-w", "30", "--seed", "99", "-"}, bmp).out, first.out);
  // In code page 932 every character is two bytes.
  const Run_Output cp932 = Glyphora({"--fine", "-w", "30", "--encoding", "cp932", "-"}, bmp);
  // The header is left out of the count because its digits and space take one byte each.
  const size_t header_end = cp932.out.find("\r\n") + 2;
  // 22 rows of 30 * 2 bytes and a CRLF: 22 * 62 = 1364.
  EXPECT_EQ(cp932.out.size() - header_end, 22u * (30 * 2 + 2));
}

TEST(Fine_Mode, EveryReasonAFontIsRefusedHasItsMessage) {
  const struct {
    fine::Font_Error error;
    const char* english;
    const char* japanese;
  } cases[] = {
      {fine::Font_Error::No_Such_File, "no such file", "ファイルがありません"},
      {fine::Font_Error::Unreadable, "cannot be read", "読めません"},
      {fine::Font_Error::Is_A_Folder, "is a folder, not a font file", "フォントファイルではなくフォルダーです"},
      {fine::Font_Error::Freetype_Cannot_Start, "FreeType cannot start", "FreeType を開始できません"},
      {fine::Font_Error::Not_A_Font_File, "not a font file FreeType can read",
       "FreeType で読めるフォントファイルではありません"},
      {fine::Font_Error::No_Such_Face, "the file holds no font of that number (counted from 0)",
       "ファイルにその番号のフォントはありません (番号は 0 から数えます)"},
      {fine::Font_Error::Not_Outline, "not an outline font", "アウトラインフォントではありません"},
      {fine::Font_Error::Cannot_Be_Drawn, "the font cannot be drawn at the size it is measured at",
       "測る大きさでフォントを描けません"},
      {fine::Font_Error::Not_Japanese, "not a Japanese font (it has no kana or kanji)",
       "日本語のフォントではありません (かなも漢字もありません)"},
  };
  // The English must be checked before the Japanese object below exists. The text is looked up at
  // each call of _, so the same table serves for both passes.
  for (const auto& c : cases) EXPECT_STREQ(_(Font_Error_Message(c.error)), c.english);
  const Japanese_Messages japanese;
  for (const auto& c : cases) EXPECT_STREQ(_(Font_Error_Message(c.error)), c.japanese);
}

TEST(Fine_Mode, ABadFontIsReportedAndNothingIsWritten) {
  Scratch_Folder folder;
  // The cache lies inside the scratch folder, so a cache folder made by a refused font would show
  // in the list of entries at the end.
  const Cache_Home cache(folder.Path("cache"));
  // A file that exists and has a font's name but not a font's contents, so the refusal must come
  // from reading it.
  testing::Write_File(folder.Path("notes.ttf"), {'n', 'o', 't', 'e', 's'});
  std::filesystem::create_directory(folder.Path("fonts.ttc"));
  struct Case {
    std::string font;
    std::string english;
    std::string japanese;
  };
  const Case cases[] = {
      {folder.Path("notes.ttf"), "not a font file FreeType can read", "FreeType で読めるフォントファイルではありません"},
      {folder.Path("missing.ttf"), "no such file", "ファイルがありません"},
      {folder.Path("fonts.ttc"), "is a folder, not a font file", "フォントファイルではなくフォルダーです"},
      {std::string(Test_Font) + ":7", "the file holds no font of that number (counted from 0)",
       "ファイルにその番号のフォントはありません (番号は 0 から数えます)"},
  };
  for (const bool in_japanese : {false, true}) {
    // Filled in the second round alone and destroyed at that round's end, so the English round
    // runs without it.
    std::optional<Japanese_Messages> japanese;
    if (in_japanese) japanese.emplace();
    for (const Case& c : cases) {
      // No picture is named, so the run would draw the built-in sample if the font were accepted;
      // the font is the one thing that can fail.
      const Run_Output run = Glyphora({"--font", c.font, "-o", folder.Path("art.txt")});
      EXPECT_EQ(run.exit_code, Exit_Failed);
      // Just the reason is translated. The font is named as it was given, with its ":7" where it
      // has one.
      EXPECT_EQ(run.err, "glyphora: " + c.font + ": " + (in_japanese ? c.japanese : c.english) + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
  // Checked after all eight runs: neither art.txt nor a cache folder has joined the two entries
  // made above.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"fonts.ttc", "notes.ttf"}));
}

TEST(Fine_Mode, AFontIsMeasuredOnceAndThenReadFromTheCache) {
  if (!std::filesystem::exists(Test_Font)) GTEST_SKIP() << "no " << Test_Font;
  Scratch_Folder folder;
  // A fresh cache folder makes the first run measure the font, whatever the user's own cache
  // holds.
  const Cache_Home cache(folder.Path("cache"));
  const Bytes bmp = As_Bmp(Test_Picture(64, 48));
  const Run_Output first = Glyphora({"--font", Test_Font, "-w", "30", "-"}, bmp);
  ASSERT_EQ(first.exit_code, Exit_Ok) << first.err;
  const auto cached = std::filesystem::directory_iterator(folder.Path("cache/glyphora"));
  // Has to stop the test when the folder is empty, as the end iterator must not be dereferenced
  // below.
  ASSERT_NE(cached, std::filesystem::directory_iterator());
  const std::filesystem::path cache_file = cached->path();
  const auto written = std::filesystem::last_write_time(cache_file);
  const Run_Output second = Glyphora({"--font", Test_Font, "-w", "30", "-"}, bmp);
  EXPECT_EQ(second.out, first.out);
  // Equal output alone would also come from measuring again; the unchanged write time shows that
  // the second run did not write the cache file anew.
  EXPECT_EQ(std::filesystem::last_write_time(cache_file), written);
  EXPECT_EQ(Lines(first.out)[0], u"■　文字数 30×22　精細表示");
}

}  // namespace
}  // namespace glyphora::cli
