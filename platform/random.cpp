/*
 * One shared generator whose draws step the state first, then divide it by 2^24.
 */
#include "platform/random.h"

#include "platform/single_precision.h"

namespace glyphora {

float Random_Source::Next() {
  Advance();
  return Round_To_Float(state_ / 16777216.0);
}

Random_Source& Program_Random() {
  static Random_Source program_random;
  return program_random;
}

}  // namespace glyphora
