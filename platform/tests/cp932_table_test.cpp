// The built-in code page 932 tables against iconv's CP932 converter, which they
// are made from. The oracle is the conversion loop the program used before it
// had tables: iconv as far as it goes, then "?" for a UTF-16 unit it cannot
// encode (each unit of a surrogate pair on its own) and U+FFFD for a byte it
// cannot decode, skipping that one byte. Every unit, every byte and every pair
// of bytes is compared, and long runs where one conversion could affect the next.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp932.h"

namespace glyphora {
namespace {

class Iconv_Converter {
 public:
  Iconv_Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Iconv_Converter() { iconv_close(handle_); }
  Iconv_Converter(const Iconv_Converter&) = delete;
  Iconv_Converter& operator=(const Iconv_Converter&) = delete;

  // Converts as much as it can; returns false when the input at `in` cannot be
  // converted (left in place so that the caller can substitute it).
  bool Convert(const char*& in, size_t& in_left, std::string& out) {
    char buffer[256];
    while (in_left > 0) {
      char* out_ptr = buffer;
      size_t out_left = sizeof buffer;
      const size_t done = iconv(handle_, const_cast<char**>(&in), &in_left, &out_ptr, &out_left);
      out.append(buffer, static_cast<size_t>(out_ptr - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t handle_;
};

std::string Iconv_To_Cp932(Text_View text) {
  static Iconv_Converter converter("CP932", "UTF-16LE");
  std::string utf16le;
  for (char16_t c : text) {
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
  }
  std::string out;
  const char* in = utf16le.data();
  size_t in_left = utf16le.size();
  while (!converter.Convert(in, in_left, out)) {
    out.push_back('?');
    const size_t skip = in_left >= 2 ? 2 : in_left;  // one UTF-16 unit
    in += skip;
    in_left -= skip;
  }
  return out;
}

Text Iconv_From_Cp932(std::string_view bytes) {
  static Iconv_Converter converter("UTF-16LE", "CP932");
  std::string utf16le;
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  while (!converter.Convert(in, in_left, utf16le)) {
    utf16le.push_back(static_cast<char>(0xFD));
    utf16le.push_back(static_cast<char>(0xFF));
    ++in;  // skip the offending byte
    --in_left;
  }
  Text out;
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                        (static_cast<unsigned char>(utf16le[i + 1]) << 8)));
  }
  return out;
}

std::string Hex_Bytes(std::string_view bytes) {
  std::string out;
  char text[4];
  for (unsigned char b : bytes) {
    std::snprintf(text, sizeof text, "%02X", b);
    if (!out.empty()) out += ' ';
    out += text;
  }
  return out;
}

std::string Hex_Units(Text_View units) {
  std::string out;
  char text[8];
  for (char16_t u : units) {
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(u));
    if (!out.empty()) out += ' ';
    out += text;
  }
  return out;
}

// Gathers the inputs on which the tables and iconv disagree; reports the first
// few in full and the count.
class Mismatches {
 public:
  void Encode(Text_View text) {
    const std::string table = To_Cp932(text);
    const std::string oracle = Iconv_To_Cp932(text);
    if (table != oracle) Add(Hex_Units(text) + ": tables give " + Hex_Bytes(table) + ", iconv " + Hex_Bytes(oracle));
  }
  void Decode(std::string_view bytes) {
    const Text table = From_Cp932(bytes);
    const Text oracle = Iconv_From_Cp932(bytes);
    if (table != oracle) Add(Hex_Bytes(bytes) + ": tables give " + Hex_Units(table) + ", iconv " + Hex_Units(oracle));
  }
  ~Mismatches() {
    for (const auto& line : shown_) ADD_FAILURE() << line;
    EXPECT_EQ(count_, 0) << "inputs where the tables and iconv disagree";
  }

 private:
  void Add(std::string line) {
    if (shown_.size() < 10) shown_.push_back(std::move(line));
    ++count_;
  }
  std::vector<std::string> shown_;
  long count_ = 0;
};

// A repeatable run of pseudo-random values below `limit`.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  unsigned Next(unsigned limit) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % limit;
  }

