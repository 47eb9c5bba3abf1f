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

namespace {

constexpr std::uint16_t Question_Mark = 0x3F;

std::uint16_t Encoded(char16_t unit) { return Encode_Pages[Encode_Page_Of[unit >> 8]][unit & 0xFF]; }

void Append_Encoded(std::uint16_t bytes, std::string& out) {
  if (bytes > 0xFF) out.push_back(static_cast<char>(bytes >> 8));
  out.push_back(static_cast<char>(bytes & 0xFF));
}

// The unit the bytes of one character decode to; 0 when they do not.
char16_t Decoded(std::uint16_t bytes) {
  if (bytes <= 0xFF) return Decode_Row_Of[bytes] == 0 ? static_cast<char16_t>(Decode_Single[bytes]) : 0;
  const unsigned row = Decode_Row_Of[bytes >> 8];
  return row == 0 ? 0 : static_cast<char16_t>(Decode_Rows[row - 1][bytes & 0xFF]);
}

// Whether Windows' code page 932, asked for no best fit, holds the unit as
// these bytes. It holds only what comes back from its bytes, where iconv also
// maps a few one way (U+00A5 to 5C, U+2014 to 815C ...).
bool Held_As_Windows_Holds(char16_t unit, std::uint16_t bytes) {
  if (bytes == Question_Mark) return unit == u'?';
  return Decoded(bytes) == unit;
}

// The single bytes Windows maps and iconv does not: 80 and A0, FD, FE, FF
// (U+0080, and U+F8F0 to U+F8F3 of the private use area).
std::uint16_t Windows_Only_Byte(char16_t unit) {
  if (unit == 0x0080) return 0x80;
  if (unit == 0xF8F0) return 0xA0;
  if (unit >= 0xF8F1 && unit <= 0xF8F3) return static_cast<std::uint16_t>(0xFD + (unit - 0xF8F1));
  return 0;
}

bool Is_High_Surrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool Is_Low_Surrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::string To_Cp932(Text_View text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char16_t unit : text) Append_Encoded(Encoded(unit), out);
  return out;
}

std::string To_Cp932_Replacing(Text_View text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (const std::uint16_t only_windows = Windows_Only_Byte(unit)) {
      Append_Encoded(only_windows, out);
      continue;
    }
    const std::uint16_t bytes = Encoded(unit);
    if (Held_As_Windows_Holds(unit, bytes)) {
      Append_Encoded(bytes, out);
      continue;
    }
    out.append(replacement);
    if (Is_High_Surrogate(unit) && i + 1 < text.size() && Is_Low_Surrogate(text[i + 1])) ++i;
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
