#include "formats/markup.h"

namespace glyphora::formats {

namespace {

bool High_Surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool Low_Surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters that HTML reports as errors and XML 1.0 does not allow at all.
bool Forbidden(char16_t c) {
  return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

const char* Reference(char16_t c) {
  switch (c) {
    case u'&':
      return "&amp;";
    case u'<':
      return "&lt;";
    case u'>':
      return "&gt;";
    case u'"':
      return "&quot;";
    case u'\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

}  // namespace

void Append_Escaped(Text_View text, std::string& out) {
  size_t plain_start = 0;  // the characters since the last one replaced go out together
  auto flush = [&](size_t end) { Append_Utf8(text.substr(plain_start, end - plain_start), out); };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (High_Surrogate(c) && i + 1 < text.size() && Low_Surrogate(text[i + 1])) {
      ++i;  // a whole pair: one character beyond the Basic Multilingual Plane
      continue;
    }
    const char* reference = Reference(c);
    const bool lone = High_Surrogate(c) || Low_Surrogate(c);
    if (!reference && !lone && !Forbidden(c)) continue;
    flush(i);
    out += reference ? reference : "\xEF\xBF\xBD";
    plain_start = i + 1;
  }
  flush(text.size());
}

std::string Hex_Colour(engine::Rgb colour) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex = "#";
  for (const uint8_t channel : {colour.red, colour.green, colour.blue}) {
    hex += Digits[channel >> 4];
    hex += Digits[channel & 0xF];
  }
  return hex;
}

}  // namespace glyphora::formats
