// Test helpers around the program's generator: a generator whose next draw is a
// chosen value, so that a test can put a draw exactly on an index boundary.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace glyphora::testing {

// The inverse of the generator's multiplier modulo 2^24 (Newton's iteration
// doubles the correct low bits each step: 3, 6, 12, 24, 48).
inline uint32_t Multiplier_Inverse() {
  constexpr uint32_t a = 1140671485u;
  uint32_t inverse = a;
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  return inverse & 0xFFFFFFu;
}

// A generator whose next draw is k / 2^24.
inline Random_Source Random_Drawing_Next(uint32_t k) {
  constexpr uint32_t c = 12820163u;
  return Random_Source((Multiplier_Inverse() * (k - c)) & 0xFFFFFFu);
}

}  // namespace glyphora::testing
