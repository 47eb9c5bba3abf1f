// The palette: its level sizes, and that every character is one UTF-16 unit and
// two bytes in code page 932 (the output size computations depend on it).
#include "conversion/char_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/cp932.h"

namespace glyphora {
namespace {

TEST(Char_Table, LevelSizes) {
  // Indexed by level: entry 0 is level 0 with its single character, entry 40 the last level with
  // four. The drawn index is scaled by the level's size, so one character more or less shifts
  // which character a given draw picks.
  constexpr size_t expected_counts[Char_Table_Levels] = {
      1,  9,  20, 6,  16, 19, 15, 20, 19, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
      20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 11, 3,  4};
  for (int level = 0; level < Char_Table_Levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(Char_Table()[static_cast<size_t>(level)].size(), expected_counts[level]);
  }
}

TEST(Char_Table, EndsAreBlankPaperAndDensestInk) {
  EXPECT_EQ(Char_Table()[0], u"\u3000");
  EXPECT_EQ(Char_Table()[20], u"袷何科恰玩忌吃杵糾旧狂粁卦形計坑抗郊号此");
  EXPECT_EQ(Char_Table()[40], u"霻靃醴靏");
}

TEST(Char_Table, LevelTwoRepeatsItsLastSeven) {
  const Text_View level = Char_Table()[2];
  // Places 6 to 12 equal places 13 to 19, so the 20 places hold 13 different characters and the
  // doubled ones are drawn twice as often.
  EXPECT_EQ(level.substr(6, 7), level.substr(13, 7));
  EXPECT_EQ(std::count(level.begin(), level.end(), u'。'), 2);
  EXPECT_EQ(std::count(level.begin(), level.end(), u'，'), 1);
}

TEST(Char_Table, EveryCharacterIsTwoBytesInCodePage932) {
  for (int level = 0; level < Char_Table_Levels; ++level) {
    for (char16_t c : Char_Table()[static_cast<size_t>(level)]) {
      const Text one(1, c);
      SCOPED_TRACE("level " + std::to_string(level) + " " + Text_To_Utf8(one));
      EXPECT_FALSE(c >= 0xD800 && c < 0xE000) << "a surrogate, not a whole character";
      const std::string bytes = To_Cp932(one);
      EXPECT_EQ(bytes.size(), 2u);
      // The size alone would accept a two-byte substitute for a character the code page lacks; the
      // way back shows it.
      EXPECT_EQ(From_Cp932(bytes), one) << "does not come back from code page 932";
    }
  }
}

}  // namespace
}  // namespace glyphora
