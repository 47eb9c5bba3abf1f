// The code page 932 assertion: silent on equal bytes; on a mismatch it names the
// first differing byte and shows both texts decoded.
#include "testing/support/cp932_expect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphora {
namespace {

using testing::Cp932_Equal;

TEST(Cp932_Expect, EqualBytesPass) {
  EXPECT_TRUE(Cp932_Equal("a", "b", "\x95\x5C\r\n", std::string_view("\x95\x5C\r\n")));
  // 表 is 95 5C, and its second byte is the ASCII backslash, so these bytes also cover a trail byte
  // that could be taken for an escape.
  EXPECT_TRUE(Cp932_Equal("a", "b", "\x95\x5C\x8E\xA6", Text_View(u"表示")));
  EXPECT_CP932_EQ(std::string("\x96\xB3\x91\xE8"), u"無題");
}

TEST(Cp932_Expect, AMismatchShowsBothTextsAndWhereTheyDiffer) {
  // Byte offsets count from 0 and lines from 1. With a shorter actual text the difference is at
  // its end: four equal bytes, so byte 4, while the byte dump starts one earlier, at 3.
  const struct {
    const char* name;
    std::string actual;
    std::string expected;
    std::vector<std::string> shown;  // each must be in the message
  } cases[] = {
      {"second byte of a character", "ab\x95\x5C", "ab\x95\x5D",
       {"at byte 3 (line 1)", "\"ab表\"", "actual 95 5C", "expected 95 5D", "4 bytes against 4"}},
      {"shorter actual", "\x83\x81\x83\x82", "\x83\x81\x83\x82\x92\xA0",
       {"at byte 4", "\"メモ\"", "\"メモ帳\"", "bytes from 3: actual 82, expected 82 92 A0"}},
      {"second line, line ends escaped", "one\r\ntwo", "one\r\ntwx",
       {"(line 2)", "\"one\\r\\ntwo\"", "\"one\\r\\ntwx\""}},
      {"half-width katakana", "\xBE\xB8", "\xBE\xB9", {"\"ｾｸ\"", "\"ｾｹ\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The view keeps the expected value as raw bytes; the Text_View form takes UTF-16 instead.
    const auto result = Cp932_Equal("actual_bytes", "expected", c.actual, std::string_view(c.expected));
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("actual_bytes and expected"), std::string::npos) << message;
    for (const std::string& part : c.shown) {
      EXPECT_NE(message.find(part), std::string::npos) << part << " not in:\n" << message;
    }
  }
}

TEST(Cp932_Expect, ALongTextShowsOnlyTheLineThatDiffers) {
  std::string actual, expected;
  for (int row = 0; row < 100; ++row) {
    actual += std::string(20, 'a') + "\r\n";
    expected += std::string(20, 'a') + "\r\n";
  }
  // Each row is 22 bytes with its line end, so the offset is 50 * 22 + 5 = 1105. Two bytes replace
  // two, which keeps the lengths equal and the later rows aligned.
  actual.replace(50 * 22 + 5, 2, "\x81\xA1");  // ■ in line 51
  const auto result = Cp932_Equal("a", "b", actual, std::string_view(expected));
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("at byte 1105 (line 51)"), std::string::npos) << message;
  // Five letters, the one two-byte character, then the remaining 13 of the row's 20 bytes.
  EXPECT_NE(message.find("\"aaaaa■aaaaaaaaaaaaa\""), std::string::npos) << message;
  // Each text is 2200 bytes, so a message quoting either in full would exceed this limit.
  EXPECT_LT(message.size(), 600u) << message;
}

}  // namespace
}  // namespace glyphora
