// Measuring a real font, making the built-in palette, and the palette the
// build made.
#include "fine/glyph_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "fine/builtin_palette.h"
#include "fine/palette_builder.h"
#include "platform/cp932.h"

namespace glyphora::fine {
namespace {

const Glyph_Ink* Find(const std::vector<Glyph_Ink>& glyphs, char16_t code) {
  for (const auto& g : glyphs) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

TEST(Full_Width_Characters, HoldsWhatCodePage932WritesInTwoBytes) {
  const std::vector<char16_t> codes = Full_Width_Characters();
  EXPECT_GT(codes.size(), 7000u);
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  for (const char16_t expected : {u'\u3000', u'あ', u'ア', u'漢', u'■', u'＿', u'髙'}) {
    EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), expected)) << static_cast<int>(expected);
  }
  // One byte (ASCII, half-width katakana), the user-defined area, and what it cannot hold.
  for (const char16_t absent : {u'A', u'\uFF71', u'\uE000', u'\u00E9'}) {
    EXPECT_FALSE(std::binary_search(codes.begin(), codes.end(), absent)) << static_cast<int>(absent);
  }
  for (const char16_t code : codes) ASSERT_EQ(To_Cp932(Text(1, code)).size(), 2u) << static_cast<int>(code);
}

TEST(Measure_Font, CountsWhereTheInkIs) {
  const Font_Measure font = Measure_Font(GLYPHORA_TEST_FONT);
  ASSERT_EQ(font.error, std::nullopt);
  EXPECT_EQ(font.family, "IPAGothic");
  EXPECT_GT(font.glyphs.size(), 7000u);
  const Glyph_Ink* space = Find(font.glyphs, u'\u3000');
  const Glyph_Ink* square = Find(font.glyphs, u'■');
  const Glyph_Ink* one = Find(font.glyphs, u'一');
  const Glyph_Ink* low_line = Find(font.glyphs, u'＿');
  ASSERT_TRUE(space && square && one && low_line);
  EXPECT_EQ(space->ink, 0.0f);
  EXPECT_GT(square->ink, 0.4f);
  for (const float q : square->quarters) EXPECT_NEAR(q, square->ink, 0.1f);
  EXPECT_GT(one->ink, 0.02f);
  EXPECT_LT(one->ink, 0.1f);
  // The low line lies at the bottom of its cell.
  EXPECT_EQ(low_line->quarters[0] + low_line->quarters[1], 0.0f);
  EXPECT_GT(low_line->quarters[2], 0.0f);
  // One stroke across the middle, with paper above and below it, shows more
  // texture than 口's strokes round the rim of the cell, though they hold
  // nearly three times the ink.
  const Glyph_Ink* box = Find(font.glyphs, u'口');
  ASSERT_TRUE(box);
  EXPECT_GT(box->ink, 2 * one->ink);
  EXPECT_GT(box->grain, 0.0f);
  EXPECT_GT(one->grain, 4 * box->grain);
  EXPECT_EQ(space->grain, 0.0f);
  for (const auto& g : font.glyphs) {
    // The grain is a mean square of coverage less its quarter's mean,
    // blurred: no more than that before the blur.
    ASSERT_GE(g.grain, 0.0f);
    ASSERT_LE(g.grain, 0.25f);
    const float mean = (g.quarters[0] + g.quarters[1] + g.quarters[2] + g.quarters[3]) / 4;
    ASSERT_NEAR(mean, g.ink, 1e-5) << static_cast<int>(g.code);
  }
}

// A bitmap font in BDF, which FreeType reads but cannot draw at other sizes.
constexpr const char* Bitmap_Font =
    "STARTFONT 2.1\nFONT -misc-box-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR box\nENCODING 12354\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
    "FF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n";

TEST(Measure_Font, RefusesWhatIsNotAJapaneseFont) {
  const std::string not_a_font = ::testing::TempDir() + "/not-a-font.ttf";
  std::ofstream(not_a_font) << "this is text, not a font";
  const std::string bitmap_font = ::testing::TempDir() + "/bitmap.bdf";
  std::ofstream(bitmap_font) << Bitmap_Font;
  const struct {
    std::string path;
    int face;
    Font_Error error;
  } cases[] = {
      {not_a_font, 0, Font_Error::Not_A_Font_File},
      {::testing::TempDir() + "/missing.ttf", 0, Font_Error::Not_A_Font_File},
      // A font file, or a collection, that has no font of this number.
      {GLYPHORA_TEST_FONT, 7, Font_Error::No_Such_Face},
      {not_a_font, 1, Font_Error::Not_A_Font_File},
      {bitmap_font, 0, Font_Error::Not_Outline},
  };
  for (const auto& c : cases) {
    const Font_Measure font = Measure_Font(c.path, c.face);
    EXPECT_EQ(font.error, c.error) << c.path << ":" << c.face;
    EXPECT_TRUE(font.glyphs.empty()) << c.path << ":" << c.face;
  }
}

TEST(Measure_Font, RefusesAFontWithoutKanaOrKanji) {
  const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::ifstream(latin)) GTEST_SKIP() << "no " << latin;
  const Font_Measure font = Measure_Font(latin);
  EXPECT_EQ(font.error, Font_Error::Not_Japanese);
  EXPECT_TRUE(font.glyphs.empty());
}

