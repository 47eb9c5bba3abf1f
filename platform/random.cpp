#include "platform/random.h"

#include "platform/single_precision.h"

namespace glyphora {

float Random_Source::Next() {
  // Unsigned arithmetic wraps, and the mask keeps the low 24 bits: mod 2^24.
  state_ = (1140671485u * state_ + 12820163u) & State_Mask;
  return Round_To_Float(state_ / 16777216.0);
}

Random_Source& Program_Random() {
  static Random_Source program_random;
  return program_random;
}

}  // namespace glyphora
