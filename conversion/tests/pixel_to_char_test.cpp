// The pixel rule: brightness levels and their boundaries, inversion, correction
// and its clamps, and the exact index of the drawn character.
#include "conversion/pixel_to_char.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "conversion/char_table.h"
#include "conversion/tests/random_helpers.h"

namespace glyphora {
namespace {

using testing::Random_Drawing_Next;

// Brightness is three times the value: 128 gives 384.
constexpr int32_t Grey(int value) { return value | (value << 8) | (value << 16); }

// A colour of brightness S (R + G + B), spread over all three channels.
int32_t Colour_Of_Brightness(int s) {
  // Red fills first, then green, then blue: 300 becomes 255, 45, 0. Meant for s from 0 to 765.
  const int red = s > 255 ? 255 : s;
  const int green = s - red > 255 ? 255 : s - red;
  const int blue = s - red - green;
  return red | (green << 8) | (blue << 16);
}

TEST(Density_Level, RawLevelStartsAtEachBoundary) {
  // The brightness at which raw level k begins, k = 0..39; level 40 needs 765.
  constexpr int starts[40] = {0,   20,  39,  58,  77,  96,  115, 134, 153, 173, 192, 211, 230, 249,
                              268, 287, 306, 326, 345, 364, 383, 402, 421, 440, 459, 479, 498, 517,
                              536, 555, 574, 593, 612, 632, 651, 670, 689, 708, 727, 746};
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE("raw level " + std::to_string(k));
    // Negative mode returns the raw level itself, so the boundaries can be read directly; normal
    // mode returns 40 minus it. A level is 765 / 40 = 19.125 wide, so level 1 starts at 20 and
    // level 8 at exactly 153.
    EXPECT_EQ(Density_Level(Colour_Of_Brightness(starts[k]), true, 0), k);
    if (k > 0) {
      EXPECT_EQ(Density_Level(Colour_Of_Brightness(starts[k] - 1), true, 0), k - 1);
    }
  }
  EXPECT_EQ(Density_Level(Colour_Of_Brightness(764), true, 0), 39);
  EXPECT_EQ(Density_Level(Colour_Of_Brightness(765), true, 0), 40);
}

TEST(Density_Level, Cases) {
  // The correction is subtracted from the level after any inversion, and the result is held to
  // 0..40: level 31 with correction 30 gives 1, level 0 with -30 gives 30, and level 40 with -30
  // stays 40. Only the low 24 bits of the colour count, so -1 reads as white.
  const struct {
    const char* name;
    int32_t colour;
    bool negative;
    int correction;
    int level;
  } cases[] = {
      {"white", Grey(255), false, 0, 0},
      {"black", Grey(0), false, 0, 40},
      {"grey 128 (S 384)", Grey(128), false, 0, 20},
      {"grey 128 inverted", Grey(128), true, 0, 20},
      {"S 19 normal", Colour_Of_Brightness(19), false, 0, 40},
      {"S 20 normal", Colour_Of_Brightness(20), false, 0, 39},
      {"S 764 normal", Colour_Of_Brightness(764), false, 0, 1},
      {"white inverted", Grey(255), true, 0, 40},
      {"black inverted", Grey(0), true, 0, 0},
      {"-1 is white", -1, false, 0, 0},
      {"-1 inverted is white", -1, true, 0, 40},
      {"bits above 24 dropped", static_cast<int32_t>(0x7F000000), false, 0, 40},
      {"blue only", 0x00FF0000, false, 0, 27},  // S 255: raw 13
      {"red only", 0x000000FF, false, 0, 27},
      {"correction 30 on level 30", Colour_Of_Brightness(193), false, 30, 0},  // raw 10
      {"correction 30 on level 12", Colour_Of_Brightness(536), false, 30, 0},  // raw 28
      {"correction 30 on level 31", Colour_Of_Brightness(173), false, 30, 1},  // raw 9
      {"correction -30 on white", Grey(255), false, -30, 30},
      {"correction -30 on black", Grey(0), false, -30, 40},
      {"correction 5 on black", Grey(0), false, 5, 35},
      {"correction -5 on black inverted", Grey(0), true, -5, 5},
      {"large correction", Grey(0), false, 32767, 0},
      {"large negative correction", Grey(255), false, -32768, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Density_Level(c.colour, c.negative, c.correction), c.level);
  }
}

TEST(Pixel_To_Char, DrawsFromTheColoursLevel) {
  Random_Source random;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Pixel_To_Char(Grey(255), false, 0, random), u'\u3000');
    EXPECT_NE(Char_Table()[40].find(Pixel_To_Char(Grey(0), false, 0, random)), Text_View::npos);
    // Grey 128 has raw level 20, and 40 - 20 is 20 again, so both modes draw from the same level.
    EXPECT_NE(Char_Table()[20].find(Pixel_To_Char(Grey(128), false, 0, random)), Text_View::npos);
    EXPECT_NE(Char_Table()[20].find(Pixel_To_Char(Grey(128), true, 0, random)), Text_View::npos);
  }
}

