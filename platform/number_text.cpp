// Number parsing and formatting, kept free of the C locale's decimal separator.
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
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

}  // namespace

double Decimal_Parse(Text_View text) {
  size_t i = 0;
  while (i < text.size() && Is_Blank(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    if (text[i] == u'-') number.push_back('-');
    ++i;
  }
  bool any_digit = false;
  while (i < text.size() && Is_Digit(text[i])) {
    number.push_back(static_cast<char>(text[i++]));
    any_digit = true;
  }
  if (i < text.size() && text[i] == u'.') {
    number.push_back('.');
    ++i;
    while (i < text.size() && Is_Digit(text[i])) {
      number.push_back(static_cast<char>(text[i++]));
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0;
  double value = 0.0;
  const char* first = number.data();
  if (*first == '-') ++first;  // from_chars takes no sign of its own for this form
  std::from_chars(first, number.data() + number.size(), value);
  return number.front() == '-' ? -value : value;
}

Text Number_To_Plain_Text(double value) {
  if (value == 0.0) return u"0";  // also -0.0
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Ascii_To_Text(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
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
