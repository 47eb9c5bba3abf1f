// Single precision that holds on every floating-point unit.
//
// The ratio of the working picture, its size estimate, the generator's draw and
// the outer sizes of the picture boxes are single-precision numbers, and the
// results depend on it: 448 / 640 held as a float is 0.699999988, so 100
// characters give 69 rows; held any wider it is 0.7 and gives 70.
//
// On the x87 unit (the shipped 32-bit program) a float lives on in an 80-bit
// register, and GCC's C++ front end does not round it at a cast there. A store
// to memory does, and a volatile store cannot be optimised away. Every place
// that means "this value is a float" goes through Round_To_Float.
#pragma once

namespace glyphora {

//   Round_To_Float(448.0 / 640.0) => 0.699999988079071044921875
//   Round_To_Float(16777217.0)    => 16777216
inline float Round_To_Float(double value) {
  volatile float stored = static_cast<float>(value);
  return stored;
}

}  // namespace glyphora