// Synthetic fonts of three characters each.
std::vector<Glyph_Ink> Font_Of(float a, float b, float c) {
  return {{u'a', a, {a, a, a, a}}, {u'b', b, {b, b, b, b}}, {u'c', c, {c, c, c, c}}};
}

TEST(Agreeing_Glyphs, KeepsTheCharactersEveryFontAgreesOn) {
  struct Case {
    const char* what;
    std::vector<std::vector<Glyph_Ink>> fonts;
    std::u16string kept;
  };
  const Case cases[] = {
      {"one font", {Font_Of(0.1f, 0.2f, 0.3f)}, u"abc"},
      {"the same font twice", {Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.1f, 0.2f, 0.3f)}, u"abc"},
      {"a design twice as bold", {Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.2f, 0.4f, 0.6f)}, u"abc"},
      {"one character far darker in one font", {Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.1f, 0.35f, 0.3f)}, u"ac"},
      {"a character missing in one font",
       {Font_Of(0.1f, 0.2f, 0.3f), {{u'a', 0.1f, {0.1f, 0.1f, 0.1f, 0.1f}}, {u'c', 0.3f, {0.3f, 0.3f, 0.3f, 0.3f}}}},
       u"ac"},
  };
  for (const Case& c : cases) {
    std::u16string kept;
    for (const auto& g : Agreeing_Glyphs(c.fonts)) kept += g.code;
    EXPECT_EQ(kept, c.kept) << c.what;
  }
}

TEST(Agreeing_Glyphs, DropsACharacterWhoseInkLiesElsewhere) {
  // Same amount of ink, on the left in one font and on the right in the other.
  const std::vector<Glyph_Ink> left = {{u'x', 0.2f, {0.4f, 0.0f, 0.4f, 0.0f}}, {u'y', 0.2f, {0.2f, 0.2f, 0.2f, 0.2f}}};
  const std::vector<Glyph_Ink> right = {{u'x', 0.2f, {0.0f, 0.4f, 0.0f, 0.4f}}, {u'y', 0.2f, {0.2f, 0.2f, 0.2f, 0.2f}}};
  const auto kept = Agreeing_Glyphs({left, right});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].code, u'y');
}

TEST(Agreeing_Glyphs, GivesTheMeanOfTheScaledFonts) {
  EXPECT_NEAR(Weight_Scale(Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.2f, 0.4f, 0.6f)), 0.5f, 1e-6);
  // One character far off does not move the scale.
  EXPECT_NEAR(Weight_Scale(Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.2f, 0.9f, 0.6f)), 0.5f, 1e-6);
  const auto kept = Agreeing_Glyphs({Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.22f, 0.4f, 0.58f)});
  ASSERT_EQ(kept.size(), 3u);
  const float scale = Weight_Scale(Font_Of(0.1f, 0.2f, 0.3f), Font_Of(0.22f, 0.4f, 0.58f));
  EXPECT_NEAR(kept[0].ink, (0.1f + 0.22f * scale) / 2, 1e-6);
  EXPECT_NEAR(kept[2].quarters[3], (0.3f + 0.58f * scale) / 2, 1e-6);
}

TEST(Without_Dark_Outliers, DropsTheDarkestThatStandApart) {
  auto ink = [](const std::vector<Glyph_Ink>& glyphs) {
    std::vector<float> inks;
    for (const auto& g : glyphs) inks.push_back(g.ink);
    return inks;
  };
  EXPECT_EQ(ink(Without_Dark_Outliers(Font_Of(0.3f, 0.305f, 0.55f))), (std::vector<float>{0.3f, 0.305f}));
  EXPECT_EQ(ink(Without_Dark_Outliers(Font_Of(0.3f, 0.5f, 0.505f))), (std::vector<float>{0.3f}));
  EXPECT_EQ(ink(Without_Dark_Outliers(Font_Of(0.3f, 0.305f, 0.31f))), (std::vector<float>{0.3f, 0.305f, 0.31f}));
  // A lone character stays.
  EXPECT_EQ(Without_Dark_Outliers({{u'a', 0.5f, {}}}).size(), 1u);
}

TEST(Builtin_Glyphs, IsAPaletteOfManySteps) {
  const auto glyphs = Builtin_Glyphs();
  ASSERT_GT(glyphs.size(), 1000u);  // far more steps than the default's 41 levels
  EXPECT_EQ(glyphs.front().code, u'\u3000');
  EXPECT_EQ(glyphs.front().ink, 0.0f);
  EXPECT_GT(glyphs.back().ink, 0.35f);
  // In a palette's own order (by ink, then by code), each code once: the
  // program reads it where it is, without sorting it again.
  std::set<char16_t> codes;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(glyphs[i - 1].ink < glyphs[i].ink ||
                  (glyphs[i - 1].ink == glyphs[i].ink && glyphs[i - 1].code < glyphs[i].code));
    }
    ASSERT_TRUE(codes.insert(glyphs[i].code).second);
    ASSERT_EQ(To_Cp932(Text(1, glyphs[i].code)).size(), 2u);
  }
  // No gap between neighbouring steps that error diffusion could not bridge.
  for (size_t i = 1; i < glyphs.size(); ++i) ASSERT_LE(glyphs[i].ink - glyphs[i - 1].ink, 0.05f) << i;
}

}  // namespace
}  // namespace glyphora::fine
