#include "testing/support/cp932_expect.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp932.h"

namespace glyphora::testing {

namespace {

// Texts up to this size are shown whole; longer ones by the line that differs.
constexpr size_t Whole_Text_Limit = 600;

// Readable on one line: line ends and other control bytes as escapes.
std::string Shown(std::string_view bytes) {
  const std::string utf8 = Text_To_Utf8(From_Cp932(bytes));
  std::string shown = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

// The bytes from `from`, at most `count`, in hex.
std::string Hex(std::string_view bytes, size_t from, size_t count) {
  std::string hex;
  for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
    if (!hex.empty()) hex += ' ';
    hex += two;
  }
  return hex.empty() ? "(end)" : hex;
}

// The line (without its end) that holds byte `offset`, or the last line.
std::string_view Line_At(std::string_view bytes, size_t offset) {
  offset = std::min(offset, bytes.size());
  const size_t before = bytes.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t start = (before == std::string_view::npos || before >= offset) ? 0 : before + 1;
  size_t end = bytes.find('\n', offset);
  if (end == std::string_view::npos) end = bytes.size();
  if (end > start && bytes[end - 1] == '\r') --end;
  return bytes.substr(start, end - start);
}

}  // namespace

::testing::AssertionResult Cp932_Equal(const char* actual_expression,
                                       const char* expected_expression, std::string_view actual,
                                       std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<size_t>(differ.first - actual.begin());
  const auto line = std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(offset),
                               '\n') + 1;
  // Start the hex at the character that holds the first difference; a lead
  // byte differs only in its second byte often enough.
  const size_t hex_from = offset == 0 ? 0 : offset - 1;

  auto failure = ::testing::AssertionFailure();
  failure << actual_expression << " and " << expected_expression
          << " differ as code page 932 bytes at byte " << offset << " (line " << line << "); "
          << actual.size() << " bytes against " << expected.size() << "\n";
  if (actual.size() <= Whole_Text_Limit && expected.size() <= Whole_Text_Limit) {
    failure << "  actual:   " << Shown(actual) << "\n"
            << "  expected: " << Shown(expected) << "\n";
  } else {
    failure << "  actual line " << line << ":   " << Shown(Line_At(actual, offset)) << "\n"
            << "  expected line " << line << ": " << Shown(Line_At(expected, offset)) << "\n";
  }
  failure << "  bytes from " << hex_from << ": actual " << Hex(actual, hex_from, 8)
          << ", expected " << Hex(expected, hex_from, 8);
  return failure;
}

::testing::AssertionResult Cp932_Equal(const char* actual_expression,
                                       const char* expected_expression, std::string_view actual,
                                       Text_View expected) {
  const std::string expected_bytes = To_Cp932(expected);
  return Cp932_Equal(actual_expression, expected_expression, actual,
                     std::string_view(expected_bytes));
}

}  // namespace glyphora::testing
