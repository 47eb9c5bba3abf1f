#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace glyphora {
namespace {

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
    ASSERT_TRUE(Round_To_Int16(c.value).has_value());
    EXPECT_EQ(*Round_To_Int16(c.value), c.expected);
    ASSERT_TRUE(Round_To_Int32(c.value).has_value());
    EXPECT_EQ(*Round_To_Int32(c.value), c.expected);
  }
}

TEST(Rounding, OutOfRangeGivesNothing) {
  EXPECT_FALSE(Round_To_Int16(32767.5).has_value());  // rounds to 32768
  EXPECT_FALSE(Round_To_Int16(-32768.6).has_value());
  EXPECT_FALSE(Round_To_Int16(1e9).has_value());
  EXPECT_FALSE(Round_To_Int16(std::numeric_limits<double>::quiet_NaN()).has_value());
  EXPECT_FALSE(Round_To_Int32(2147483647.5).has_value());
  EXPECT_FALSE(Round_To_Int32(-1e300).has_value());
  EXPECT_FALSE(Round_To_Int32(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_EQ(Round_To_Int32(2147483647.4), 2147483647);
  EXPECT_EQ(Round_To_Int32(-2147483648.0), -2147483647 - 1);
}

}  // namespace
}  // namespace glyphora
