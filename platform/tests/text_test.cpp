/*
 * Checks the text functions on plain values, with no files or windows: conversion to and from
 * UTF-8, comparison without case, and wildcard matching. Most of the cases are tables run through
 * one loop, so a new case is one more row.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(Text, Utf8RoundTrip) {
  const Text samples[] = {u"", u"abc", u"無題 - メモ帳", u"ｾｸｼｮﾝ｢｣", u"　表ソ", u"×■"};
  for (const Text& sample : samples) {
    EXPECT_EQ(Text_From_Utf8(Text_To_Utf8(sample)), sample);
  }
  EXPECT_EQ(Text_To_Utf8(u"表"), "\xE8\xA1\xA8");
  // The literal is split because "a" would otherwise be read as part of the hex escape. A bad byte
  // gives one U+FFFD and reading goes on after it; a sequence cut short gives one for each of its
  // bytes, here two.
  EXPECT_EQ(Text_From_Utf8("\xFF" "a"), u"\uFFFD" u"a");
  EXPECT_EQ(Text_From_Utf8("\xE8\xA1"), u"\uFFFD\uFFFD");  // cut short
}

// Every length of encoding, and surrogates paired and alone (written as
// their own three bytes, as before the pair rule).
TEST(Text, Utf8BytesOfEveryKind) {
  // The rows sit at the limits of each length: 7F is the last one-byte code, 7FF the last of two
  // bytes, FFFF the last of three. DBFF DFFF is the highest pair, U+10FFFF. A lone D800 before "a"
  // must not swallow the letter. Lone surrogates are built from numbers because a literal cannot
  // name them.
  const struct {
    Text text;
    std::string bytes;
  } cases[] = {
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\uD7FF", "\xED\x9F\xBF"},
      {u"\uE000\uFFFF", "\xEE\x80\x80\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {Text{char16_t{0xD800}}, "\xED\xA0\x80"},
      {Text{char16_t{0xDC00}}, "\xED\xB0\x80"},
      {Text{char16_t{0xD800}, u'a'}, "\xED\xA0\x80" "a"},
      {Text{u'a', char16_t{0xDBFF}, char16_t{0xDFFF}, u'b'}, "a\xF4\x8F\xBF\xBF" "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text_To_Utf8(c.text), c.bytes);
    // Appended, what was there stays in front.
    std::string appended = "line\r\n";
    Append_Utf8(c.text, appended);
    EXPECT_EQ(appended, "line\r\n" + c.bytes);
  }
}

// × and ÷ are D7 and F7, 0x20 apart just like Ä and ä, so folding case by that distance alone
// would wrongly make them equal.
TEST(Text, EqualityIgnoresCase) {
  EXPECT_TRUE(Text_Equal_No_Case(u"Notepad", u"NOTEPAD"));
  EXPECT_TRUE(Text_Equal_No_Case(u"ＡＢＣ", u"ａｂｃ"));
  EXPECT_TRUE(Text_Equal_No_Case(u"Ärger", u"äRGER"));
  EXPECT_TRUE(Text_Equal_No_Case(u"", u""));
  EXPECT_FALSE(Text_Equal_No_Case(u"abc", u"abd"));
  EXPECT_FALSE(Text_Equal_No_Case(u"abc", u"abcd"));
  EXPECT_FALSE(Text_Equal_No_Case(u"×", u"÷"));  // not a letter pair
  EXPECT_FALSE(Text_Equal_No_Case(u"あ", u"ア"));   // kana kinds stay apart
}

// "*abd" against "abcabd" needs a second try: the star first stops before "abc", fails at "c" and
// must move on to the later "ab". In "[a-]" the dash comes last and stands for itself, and "[[]"
// is a list holding just "[".
TEST(Text, WildcardMatch) {
  const struct {
    const char16_t* text;
    const char16_t* pattern;
    bool expected;
  } cases[] = {
      {u"無題 - メモ帳", u"無題 - メモ帳", true},
      {u"無題 - メモ帳", u"無題 - *", true},
      {u"無題 - メモ帳", u"*メモ帳", true},
      {u"無題 - メモ帳", u"*ﾒﾓ帳", false},
      {u"", u"*", true},
      {u"", u"", true},
      {u"", u"?", false},
      {u"a", u"", false},
      {u"abc", u"a?c", true},
      {u"ac", u"a?c", false},
      {u"file7", u"FILE#", true},
      {u"fileX", u"file#", false},
      {u"b", u"[a-c]", true},
      {u"B", u"[a-c]", true},
      {u"d", u"[a-c]", false},
      {u"d", u"[!a-c]", true},
      {u"b", u"[!a-c]", false},
      {u"x", u"[xyz]", true},
      {u"-", u"[a-]", true},
      {u"NOTEPAD.EXE", u"notepad.*", true},
      {u"abcabd", u"*abd", true},
      {u"abcab", u"*ab?d", false},
      {u"aXbXc", u"a*b*c", true},
      {u"abc", u"a*", true},
      {u"abc", u"*c*", true},
      {u"a[1]", u"a[1]", false},  // "[1]" is a list: one character "1"
      {u"a1", u"a[1]", true},
      {u"a[", u"a[", false},      // an unclosed list matches nothing
      {u"[x]", u"[[]x]", true},
      {u"ｱｲｳ", u"ｱ?ｳ", true},
  };
  for (const auto& c : cases) {
    // Names the text and the pattern on failure, since the rows have no titles.
    SCOPED_TRACE(Text_To_Utf8(c.text) + " ~ " + Text_To_Utf8(c.pattern));
    EXPECT_EQ(Wildcard_Match(c.text, c.pattern), c.expected);
  }
}

}  // namespace
}  // namespace glyphora