 private:
  std::uint32_t state_;
};

TEST(Cp932_Table, EveryUnitEncodesAsIconvDoes) {
  Mismatches mismatches;
  Text every;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const Text one(1, static_cast<char16_t>(unit));
    mismatches.Encode(one);
    every += one;
  }
  // All of them in one text: a surrogate next to another must not change the result.
  mismatches.Encode(every);
}

TEST(Cp932_Table, SurrogatesBecomeOneQuestionMarkEach) {
  const struct {
    const char* name;
    Text text;
    std::string bytes;
  } cases[] = {
      {"pair", u"a\U0001F600b", "a??b"},
      {"pair of a CJK ideograph outside the BMP", u"\U00020B9F", "??"},
      {"high surrogate last", Text(u"表") + char16_t(0xD83D), "\x95\x5C?"},
      {"two high surrogates", Text{char16_t(0xD800), char16_t(0xD800), u'x'}, "??x"},
      {"low then high", Text{char16_t(0xDC00), char16_t(0xD800), char16_t(0x3042)}, "??\x82\xA0"},
      {"lone low surrogate", Text{u'x', char16_t(0xDFFF), u'y'}, "x?y"},
  };
  Mismatches mismatches;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(To_Cp932(c.text), c.bytes);
    mismatches.Encode(c.text);
  }
}

TEST(Cp932_Table, LongMixedTextsEncodeAsIconvDoes) {
  // Mostly units that code page 932 holds, with surrogates and unmappable ones among them.
  const unsigned ranges[][2] = {{0x20, 0x7F}, {0x3000, 0x3100}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFFF},
                                {0xD800, 0xE000}, {0x80, 0x400}, {0xE000, 0xE800}};
  Mismatches mismatches;
  Sequence sequence(932);
  for (int round = 0; round < 50; ++round) {
    Text text;
    for (int i = 0; i < 400; ++i) {
      const auto& range = ranges[sequence.Next(std::size(ranges))];
      text.push_back(static_cast<char16_t>(range[0] + sequence.Next(range[1] - range[0])));
    }
    mismatches.Encode(text);
  }
}

TEST(Cp932_Table, EveryByteAndPairDecodesAsIconvDoes) {
  Mismatches mismatches;
  for (unsigned first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    mismatches.Decode(one);                 // a lead byte at the end among them
    mismatches.Decode("\x95\x5C" + one);    // after a whole character
    for (unsigned second = 0; second < 256; ++second) {
      mismatches.Decode(one + static_cast<char>(second));
    }
  }
}

TEST(Cp932_Table, InvalidBytesDecodeToReplacementCharacters) {
  const struct {
    const char* name;
    std::string bytes;
    Text text;
  } cases[] = {
      {"lead byte at the end", "\x95\x5C\x95", u"表\uFFFD"},
      {"byte that is neither character nor lead", "a\x80\xA0\xFD\xFE\xFF", u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"trail byte read afresh after a pair that does not decode", "\x81\x20", u"\uFFFD "},
      {"trail byte that starts a character of its own", "\x84\xE0\x40", u"\uFFFD漾"},
      {"half-width katakana trail", "\x81\xAD", u"\uFFFDｭ"},
  };
  Mismatches mismatches;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(From_Cp932(c.bytes), c.text);
    mismatches.Decode(c.bytes);
  }
}

TEST(Cp932_Table, LongMixedBytesDecodeAsIconvDoes) {
  // Lead bytes are frequent, so that pairs that do not decode run into one another.
  Mismatches mismatches;
  Sequence sequence(1252);
  for (int round = 0; round < 50; ++round) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
      const unsigned kind = sequence.Next(4);
      const unsigned byte = kind == 0   ? sequence.Next(256)
                            : kind == 1 ? 0x81 + sequence.Next(0x1F)
                            : kind == 2 ? 0xE0 + sequence.Next(0x20)
                                        : 0x40 + sequence.Next(0xC0);
      bytes.push_back(static_cast<char>(byte));
    }
    mismatches.Decode(bytes);
  }
}

}  // namespace
}  // namespace glyphora
