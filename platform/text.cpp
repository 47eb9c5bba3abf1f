// Case folding, UTF-8 bridges and the wildcard matcher.
#include "platform/text.h"

#include <cstdint>

namespace glyphora {

Text Text_From_Utf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (lead >= 0x80 && lead < 0xC0) extra = -1;  // stray continuation byte
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) { ok = false; break; }
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

void Append_Utf8(Text_View text, std::string& out) {
  // Written through a pointer into room for the longest result (three bytes
  // a unit; a surrogate pair takes four for its two): a byte at a time through
  // push_back cost more than the rest of a small conversion.
  const size_t start = out.size();
  out.resize(start + text.size() * 3);
  char* p = out.data() + start;
  const auto put = [&p](uint32_t byte) { *p++ = static_cast<char>(byte); };
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (code >= 0x800 && (code < 0xD800 || code >= 0xDC00)) {  // kana and kanji, the common case, first
      put(0xE0 | (code >> 12));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
      continue;
    }
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    if (code < 0x80) {
      put(code);
    } else if (code < 0x800) {
      put(0xC0 | (code >> 6));
      put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      put(0xE0 | (code >> 12));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    } else {
      put(0xF0 | (code >> 18));
      put(0x80 | ((code >> 12) & 0x3F));
      put(0x80 | ((code >> 6) & 0x3F));
      put(0x80 | (code & 0x3F));
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

std::string Text_To_Utf8(Text_View text) {
  std::string out;
  Append_Utf8(text, out);
  return out;
}

char16_t Fold_Case(char16_t c) {
  const auto shifted = [c](int by) { return static_cast<char16_t>(c + by); };
  if (c >= u'A' && c <= u'Z') return shifted(0x20);
  if (c < 0xC0) return c;
  if (c <= 0xDE && c != 0xD7) return shifted(0x20);              // À..Þ except ×
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return shifted(0x20);  // Greek Α..Ω
  if (c >= 0x410 && c <= 0x42F) return shifted(0x20);            // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return shifted(0x50);            // Cyrillic Ѐ..Џ
  if (c >= 0xFF21 && c <= 0xFF3A) return shifted(0x20);          // full-width Ａ..Ｚ
  return c;
}

bool Text_Equal_No_Case(Text_View a, Text_View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold_Case(a[i]) != Fold_Case(b[i])) return false;
  }
  return true;
}

namespace {

enum class Token_Match { Yes, No, Bad_Pattern };

// Matches one character against the single-character token at pattern[p]
// (anything but "*"), and moves p past the token.
Token_Match Match_One(char16_t c, Text_View pattern, size_t& p) {
  const char16_t token = pattern[p];
  if (token == u'?') {
    ++p;
    return Token_Match::Yes;
  }
  if (token == u'#') {
    ++p;
    return (c >= u'0' && c <= u'9') ? Token_Match::Yes : Token_Match::No;
  }
  if (token != u'[') {
    ++p;
    return Fold_Case(c) == Fold_Case(token) ? Token_Match::Yes : Token_Match::No;
  }
  size_t q = p + 1;
  bool negate = false;
  if (q < pattern.size() && pattern[q] == u'!') {
    negate = true;
    ++q;
  }
  const char16_t folded = Fold_Case(c);
  bool in_list = false;
  while (q < pattern.size() && pattern[q] != u']') {
    const char16_t low = Fold_Case(pattern[q]);
    if (q + 2 < pattern.size() && pattern[q + 1] == u'-' && pattern[q + 2] != u']') {
      const char16_t high = Fold_Case(pattern[q + 2]);
      if (folded >= low && folded <= high) in_list = true;
      q += 3;
    } else {
      if (folded == low) in_list = true;
      ++q;
    }
  }
  if (q >= pattern.size()) return Token_Match::Bad_Pattern;
  p = q + 1;
  return in_list != negate ? Token_Match::Yes : Token_Match::No;
}

}  // namespace

bool Wildcard_Match(Text_View text, Text_View pattern) {
  // Every token but "*" takes exactly one character, so remembering only the
  // latest "*" and retrying it one character further on is enough.
  size_t t = 0, p = 0;
  size_t star_p = Text_View::npos, star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star_p = ++p;
      star_t = t;
      continue;
    }
    if (p < pattern.size()) {
      size_t next_p = p;
      const Token_Match m = Match_One(text[t], pattern, next_p);
      if (m == Token_Match::Bad_Pattern) return false;
      if (m == Token_Match::Yes) {
        p = next_p;
        ++t;
        continue;
      }
    }
    if (star_p == Text_View::npos) return false;
    p = star_p;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace glyphora
