// Number parsing and formatting, kept free of the C locale's decimal separator.
//
// The exact conversions between decimal digits and doubles are the C
// runtime's strtod and printf (correctly rounded in glibc and in mingw-w64's
// own printf and strtod), and only ever see digits and an exponent, never a
// decimal point: whatever locale a program sets, the radix character never
// takes part. std::to_chars and std::from_chars would do the same, but their
// compiled code in Debian's 32-bit Windows runtime needs a Pentium Pro.
#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace glyphora {

namespace {

bool Is_Blank(char16_t c) { return c == u' ' || c == u'\t'; }
bool Is_Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

Text Ascii_To_Text(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

template <typename Int>
std::optional<Int> Round_Half_Even(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default rounding mode: halves to even
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(rounded);
}

// "DIGITSeEXPONENT" read by strtod: digits and an exponent, no decimal point.
double Digits_Times_Power_Of_Ten(const std::string& digits, long exponent) {
  const std::string number = digits + "e" + std::to_string(exponent);
  return std::strtod(number.c_str(), nullptr);
}

// A positive finite value as its first `count` significant digits, correctly
// rounded, and the decimal exponent of the first one: 0.0125, 2 => "12", -2.
struct Scientific_Digits {
  std::string digits;
  long exponent = 0;
};

Scientific_Digits Round_To_Digits(double value, int count) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
  Scientific_Digits result;
  const char* c = buffer;
  for (; *c != 'e' && *c != '\0'; ++c) {
    if (Is_Digit(static_cast<char16_t>(*c))) result.digits.push_back(*c);  // skips the radix
  }
  if (*c == 'e') result.exponent = std::strtol(c + 1, nullptr, 10);
  return result;
}

// The fewest significant digits that read back as exactly `value` (a positive
// finite double); 17 always do.
Scientific_Digits Shortest_Digits(double value) {
  for (int count = 1; count < 17; ++count) {
    Scientific_Digits candidate = Round_To_Digits(value, count);
    const long last_digit_exponent = candidate.exponent - static_cast<long>(candidate.digits.size()) + 1;
    if (Digits_Times_Power_Of_Ten(candidate.digits, last_digit_exponent) == value) return candidate;
  }
  return Round_To_Digits(value, 17);
}

// Plain decimal notation of the shortest digits of `value`: 0.012 => "0.012".
// A whole number wider than its shortest digits is written out exactly, as
// printf's "%.0f" does: 2^70 => "1180591620717411303424", not "...0000".
std::string Fixed_Layout(const Scientific_Digits& number, double value) {
  const long count = static_cast<long>(number.digits.size());
  if (number.exponent < 0) return "0." + std::string(static_cast<size_t>(-number.exponent - 1), '0') + number.digits;
  if (number.exponent + 1 > count) {
    char buffer[400];  // the largest double has 309 digits
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  if (number.exponent + 1 == count) return number.digits;
  std::string fixed = number.digits;
  fixed.insert(static_cast<size_t>(number.exponent + 1), 1, '.');
  return fixed;
}

// Scientific notation with at least two exponent digits: 12, -5 => "1.2e-05".
std::string Scientific_Layout(const Scientific_Digits& number) {
  std::string text(1, number.digits.front());
  if (number.digits.size() > 1) text.append(1, '.').append(number.digits, 1);
  const long magnitude = number.exponent < 0 ? -number.exponent : number.exponent;
  text.append(number.exponent < 0 ? "e-" : "e+");
  if (magnitude < 10) text.append(1, '0');
  return text.append(std::to_string(magnitude));
}

// The shortest digits in whichever notation is shorter, plain notation when
// both are as long (the form std::to_chars gives without a format).
std::string Shortest_Text(double value) {
  if (std::isnan(value)) return "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  const Scientific_Digits number = Shortest_Digits(std::fabs(value));
  const std::string fixed = Fixed_Layout(number, std::fabs(value));
  const std::string scientific = Scientific_Layout(number);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

double Decimal_Parse(Text_View text) {
  size_t i = 0;
  while (i < text.size() && Is_Blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  // All digits, the point left out; the exponent puts it back.
  std::string digits;
  long fraction_digits = 0;
  while (i < text.size() && Is_Digit(text[i])) digits.push_back(static_cast<char>(text[i++]));
  if (i < text.size() && text[i] == u'.') {
    ++i;
    for (; i < text.size() && Is_Digit(text[i]); ++i, ++fraction_digits) {
      digits.push_back(static_cast<char>(text[i]));
    }
  }
  if (digits.empty()) return 0.0;
  const double value = Digits_Times_Power_Of_Ten(digits, -fraction_digits);
  if (std::isinf(value)) return 0.0;  // beyond the largest double: no number read
  return negative ? -value : value;
}

Text Number_To_Plain_Text(double value) {
  if (value == 0.0) return u"0";  // also -0.0
  return Ascii_To_Text(Shortest_Text(value));
}

Text Number_To_Signed_Text(double value) {
  Text plain = Number_To_Plain_Text(value);
  return plain.front() == u'-' ? plain : u" " + plain;
}

Text Number_To_Pattern_0_0(double value) {
  const double whole = std::round(std::fabs(value));
  std::string digits = std::to_string(static_cast<unsigned long long>(whole));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  if (value < 0 && whole != 0) grouped.insert(0, 1, '-');
  return Ascii_To_Text(grouped);
}

std::optional<int16_t> Round_To_Int16(double value) { return Round_Half_Even<int16_t>(value); }
std::optional<int32_t> Round_To_Int32(double value) { return Round_Half_Even<int32_t>(value); }

}  // namespace glyphora
