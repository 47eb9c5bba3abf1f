// Which systems get which encoding for the text art's file, and the bytes of
// each, a character code page 932 lacks included.
#include "platform/file_encoding.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

// Within the NT family the code page decides, and only 932 gives Cp932. Outside it the page does
// not matter: 1252 with nt_family false still gives Cp932.
TEST(File_Encoding_For, Cp932OnJapaneseSystemsAndOn95And98) {
  const struct {
    bool nt_family;
    unsigned code_page;
    File_Encoding expected;
  } cases[] = {
      {true, 932, File_Encoding::Cp932},           {false, 932, File_Encoding::Cp932},
      {false, 1252, File_Encoding::Cp932},         {false, 936, File_Encoding::Cp932},
      {true, 1252, File_Encoding::Utf8_With_Bom},  {true, 936, File_Encoding::Utf8_With_Bom},
      {true, 949, File_Encoding::Utf8_With_Bom},   {true, 65001, File_Encoding::Utf8_With_Bom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + (c.nt_family ? " NT" : " 95/98"));
    EXPECT_EQ(File_Encoding_For(c.nt_family, c.code_page), c.expected);
  }
}

// The mark is kept apart from the encoded text: Encode_For_File adds none, so whoever writes a
// file has to put File_Start first.
TEST(File_Encoding, OnlyUtf8StartsWithAByteOrderMark) {
  EXPECT_EQ(File_Start(File_Encoding::Utf8_With_Bom), "\xEF\xBB\xBF");
  EXPECT_EQ(File_Start(File_Encoding::Cp932), "");
}

TEST(Encode_For_File, EveryCharacterInUtf8AndAStandInForWhatCp932Lacks) {
  const struct {
    const char* row;
    Text text;
    // Some literals are split, as in "\xB1" "a", because a hex escape takes in every hex digit
    // after it and would swallow the letter.
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"kanji, kana and ASCII", u"表ｱa■", "\x95\x5C\xB1" "a\x81\xA1",
       "\xE8\xA1\xA8\xEF\xBD\xB1" "a\xE2\x96\xA0"},
      {"Korean", u"고양이", "\x81\x48\x81\x48\x81\x48", "\xEA\xB3\xA0\xEC\x96\x91\xEC\x9D\xB4"},
      {"Chinese only", u"猫们", "\x94\x4C\x81\x48", "\xE7\x8C\xAB\xE4\xBB\xAC"},
      {"a surrogate pair is one character", u"a\U0001F408b", "a\x81\x48" "b",
       "a\xF0\x9F\x90\x88" "b"},
      {"a question mark stays one", u"?", "?", "?"},
      {"Latin beyond ASCII", u"é", "\x81\x48", "\xC3\xA9"},
      // iconv maps these one way (to 5C, 815C, 8160); Windows does not.
      {"yen sign, em dash, wave dash", u"¥—〜", "\x81\x48\x81\x48\x81\x48",
       "\xC2\xA5\xE2\x80\x94\xE3\x80\x9C"},
      {"their round-trip twins", u"\\―～", "\\\x81\x5C\x81\x60", "\\\xE2\x80\x95\xEF\xBD\x9E"},
      // Windows maps these single bytes, iconv does not.
      {"Windows' own single bytes", u"\u0080\uF8F0\uF8F3", "\x80\xA0\xFF",
       "\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Encode_For_File(c.text, File_Encoding::Cp932), c.cp932);
    EXPECT_EQ(Encode_For_File(c.text, File_Encoding::Utf8_With_Bom), c.utf8);
  }
}

}  // namespace
}  // namespace glyphora
