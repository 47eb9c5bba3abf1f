// What the user can set, the same in the window and the front end: the line
// width and brightness correction with their ranges, and how a stored line
// width is read back.
#pragma once

#include <cstdint>

#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

inline constexpr int Line_Width_Min = 20;
inline constexpr int Line_Width_Max = 160;
inline constexpr int Line_Width_Default = 60;

inline constexpr int Correction_Min = -30;
inline constexpr int Correction_Max = 30;

// The generator keeps 24 bits; any start value within them is a valid seed.
inline constexpr uint32_t Seed_Max = Random_Source::State_Mask;

constexpr bool Is_Line_Width(long long n) { return n >= Line_Width_Min && n <= Line_Width_Max; }
constexpr bool Is_Correction(long long n) { return n >= Correction_Min && n <= Correction_Max; }

// The line width to start with from the stored "width" value: its leading
// number, halves to the even neighbour. Nothing stored, no number at all, or a
// width the scroll bar cannot take (the file edited by hand) gives the default,
// so that the scroll bar, its label and the grid agree on one width.
//   "80" => 80;  "80.5" => 80;  "" => 60;  "abc" => 60;  "500" => 60
int Stored_Line_Width(Text_View stored);

}  // namespace glyphora
