/*
 * Checks the turning of numbers into text and back, and the rounding to 16-bit and 32-bit
 * integers. The plain form and the parser are held against std::to_chars and std::from_chars, on
 * chosen edge values and on long runs of generated ones. The generators have fixed seeds, so each
 * run meets the same values. The remaining forms, and the fatal messages' bytes, are checked
 * against written-out expectations or their own texts.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/fatal_messages.h"

namespace glyphora {
namespace {

// Parsing skips leading blanks and tabs, takes a sign, digits and one point, and stops at the
// first character that does not fit, so 1.2.3 gives 1.2. Where no number starts, as in "abc" or "-
// 5", the result is 0 and not an error.
TEST(Decimal_Parse, TakesTheLeadingNumber) {
  const struct {
    const char16_t* text;
    double expected;
  } cases[] = {
      {u" 60", 60},   {u"60", 60},      {u"60.5", 60.5}, {u"-5x", -5},  {u"", 0},
      {u"abc", 0},    {u"\t 7", 7},     {u"+3", 3},      {u".5", 0.5},  {u"-", 0},
      {u"- 5", 0},    {u"12abc34", 12}, {u"1.2.3", 1.2}, {u"x60", 0},   {u"-0.25", -0.25},
      {u"160 ", 160}, {u"007", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.text));
    EXPECT_DOUBLE_EQ(Decimal_Parse(c.text), c.expected);
  }
}

// The signed form puts a space where a minus would stand. Negative zero counts as zero in both
// forms and shows no minus.
TEST(Number_Text, PlainAndSignedForms) {
  const struct {
    double value;
    const char16_t* plain;
    const char16_t* signed_form;
  } cases[] = {
      {60, u"60", u" 60"},      {-5, u"-5", u"-5"},     {0, u"0", u" 0"},
      {-0.0, u"0", u" 0"},      {60.5, u"60.5", u" 60.5"}, {-30, u"-30", u"-30"},
      {1680, u"1680", u" 1680"}, {0.1, u"0.1", u" 0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Number_To_Plain_Text(c.value), c.plain);
    EXPECT_EQ(Number_To_Signed_Text(c.value), c.signed_form);
  }
}

// std::to_chars's shortest form is the reference for the plain form; ours is
// reckoned through the C runtime so that the shipped program needs none of
// the library's compiled conversions.
std::string Reference_Shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Narrowing each UTF-16 unit to a char is enough, since the text of a number is plain ASCII.
std::string Plain_Ascii(double value) {
  const Text plain = Number_To_Plain_Text(value);
  return std::string(plain.begin(), plain.end());
}

TEST(Number_Text, PlainFormIsTheShortestRoundTrip) {
  const double edges[] = {
      1e21, 1e22, 123456789012345680000.0, 1e-5, 1.5e-5, 0.001, 1e-7, 5e-324,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), 9007199254740993.0, 0.3, 2.0 / 3,
      1e15, 1e16, 1e17, 123456.789, 100, 1e100, 4.35, 0.1 + 0.2, 1.0 / 3e10,
  };
  for (double value : edges) {
    for (double signed_value : {value, -value}) {
      SCOPED_TRACE(Reference_Shortest(signed_value));
      EXPECT_EQ(Plain_Ascii(signed_value), Reference_Shortest(signed_value));
    }
  }
  // Random bit patterns cover every exponent; random small decimals the values
  // the window and the settings file hold.
  std::mt19937_64 random(20261213);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Zero is left out because to_chars writes negative zero as -0, while the plain form drops the
    // sign.
    if (!std::isfinite(value) || value == 0) continue;
    // Gives hundredths from -10000 to 9999.99: a remainder of 1000435 becomes 435, then 4.35.
    const double decimal = static_cast<double>(static_cast<int>(random() % 2000000) - 1000000) / 100;
    for (double v : {value, decimal}) {
      if (v == 0) continue;
      ASSERT_EQ(Plain_Ascii(v), Reference_Shortest(v));
    }
  }
}

// The text may hold more digits than a double can, and the result must still be the nearest
// double, with no error gathered digit by digit. 9007199254740993 is 2^53 + 1 and must give
// 9007199254740992.
TEST(Decimal_Parse, ReadsDigitsAsTheNearestDouble) {
  const std::string hard[] = {
      "9007199254740993",  // halfway between two doubles: to even
      "0.1", "2.2250738585072011", std::string("17976931348623157").append(292, '0'),
      std::string("17976931348623159").append(292, '0'),  // rounds beyond the largest double
      "0.000000000000000000000000000000000000000000000000000000000000000000000000000001",
      "123456789012345678901234567890.123456789", "4.35", "00000000000000000000000000000.5",
  };
  std::mt19937 random(1213);
  std::vector<std::string> numbers(std::begin(hard), std::end(hard));
  for (int i = 0; i < 5000; ++i) {
    std::string number = std::to_string(random() % 100000000);
    // The number gets up to eight digits before the point and up to ten after it.
    number.append(1, '.').append(std::to_string(random()));
    numbers.push_back(number);
  }
  for (const std::string& number : numbers) {
    SCOPED_TRACE(number);
    double expected = 0;  // also where from_chars finds it out of range
    // On a range error from_chars leaves its target untouched, so the number past the largest
    // double must parse as 0.
    std::from_chars(number.data(), number.data() + number.size(), expected);
    const Text text(number.begin(), number.end());
    EXPECT_EQ(Decimal_Parse(text), expected);
    EXPECT_EQ(Decimal_Parse(u"-" + text), -expected);
  }
}

// Each message exists twice, as text and as ready-made bytes; a change to one without the other
// fails here.
TEST(Fatal_Messages, BytesAreTheTextsInCodePage932) {
  EXPECT_EQ(To_Cp932(Out_Of_Memory_Text), Out_Of_Memory_Cp932);
  EXPECT_EQ(To_Cp932(Runtime_Fault_Text), Runtime_Fault_Cp932);
}

// The pattern pads to two digits and sets a comma before each group of three, so 5 gives 05 and
// 1234567 gives 1,234,567. The padding does not count the minus: -5 gives -05.
TEST(Number_Text, Pattern_0_0) {
  const struct {
    double value;
    const char16_t* expected;
  } cases[] = {
      {0, u"00"},       {5, u"05"},         {42, u"42"},           {756, u"756"},
      {6832, u"6,832"}, {47978, u"47,978"}, {100000, u"100,000"}, {1234567, u"1,234,567"},
      {-5, u"-05"},     {6832.4f, u"6,832"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Number_To_Pattern_0_0(c.value), c.expected);
  }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    int expected;
  } cases[] = {
      {60.5, 60}, {61.5, 62}, {-0.5, 0}, {2.5, 2},   {3.5, 4},     {-1.5, -2},
      {-2.5, -2}, {0.49, 0},  {0.51, 1}, {59.0, 59}, {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // This has to be an ASSERT, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(Round_To_Int16(c.value).has_value());
    EXPECT_EQ(*Round_To_Int16(c.value), c.expected);
    ASSERT_TRUE(Round_To_Int32(c.value).has_value());
    EXPECT_EQ(*Round_To_Int32(c.value), c.expected);
  }
}

// The range is judged after rounding: 2147483647.5 is a tie that goes to the even 2147483648 and
// is refused, while 2147483647.4 rounds down and fits.
TEST(Rounding, OutOfRangeGivesNothing) {
  EXPECT_FALSE(Round_To_Int16(32767.5).has_value());  // rounds to 32768
  EXPECT_FALSE(Round_To_Int16(-32768.6).has_value());
  EXPECT_FALSE(Round_To_Int16(1e9).has_value());
  EXPECT_FALSE(Round_To_Int16(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(Round_To_Int32(2147483647.5).has_value());
  EXPECT_FALSE(Round_To_Int32(-1e300).has_value());
  EXPECT_FALSE(Round_To_Int32(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_EQ(Round_To_Int32(2147483647.4), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 alone does not fit an int before
  // the minus applies.
  EXPECT_EQ(Round_To_Int32(-2147483648.0), -2147483647 - 1);
}

}  // namespace
}  // namespace glyphora
