// Numbers read from and written into the texts of the window and the settings
// file: the decimal parse that takes the leading number of a text, the signed and
// plain number forms, the "0,0" pattern, and rounding to 16- and 32-bit integers
// with halves going to the even neighbour.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace glyphora {

// The leading number of a text: blanks before it, a sign, digits, a decimal point
// and more digits. 0 when no number leads.
//   " 60" => 60   "60.5" => 60.5   "-5x" => -5   "" => 0   "abc" => 0
double Decimal_Parse(Text_View text);

// Shortest digits, a minus sign when negative:  60 => "60", -5 => "-5", 0.5 => "0.5".
Text Number_To_Plain_Text(double value);

// The plain form with a blank in front of a number that is not negative:
// 60 => " 60", -5 => "-5".
Text Number_To_Signed_Text(double value);

// The pattern "0,0": rounded to a whole number, at least two digits, "," between
// groups of three:  0 => "00", 5 => "05", 6832 => "6,832".
Text Number_To_Pattern_0_0(double value);

// Nearest whole number, halves to the even neighbour (60.5 => 60, 61.5 => 62,
// -0.5 => 0). Values outside the type's range, and NaN, give nothing.
std::optional<int16_t> Round_To_Int16(double value);
std::optional<int32_t> Round_To_Int32(double value);

}  // namespace glyphora