TEST(Pixel_To_Char, OneDrawPerCallAtEveryLevel) {
  Random_Source random;
  Random_Source reference;
  // Runs through every brightness and so through every level. Even level 0, with one character to
  // choose from, has to use up a draw; otherwise the characters of later pixels would depend on
  // how many white ones came before.
  for (int s = 0; s <= 765; ++s) {
    Pixel_To_Char(Colour_Of_Brightness(s), false, 0, random);
    reference.Next();
    ASSERT_EQ(random.State(), reference.State()) << "brightness " << s;
  }
}

TEST(Pixel_To_Char, IndexIsFloorOfNTimesDrawPlusOne) {
  constexpr uint32_t two_to_24 = 1u << 24;
  // The index counts from 1 and is floor(n * draw + 1) for a level of n characters. Black is level
  // 40 with four characters; brightness 20 is raw level 1, so level 39 with three.
  const struct {
    const char* name;
    int32_t colour;  // normal mode
    uint32_t k;      // the draw is k / 2^24
    char16_t expected;
  } cases[] = {
      {"draw 0 takes the first", Grey(0), 0, u'霻'},
      {"largest draw takes the last", Grey(0), two_to_24 - 1, u'靏'},
      {"4 x 0.25 is exactly 1: second", Grey(0), two_to_24 / 4, u'靃'},
      {"just below 0.25: first", Grey(0), two_to_24 / 4 - 1, u'霻'},
      // 3 x 5592405 / 2^24 + 1 = 1.99999994..., which single precision would round to 2.
      {"3r + 1 just below 2: first", Colour_Of_Brightness(20), 5592405, u'鬮'},
      {"3r + 1 just above 2: second", Colour_Of_Brightness(20), 5592406, u'黼'},
      {"level 0 at the largest draw", Grey(255), two_to_24 - 1, u'\u3000'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A call uses up the prepared draw, so each case needs a generator of its own.
    Random_Source random = Random_Drawing_Next(c.k);
    EXPECT_EQ(Pixel_To_Char(c.colour, false, 0, random), c.expected);
  }
}

TEST(Pixel_To_Char, LevelTwoDrawsFullStopTwiceAsOftenAsComma) {
  // Over the generator's whole period every draw k / 2^24 comes exactly once, so
  // the counts are fixed: each of the 20 places of level 2 is taken 838,860 or
  // 838,861 times. A repeated character gets twice that.
  const int32_t level_two = Colour_Of_Brightness(727);  // raw 38, normal mode 2
  ASSERT_EQ(Density_Level(level_two, false, 0), 2);
  Random_Source random;
  std::map<char16_t, int> counts;
  for (uint32_t i = 0; i < (1u << 24); ++i) ++counts[Pixel_To_Char(level_two, false, 0, random)];
  EXPECT_EQ(random.State(), Random_Source().State()) << "a full period returns to the start";
  // The 20 places less the 7 repeated ones. Checked before the lookups below, because counts[...]
  // adds a missing character with count 0 and would change the size.
  EXPECT_EQ(counts.size(), 13u);
  EXPECT_NEAR(counts[u'，'], 838860.8, 1.0);
  // Two places, each less than 1 away from 838,860.8, so the sum is off by less than 2.
  EXPECT_NEAR(counts[u'。'], 2 * 838860.8, 2.0);
  EXPECT_NEAR(counts[u'＾'], 838860.8, 1.0);
  EXPECT_NEAR(counts[u'″'], 2 * 838860.8, 2.0);
}

}  // namespace
}  // namespace glyphora
