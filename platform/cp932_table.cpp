// Code page 932 from tables compiled into the program, made from iconv's CP932
// converter, which follows the Windows mapping (0x815C <-> U+2015, 0x8160 <->
// U+FF5E, 0x817C <-> U+FF0D ...). The program thus needs no converter module
// of the C library when it runs, and can be linked statically.
//   To_Cp932(u"表a\u00E9")      => "\x95\x5C" "a" "?"
//   From_Cp932("\x95\x5C\x81")  => u"表\uFFFD"  (a lead byte without its trail)
//   From_Cp932("\x81\x20")      => u"\uFFFD "   (a pair that does not decode:
//                                               the trail byte is read afresh)
#include "platform/cp932.h"

#include "platform/cp932_table.h"

namespace glyphora {

using namespace cp932_table;

std::string To_Cp932(Text_View text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    const std::uint16_t bytes = Encode_Pages[Encode_Page_Of[unit >> 8]][unit & 0xFF];
    if (bytes > 0xFF) out.push_back(static_cast<char>(bytes >> 8));
    out.push_back(static_cast<char>(bytes & 0xFF));
  }
  return out;
}

Text From_Cp932(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const unsigned row = Decode_Row_Of[byte];
    if (row == 0) {
      out.push_back(static_cast<char16_t>(Decode_Single[byte]));
      continue;
    }
    char16_t unit = u'\uFFFD';
    if (i + 1 < bytes.size()) {
      const std::uint16_t pair = Decode_Rows[row - 1][static_cast<unsigned char>(bytes[i + 1])];
      if (pair != 0) {
        unit = static_cast<char16_t>(pair);
        ++i;
      }
    }
    out.push_back(unit);
  }
  return out;
}

}  // namespace glyphora
