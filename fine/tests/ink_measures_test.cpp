// A font's palette from its measured cells: the same as --font's from the
// same measures, and a malformed array of measures refused.
#include "fine/ink_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fine/glyph_measure.h"
#include "fine/palette_cache.h"

namespace glyphora::fine {
namespace {

// Measures the test font with Measure_Font_Cells, builds a palette from the raw numbers and holds
// it against the one Load_Font_Palette gives for the same font. The two routes must agree on the
// whole serialized palette, not just on its size.
TEST(Palette_Of_Measures, IsThePaletteTheCommandLineMeasuresFromTheSameFont) {
  const Font_Cells cells = Measure_Font_Cells(GLYPHORA_TEST_FONT);
  ASSERT_EQ(cells.error, std::nullopt);
  // The measures carry no character codes: a block of numbers belongs to the character at the same
  // position in this list, so both must keep the same order.
  const Measured_Palette built = Palette_Of_Measures(Full_Width_Characters(), cells.measures);
  ASSERT_EQ(built.error, std::nullopt);
  ASSERT_TRUE(built.palette);
  // --font's own path: measured by FreeType, no cache.
  const Palette_Load command_line = Load_Font_Palette({GLYPHORA_TEST_FONT, 0}, "");
  ASSERT_TRUE(command_line.palette);
  // Equality alone would also hold for two palettes that had both lost most of their characters.
  EXPECT_GT(built.palette->Glyphs().size(), 7000u);
  EXPECT_EQ(built.palette->Serialize(), command_line.palette->Serialize());
}

// Measures of every character as a plain font draws them: full width, with
// the left half of each cell inked.
std::vector<double> Left_Half_Inked(size_t characters) {
  // Each character takes Numbers_A_Character numbers in a row: first its advance, where 1.0 is
  // full width, then the coverage of Grain_Blocks x Grain_Blocks blocks, row by row.
  std::vector<double> measures(characters * Numbers_A_Character, 0.0);
  for (size_t i = 0; i < characters; ++i) {
    measures[i * Numbers_A_Character] = 1.0;
    for (size_t b = 0; b < Grain_Blocks * Grain_Blocks; ++b) {
      // The remainder is the block's column, so the left columns of every row get coverage 0.5 and
      // the right ones stay 0.
      if (b % Grain_Blocks < Grain_Blocks / 2) measures[i * Numbers_A_Character + 1 + b] = 0.5;
    }
  }
  return measures;
}

TEST(Palette_Of_Measures, WorksOutTheInkOfTheCellAndItsQuarters) {
  const std::vector<char16_t> characters = Full_Width_Characters();
  std::vector<double> measures = Left_Half_Inked(characters.size());
  // The ideographic space drawn in no ink at all.
  const auto space_at = std::find(characters.begin(), characters.end(), u'\u3000');
  const size_t space = static_cast<size_t>(space_at - characters.begin());
  // A failed find gives the list's size as the index, which would write past the end of the
  // measures below.
  ASSERT_LT(space, characters.size());
  // Starts at 1 to leave the advance at 1.0: the space stays a full-width character and is kept,
  // only without ink.
  for (size_t b = 1; b < Numbers_A_Character; ++b) measures[space * Numbers_A_Character + b] = 0.0;
  const Measured_Palette built = Palette_Of_Measures(characters, measures);
  ASSERT_TRUE(built.palette);
  const auto glyphs = built.palette->Glyphs();
  EXPECT_EQ(glyphs.front().code, u'\u3000');
  EXPECT_EQ(glyphs.front().ink, 0.0f);
  // The palette is ordered by ink, so the blank space comes first and the last glyph is one of the
  // half-inked ones. Its left quarters (0 and 2) average 0.5 and its right ones 0, so its ink is
  // (0.5 + 0 + 0.5 + 0) / 4 = 0.25.
  const Glyph_Ink& half = glyphs.back();
  EXPECT_FLOAT_EQ(half.ink, 0.25f);
  EXPECT_FLOAT_EQ(half.quarters[0], 0.5f);
  EXPECT_FLOAT_EQ(half.quarters[1], 0.0f);
  EXPECT_FLOAT_EQ(half.quarters[2], 0.5f);
  EXPECT_FLOAT_EQ(half.quarters[3], 0.0f);
}

TEST(Palette_Of_Measures, LeavesOutCharactersNotDrawnFullWidth) {
  const std::vector<char16_t> characters = Full_Width_Characters();
  std::vector<double> measures = Left_Half_Inked(characters.size());
  // Not drawn (an advance of 0), and drawn half width, and just within a tenth.
  measures[1 * Numbers_A_Character] = 0.0;
  measures[2 * Numbers_A_Character] = 0.5;
  measures[3 * Numbers_A_Character] = 1.09;
  const Measured_Palette built = Palette_Of_Measures(characters, measures);
  ASSERT_TRUE(built.palette);
  // Advances 0.0 and 0.5 are dropped, while 1.09 is within a tenth of 1.0 and stays. The
  // characters changed must not be あ or 一, since a font lacking either is refused outright.
  EXPECT_EQ(built.palette->Glyphs().size(), characters.size() - 2);
  const auto has = [&](char16_t code) {
    for (const Glyph_Ink& glyph : built.palette->Glyphs()) {
      if (glyph.code == code) return true;
    }
    return false;
  };
  EXPECT_FALSE(has(characters[1]));
  EXPECT_FALSE(has(characters[2]));
  EXPECT_TRUE(has(characters[3]));
}

TEST(Palette_Of_Measures, RefusesMalformedMeasures) {
  const std::vector<char16_t> characters = Full_Width_Characters();
  const size_t whole = characters.size() * Numbers_A_Character;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    size_t length;
    size_t index;  // the number changed, when `value` is set
    std::optional<double> value;
    Measures_Error error;
  };
  const Case cases[] = {
      {"empty", 0, 0, {}, Measures_Error::Wrong_Length},
      {"one number short", whole - 1, 0, {}, Measures_Error::Wrong_Length},
      {"one number more", whole + 1, 0, {}, Measures_Error::Wrong_Length},
      {"a character short", whole - Numbers_A_Character, 0, {}, Measures_Error::Wrong_Length},
      {"a coverage above 1", whole, 5, 1.5, Measures_Error::Out_Of_Range},
      {"a coverage below 0", whole, Numbers_A_Character + 1, -0.01, Measures_Error::Out_Of_Range},
      {"a coverage not a number", whole, whole - 1, nan, Measures_Error::Out_Of_Range},
      {"an advance below 0", whole, Numbers_A_Character, -1.0, Measures_Error::Out_Of_Range},
      {"an advance not a number", whole, 0, nan, Measures_Error::Out_Of_Range},
      {"an endless advance", whole, 0, infinity, Measures_Error::Out_Of_Range},
  };
  for (const Case& c : cases) {
    std::vector<double> measures = Left_Half_Inked(characters.size());
    // Cuts the array or pads it with 0.5, a valid coverage, so that in the length cases only the
    // length is wrong.
    measures.resize(c.length, 0.5);
    // Cases without a value skip this write, which matters for the empty array, where even index 0
    // does not exist.
    if (c.value) measures[c.index] = *c.value;
    const Measured_Palette built = Palette_Of_Measures(characters, measures);
    EXPECT_FALSE(built.palette) << c.what;
    EXPECT_EQ(built.error, c.error) << c.what;
  }
}

TEST(Palette_Of_Measures, RefusesAFontWithoutKanaOrKanji) {
  const std::vector<char16_t> characters = Full_Width_Characters();
  // あ and 一 are taken away one at a time, by an advance of 0, with all else valid: lacking either
  // one is enough for the refusal.
  for (const char16_t missing : {u'\u3042', u'\u4E00'}) {
    std::vector<double> measures = Left_Half_Inked(characters.size());
    for (size_t i = 0; i < characters.size(); ++i) {
      if (characters[i] == missing) measures[i * Numbers_A_Character] = 0.0;
    }
    const Measured_Palette built = Palette_Of_Measures(characters, measures);
    EXPECT_FALSE(built.palette) << static_cast<int>(missing);
    EXPECT_EQ(built.error, Measures_Error::Not_Japanese) << static_cast<int>(missing);
  }
}

}  // namespace
}  // namespace glyphora::fine
