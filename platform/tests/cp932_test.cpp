/*
 * Checks the conversion between UTF-16 text and code page 932 bytes, both ways from one table,
 * then what happens to an unmappable character and to empty input.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(Cp932, KnownBytes) {
  const struct {
    const char16_t* text;
    const char* bytes;
  } cases[] = {
      {u"表", "\x95\x5C"},            // second byte is the backslash's
      {u"ソ", "\x83\x5C"},
      {u"　", "\x81\x40"},            // ideographic space
      {u"ｱｲｳｴｵ", "\xB1\xB2\xB3\xB4\xB5"},
      {u"ｾｸｼｮﾝ｢｣", "\xBE\xB8\xBC\xAE\xDD\xA2\xA3"},
      {u"無題 - メモ帳", "\x96\xB3\x91\xE8\x20\x2D\x20\x83\x81\x83\x82\x92\xA0"},
      {u"■", "\x81\xA1"},
      {u"×", "\x81\x7E"},
      {u"C:\\a", "C:\\a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.text));
    EXPECT_EQ(To_Cp932(c.text), std::string(c.bytes));
    EXPECT_EQ(From_Cp932(c.bytes), Text(c.text));
  }
}

TEST(Cp932, UnmappableAndInvalid) {
  // An unmappable character becomes one question mark rather than being dropped, so its neighbours
  // keep their places.
  EXPECT_EQ(To_Cp932(u"a\u00E9b"), "a?b");  // é has no place in code page 932
  EXPECT_EQ(To_Cp932(u""), "");
  EXPECT_EQ(From_Cp932(""), u"");
}

}  // namespace
}  // namespace glyphora
