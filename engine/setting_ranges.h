// What the user can set, and its ranges and defaults, the same for every front
// end: the line width and the brightness correction (the window's scroll bars,
// the command line's options, the page's sliders) and the seed of the default
// mode's character draw. Header only, so that the Windows program, which does
// not link the engine, takes its scroll bars' ranges from here too.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace glyphora {

inline constexpr int Line_Width_Min = 20;
inline constexpr int Line_Width_Max = 160;
inline constexpr int Line_Width_Default = 60;

inline constexpr int Correction_Min = -30;
inline constexpr int Correction_Max = 30;
inline constexpr int Correction_Default = 0;

// The generator keeps 24 bits; any start value within them is a valid seed.
inline constexpr uint32_t Seed_Max = Random_Source::State_Mask;
inline constexpr uint32_t Seed_Default = Random_Source::Start_Value;

constexpr bool Is_Line_Width(long long n) { return n >= Line_Width_Min && n <= Line_Width_Max; }
constexpr bool Is_Correction(long long n) { return n >= Correction_Min && n <= Correction_Max; }

}  // namespace glyphora
