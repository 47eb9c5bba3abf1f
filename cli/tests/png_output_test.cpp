// The PNG output (-f png) with the fonts installed here: the font found (the
// one named, or fontconfig's Japanese gothic, with fc-match faked), the
// errors of a font that cannot draw, and the art drawn and read back: its
// size, paper where a character is blank, ink that grows with the art's
// tones, each character in its colour.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/png_output.h"
#include "cli/tests/japanese_messages.h"
#include "cli/tests/picture_helpers.h"
#include "pictures/picture_decode.h"

namespace glyphora::cli {
namespace {

using Strings = std::vector<std::string>;
using engine::Rgb;

// Absolute paths of two installed fonts. Each test that opens one checks first that the file
// exists, and skips or leaves out that case when it does not.
const std::string Ipa_Gothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const std::string Noto_Sans_Cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Compared whole with the errors of both Find_Japanese_Font and Make_Png_Sink, so new wording in
// the front end has to be copied here.
const std::string No_Japanese_Font_Message =
    "no Japanese font found; install one (fonts-noto-cjk, fonts-ipafont-gothic) or name one with --font";

// A child that started (errno 0) and exited by itself with `exit_code`. Failing to start and dying
// before a normal exit need other values in the first four fields, and the cases below write those
// out in full.
Child_Output Answer(const std::string& out, int exit_code = 0) { return {true, 0, true, exit_code, out}; }

// fc-match as a test tells it to answer, with the arguments it was given.
struct Fake_Fc_Match {
  Child_Output answer;
  std::vector<Strings> calls;
  // The runner keeps a pointer to this object, so the fake must outlive it and stay where it is;
  // the calls are then read from the same object once the lookup is done.
  Child_Runner Runner() {
    return [this](const Strings& argv) {
      calls.push_back(argv);
      return answer;
    };
  }
};

// --- Which font draws the art when none is named. ---

TEST(Png_Font, FcMatchAnswerWithLanguagesIsRead) {
  // Four lines, each ended by a newline: the file, the face's number in it, the families separated
  // by commas, and the languages separated by '|'.
  const auto noto = Parse_Fc_Match_With_Languages("/f/NotoSansCJK-Regular.ttc\n0\nNoto Sans CJK JP\naa|ja|zu\n");
  ASSERT_TRUE(noto);
  EXPECT_EQ(noto->file, "/f/NotoSansCJK-Regular.ttc");
  EXPECT_EQ(noto->families, Strings{"Noto Sans CJK JP"});
  EXPECT_EQ(noto->languages, (Strings{"aa", "ja", "zu"}));
  // In order: nothing at all, no language line, a last line without its newline, a line too many,
  // a path that is not absolute, and a face that is not a number.
  for (const std::string malformed : {"", "/f/a.ttf\n0\nA\n", "/f/a.ttf\n0\nA\nja", "/f/a.ttf\n0\nA\nja\nmore\n",
                                      "a.ttf\n0\nA\nja\n", "/f/a.ttf\nx\nA\nja\n"}) {
    EXPECT_FALSE(Parse_Fc_Match_With_Languages(malformed)) << malformed;
  }
}

// A language counts when it is "ja" itself or "ja" with a region after a hyphen. Comparing only
// the first two letters would wrongly take "jam", and comparing the whole tag would miss "ja-jp".
TEST(Png_Font, AMatchCoversJapaneseWhenItsLanguagesSaySo) {
  const struct {
    Strings languages;
    bool japanese;
  } cases[] = {
      {{"ja"}, true},
      {{"aa", "en", "ja", "zu"}, true},
      {{"ja-jp"}, true},
      {{"en", "jv", "ka"}, false},  // Javanese and Georgian are not Japanese
      {{"jam"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Covers_Japanese(Fc_Match{"/f/a.ttf", 0, {"A"}, c.languages}), c.japanese) << c.languages.size();
  }
}

// The output counts only when the child exited normally: the killed case carries a complete, good
// answer and is still an error. A child that never started is told apart by its errno, ENOENT
// giving the advice to install fontconfig and any answer without Japanese the general message.
TEST(Png_Font, FindingTheJapaneseGothic) {
  const struct {
    const char* name;
    Child_Output answer;
    std::string file;  // empty: an error
    int face;
    std::string error;
  } cases[] = {
      {"IPA", Answer("/f/ipag.ttf\n0\nIPAGothic,IPAゴシック\naa|en|ja|zu\n"), "/f/ipag.ttf", 0, ""},
      {"a collection", Answer("/f/NotoSansCJK-Regular.ttc\n2\nNoto Sans CJK JP\nja\n"), "/f/NotoSansCJK-Regular.ttc",
       2, ""},
      {"a fallback without Japanese", Answer("/f/DejaVuSans.ttf\n0\nDejaVu Sans\naa|en|jv|zu\n"), "", 0,
       No_Japanese_Font_Message},
      {"a fallback without languages", Answer("/f/odd.ttf\n0\nOdd\n\n"), "", 0, No_Japanese_Font_Message},
      {"nothing", Answer("", 1), "", 0, No_Japanese_Font_Message},
      {"garbage", Answer("garbage\n"), "", 0, No_Japanese_Font_Message},
      {"killed", {true, 0, false, -1, "/f/ipag.ttf\n0\nIPAGothic\nja\n"}, "", 0, No_Japanese_Font_Message},
      {"no fc-match", {false, ENOENT, false, -1, ""}, "", 0,
       "fontconfig's fc-match is needed to find a Japanese font; install fontconfig or name a font file with --font"},
      {"fc-match refused", {false, EACCES, false, -1, ""}, "", 0,
       "fc-match cannot be run to find a Japanese font: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fake_Fc_Match fc_match{c.answer, {}};
    const Font_Lookup found = Find_Japanese_Font(fc_match.Runner());
    // Asserted, not expected, because the next line reads the first call.
    ASSERT_EQ(fc_match.calls.size(), 1u);
    EXPECT_EQ(fc_match.calls[0], (Strings{"fc-match", Fc_Match_Languages_Format, "--", Japanese_Gothic_Pattern}));
    EXPECT_EQ(found.error, c.error);
    if (c.file.empty()) {
      EXPECT_FALSE(found.font);
    } else {
      ASSERT_TRUE(found.font);
      EXPECT_EQ(found.font->path, c.file);
      EXPECT_EQ(found.font->face, c.face);
    }
  }
  // The fake gives its answer whatever it is asked, so that the pattern really asks for Japanese
  // has to be checked on the pattern itself.
  EXPECT_NE(std::string(Japanese_Gothic_Pattern).find(":lang=ja"), std::string::npos);
}

TEST(Png_Font, TheMessageInJapanese) {
  // Made before the lookup, whose message is then expected in Japanese; the same answer without
  // this object gives the English text in Png_Sink's first test.
  const testing::Japanese_Messages japanese;
  Fake_Fc_Match fc_match{Answer("/f/DejaVuSans.ttf\n0\nDejaVu Sans\nen\n"), {}};
  EXPECT_EQ(Find_Japanese_Font(fc_match.Runner()).error,
            "日本語フォントが見つかりません。fonts-noto-cjk や fonts-ipafont-gothic などを入れるか、--font "
            "でフォントを指定してください");
}

// --- The sink made, or why not. ---

formats::Byte_Output Discard() {
  // Takes every piece and reports success, so an error in the tests that use it comes from making
  // the sink and not from its output.
  return [](std::string_view) { return true; };
}

TEST(Png_Sink, NoJapaneseFontGivesNoSink) {
  Fake_Fc_Match fc_match{Answer("/f/DejaVuSans.ttf\n0\nDejaVu Sans\nen\n"), {}};
  // Empty options name no font, which sends the sink to the search for a Japanese one; the answer
  // lists only "en", so the search's message must come through unchanged.
  const Png_Sink_Result made = Make_Png_Sink({}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
  EXPECT_FALSE(made.sink);
  EXPECT_EQ(made.error, No_Japanese_Font_Message);
}

TEST(Png_Sink, TheFontFcMatchGivesDraws) {
  if (!std::filesystem::exists(Ipa_Gothic)) GTEST_SKIP() << "no " << Ipa_Gothic << " (scripts/setup.sh installs it)";
  // The faked answer points at a real file, since the sink is made only if that font can be opened
  // and drawn with.
  Fake_Fc_Match fc_match{Answer(Ipa_Gothic + "\n0\nIPAGothic\nen|ja\n"), {}};
  const Png_Sink_Result made = Make_Png_Sink({}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
  EXPECT_TRUE(made.sink) << made.error;
  EXPECT_EQ(made.error, "");
}

TEST(Png_Sink, ANamedFontIsFoundAsForFineMode) {
  if (!std::filesystem::exists(Ipa_Gothic)) GTEST_SKIP() << "no " << Ipa_Gothic << " (scripts/setup.sh installs it)";
  {
    SCOPED_TRACE("a file: fc-match is not run");
    // The empty answer could not supply a font, so the sink made here rests on the named file
    // alone.
    Fake_Fc_Match fc_match{Answer(""), {}};
    const Png_Sink_Result made =
        Make_Png_Sink({Ipa_Gothic, 16, true}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
    EXPECT_TRUE(made.sink) << made.error;
    EXPECT_TRUE(fc_match.calls.empty());
  }
  {
    SCOPED_TRACE("a name");
    // A font asked for by name is queried with the format without languages, hence three lines and
    // not four. The name has to equal one of the families listed, here the first of two.
    Fake_Fc_Match fc_match{Answer(Ipa_Gothic + "\n0\nIPAGothic,IPAゴシック\n"), {}};
    const Png_Sink_Result made =
        Make_Png_Sink({"IPAGothic", 16, true}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
    EXPECT_TRUE(made.sink) << made.error;
    ASSERT_EQ(fc_match.calls.size(), 1u);
    EXPECT_EQ(fc_match.calls[0], (Strings{"fc-match", Fc_Match_Format, "--", "IPAGothic"}));
  }
  {
    SCOPED_TRACE("a name fontconfig does not know");
    // fontconfig answers an unknown name with its nearest font instead of failing, so success is
    // judged by comparing families: DejaVu Sans is not the name asked for, and the message tells
    // which font was offered.
    Fake_Fc_Match fc_match{Answer("/f/DejaVuSans.ttf\n0\nDejaVu Sans\n"), {}};
    const Png_Sink_Result made =
        Make_Png_Sink({"No Such Font", 16, true}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
    EXPECT_FALSE(made.sink);
    EXPECT_EQ(made.error, "no font named 'No Such Font' (fontconfig chose DejaVu Sans)");
  }
}

TEST(Png_Sink, AFontThatCannotDrawIsNamedInTheError) {
  testing::Scratch_Folder folder;
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // a sink tries to open it.
  std::ofstream(folder.Path("notes.ttf")) << "not a font\n";
  Strings fonts_present;
  struct Case {
    std::string font;
    std::string error;
  };
  // Each message starts with the font exactly as it was given, the ":1" of a missing file
  // included. An empty name in Path stands for the scratch folder itself.
  std::vector<Case> cases = {
      {folder.Path("missing.ttf"), folder.Path("missing.ttf") + ": no such file"},
      {folder.Path("missing.ttf:1"), folder.Path("missing.ttf:1") + ": no such file"},
      {folder.Path(""), folder.Path("") + ": is a folder, not a font file"},
      {folder.Path("notes.ttf"), folder.Path("notes.ttf") + ": not a font file FreeType can read"},
  };
  if (std::filesystem::exists(Ipa_Gothic)) {
    cases.push_back({Ipa_Gothic + ":3", Ipa_Gothic + ":3: the file holds no font of that number (counted from 0)"});
  }
  // A sound font file that FreeType reads, so it gets past the checks of the cases above and is
  // refused only for the characters it lacks.
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (std::filesystem::exists(dejavu)) {
    cases.push_back({dejavu, dejavu + ": not a Japanese font (it has no kana or kanji)"});
  }
  for (const auto& c : cases) {
    Fake_Fc_Match fc_match{Answer(""), {}};
    const Png_Sink_Result made = Make_Png_Sink({c.font, 16, true}, Grid_Size{4, 4, false}, Discard(), fc_match.Runner());
    EXPECT_FALSE(made.sink) << c.font;
    EXPECT_EQ(made.error, c.error);
    EXPECT_TRUE(fc_match.calls.empty()) << c.font;
  }
}

// --- The art drawn in the installed fonts and read back. ---

struct Font_Case {
  std::string font;  // FILE or FILE:N
  std::string file;
};
// Tests that loop over this list run once for each font found, and have no turns where neither is
// installed. The Noto file is a collection, so its face is named with ":0".
std::vector<Font_Case> Installed_Fonts() {
  std::vector<Font_Case> fonts;
  if (std::filesystem::exists(Ipa_Gothic)) fonts.push_back({Ipa_Gothic, Ipa_Gothic});
  if (std::filesystem::exists(Noto_Sans_Cjk)) fonts.push_back({Noto_Sans_Cjk + ":0", Noto_Sans_Cjk});
  return fonts;
}

struct Drawn {
  pictures::Picture picture;
  bool finished = false;
  // Stays 255, which is no PNG colour type, when the sink was not made or the file is too short to
  // hold a header.
  uint8_t colour_type = 255;  // from the header: 0 grey, 2 RGB
};

Drawn Draw(const Png_Art_Options& options, const Text& header, const std::vector<Text>& rows,
           const std::vector<std::vector<Rgb>>& colours = {}) {
  // The first row sets the width, so all rows must be equally long. Each character drawn in these
  // tests is one UTF-16 unit, which makes the length the number of cells.
  const int columns = rows.empty() ? 1 : static_cast<int>(rows[0].size());
  std::string bytes;
  // The sink writes into `bytes` through a reference; `bytes` is declared first and so outlives
  // it.
  Png_Sink_Result made = Make_Png_Sink(options, Grid_Size{columns, static_cast<int>(rows.size()), false},
                                       [&](std::string_view more) {
                                         bytes += more;
                                         return true;
                                       });
  Drawn drawn;
  EXPECT_TRUE(made.sink) << made.error;
  if (!made.sink) return drawn;
  EXPECT_TRUE(made.sink->Header(header));
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row with no entry in `colours` is passed an empty span, which asks for it to be drawn
    // without colours.
    EXPECT_TRUE(made.sink->Row(rows[i], i < colours.size() ? std::span<const Rgb>(colours[i]) : std::span<const Rgb>()));
  }
  drawn.finished = made.sink->Finish();
  const pictures::Decode_Result read =
      pictures::Decode_Png({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(read.Ok()) << read.error;
  drawn.picture = read.picture;
  // The colour type follows the 8 bytes of signature, 8 of chunk length and name, 4 each of width
  // and height and 1 of bit depth: 8 + 8 + 8 + 1 = 25. It is read from the file because the
  // decoded pixels no longer tell grey from RGB.
  if (bytes.size() > 25) drawn.colour_type = static_cast<uint8_t>(bytes[25]);
  return drawn;
}

// Red is the lowest byte, then green, then blue: the ink {220, 20, 30} has 0x1E14DC in its low
// three bytes.
uint8_t Red(int32_t pixel) { return static_cast<uint8_t>(pixel & 0xFF); }
uint8_t Green(int32_t pixel) { return static_cast<uint8_t>(pixel >> 8 & 0xFF); }
uint8_t Blue(int32_t pixel) { return static_cast<uint8_t>(pixel >> 16 & 0xFF); }

// The mean darkness (0 paper to 1 black) of the cell at `column`, `row` of cells.
double Darkness(const pictures::Picture& p, int cell, int column, int row) {
  double dark = 0;
  for (int y = row * cell; y < (row + 1) * cell; ++y) {
    for (int x = column * cell; x < (column + 1) * cell; ++x) {
      const int32_t pixel = p.At(x, y);
      // A white pixel adds exactly 1 - 765 / 765.0 = 0, so a blank cell sums to 0 without rounding
      // and the tests can compare it with 0.0 for equality.
      dark += 1 - (Red(pixel) + Green(pixel) + Blue(pixel)) / (3 * 255.0);
    }
  }
  return dark / (cell * cell);
}

TEST(Png_Art, SizeFromColumnsRowsCellAndHeader) {
  for (const Font_Case& font : Installed_Fonts()) {
    for (const int cell : {Cell_Pixels_Min, Cell_Pixels_Default, 33, Cell_Pixels_Max}) {
      SCOPED_TRACE(font.font + " at " + std::to_string(cell));
      const std::vector<Text> rows(3, u"鬱一　あ亜");
      // Eight half-width characters take about four cells, less than the five of the art, so the
      // header adds a row but does not widen the picture. At 33 pixels that makes 165 by 132, and
      // 165 by 99 without it.
      const Drawn with_header = Draw({font.font, cell, true}, u"glyphora", rows);
      EXPECT_TRUE(with_header.finished);
      EXPECT_EQ(with_header.picture.width, 5 * cell);
      EXPECT_EQ(with_header.picture.height, 4 * cell);
      const Drawn without = Draw({font.font, cell, false}, u"glyphora", rows);
      EXPECT_EQ(without.picture.width, 5 * cell);
      EXPECT_EQ(without.picture.height, 3 * cell);  // a row of cells shorter
      // The art's rows are the same pixels either way, a cell lower with the header.
      for (int y = 0; y < 3 * cell; y += 3) {
        for (int x = 0; x < 5 * cell; x += 3) {
          ASSERT_EQ(without.picture.At(x, y), with_header.picture.At(x, y + cell)) << x << "," << y;
        }
      }
    }
  }
}

TEST(Png_Art, AHeaderWiderThanTheArtWidensThePicture) {
  for (const Font_Case& font : Installed_Fonts()) {
    SCOPED_TRACE(font.font);
    constexpr int Cell = 16;
    const Text header = u"glyphora 1.2.0 /home/user/pictures/a long name.png (1920x1080)";
    const Drawn drawn = Draw({font.font, Cell, true}, header, {u"鬱一"});
    ASSERT_TRUE(drawn.finished);
    // Half-width characters of the path, about half a cell each.
    EXPECT_GT(drawn.picture.width, static_cast<int>(header.size()) * Cell * 2 / 5);
    // The header has 62 characters, so at 16 pixels the limits come to 396 and 793; half a cell
    // each would be 496, while the art alone is 32 wide.
    EXPECT_LT(drawn.picture.width, static_cast<int>(header.size()) * Cell * 4 / 5);
    // The header's last character, ')', is inked near the right edge: nothing cut.
    bool inked_at_the_end = false;
    for (int y = 0; y < Cell; ++y) {
      // Half a cell, 8 pixels, is about the room of one half-width character, so ink found here
      // belongs to the last one.
      for (int x = drawn.picture.width - Cell / 2; x < drawn.picture.width; ++x) {
        inked_at_the_end = inked_at_the_end || drawn.picture.At(x, y) != pictures::White_Pixel;
      }
    }
    EXPECT_TRUE(inked_at_the_end);
    EXPECT_EQ(drawn.picture.height, 2 * Cell);
  }
}

TEST(Png_Art, InkRisesWithTheArtsTones) {
  for (const Font_Case& font : Installed_Fonts()) {
    for (const int cell : {Cell_Pixels_Min, Cell_Pixels_Default, Cell_Pixels_Max}) {
      SCOPED_TRACE(font.font + " at " + std::to_string(cell));
      // From dense to blank, with a character no Japanese font has (a Yi
      // syllable) drawn as paper.
      const Drawn drawn = Draw({font.font, cell, false}, u"", {u"鬱語木一　\uA000", u"　　　　　　"});
      ASSERT_TRUE(drawn.finished);
      const auto dark = [&](int column, int row) { return Darkness(drawn.picture, cell, column, row); };
      // The cells are compared with each other and not with fixed values, since the amount of ink
      // differs between fonts and sizes.
      EXPECT_GT(dark(0, 0), dark(1, 0));
      EXPECT_GT(dark(1, 0), dark(2, 0));
      EXPECT_GT(dark(2, 0), dark(3, 0));
      // Even at the smallest cell the single stroke must leave a trace, or it could not be told
      // from a blank.
      EXPECT_GT(dark(3, 0), 0.0);
      EXPECT_EQ(dark(4, 0), 0.0);
      EXPECT_EQ(dark(5, 0), 0.0);
      for (int column = 0; column < 6; ++column) EXPECT_EQ(dark(column, 1), 0.0) << column;
    }
  }
}

TEST(Png_Art, AFullWidthBlockFillsItsCell) {
  // The em is the cell and the baseline puts the ideographic em box in it:
  // the full block of a font that draws it to the em covers the cell.
  if (!std::filesystem::exists(Noto_Sans_Cjk)) GTEST_SKIP() << "no " << Noto_Sans_Cjk;
  for (const int cell : {Cell_Pixels_Min, Cell_Pixels_Default, Cell_Pixels_Max}) {
    // The blocks lie on one diagonal, so each blank cell touches both of them; a block shifted or
    // too large by even part of a pixel would leave ink there.
    const Drawn drawn = Draw({Noto_Sans_Cjk + ":0", cell, false}, u"", {u"█　", u"　█"});
    EXPECT_GT(Darkness(drawn.picture, cell, 0, 0), 0.95) << cell;
    EXPECT_GT(Darkness(drawn.picture, cell, 1, 1), 0.95) << cell;
    EXPECT_EQ(Darkness(drawn.picture, cell, 1, 0), 0.0) << cell;
    EXPECT_EQ(Darkness(drawn.picture, cell, 0, 1), 0.0) << cell;
  }
}

TEST(Png_Art, BlackOnWhiteWithoutColours) {
  for (const Font_Case& font : Installed_Fonts()) {
    SCOPED_TRACE(font.font);
    const Drawn drawn = Draw({font.font, 32, true}, u"glyphora", {u"鬱あ"});
    EXPECT_EQ(drawn.colour_type, 0);  // grey
    uint8_t darkest = 255;
    for (const int32_t pixel : drawn.picture.pixels) {
      ASSERT_TRUE(Red(pixel) == Green(pixel) && Green(pixel) == Blue(pixel));
      darkest = std::min(darkest, Red(pixel));
    }
    EXPECT_LT(darkest, 16);  // black where the strokes cover whole pixels
  }
}

TEST(Png_Art, EachCharacterInkedInItsColour) {
  const std::vector<Rgb> colours = {{220, 20, 30}, {10, 160, 40}, {30, 40, 230}, {0, 0, 0}};
  for (const Font_Case& font : Installed_Fonts()) {
    SCOPED_TRACE(font.font);
    constexpr int Cell = 48;
    // The blank row is given the same colours as the row above it, to show that a colour without a
    // character leaves the paper white.
    const Drawn drawn = Draw({font.font, Cell, true}, u"glyphora", {u"鬱鬱鬱鬱", u"　　　　"}, {colours, colours});
    ASSERT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.colour_type, 2);  // RGB
    for (size_t column = 0; column < colours.size(); ++column) {
      SCOPED_TRACE(column);
      const Rgb ink = colours[column];
      // Every pixel lies between paper and the ink, channel by channel, and
      // the most covered is the ink itself.
      int most_covered = 0;
      // Starts as paper, so a cell where nothing was drawn fails the comparison with its ink
      // below.
      int32_t inked = pictures::White_Pixel;
      // The header takes the first row of cells, so the characters start at y = Cell and the blank
      // row is row 2.
      for (int y = Cell; y < 2 * Cell; ++y) {
        for (int x = static_cast<int>(column) * Cell; x < static_cast<int>(column + 1) * Cell; ++x) {
          const int32_t pixel = drawn.picture.At(x, y);
          ASSERT_GE(Red(pixel), ink.red);
          ASSERT_GE(Green(pixel), ink.green);
          ASSERT_GE(Blue(pixel), ink.blue);
          // The distance from white over the three channels. It grows as more of the pixel is
          // covered: for {220, 20, 30} it runs from 0 on paper to 765 - 270 = 495 for full ink, so
          // the largest marks the fullest pixel.
          const int cover = 3 * 255 - Red(pixel) - Green(pixel) - Blue(pixel);
          if (cover > most_covered) most_covered = cover, inked = pixel;
        }
      }
      // The margin of 2 leaves room for a stroke that covers its fullest pixel almost but not
      // quite.
      EXPECT_NEAR(Red(inked), ink.red, 2);
      EXPECT_NEAR(Green(inked), ink.green, 2);
      EXPECT_NEAR(Blue(inked), ink.blue, 2);
      EXPECT_EQ(Darkness(drawn.picture, Cell, static_cast<int>(column), 2), 0.0);  // blank, whatever its colour
    }
    // The header is black.
    bool header_black = false;
    for (int y = 0; y < Cell; ++y) {
      // A pixel of 0 has no red, green or blue. The art's first colours are not black, so this
      // also shows that the header does not take its ink from the row under it.
      for (int x = 0; x < drawn.picture.width; ++x) header_black = header_black || drawn.picture.At(x, y) == 0;
    }
    EXPECT_TRUE(header_black);
  }
}

}  // namespace
}  // namespace glyphora::cli
