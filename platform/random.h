// The program's pseudo-random source: a 24-bit linear congruential generator,
//   x <- (1140671485 * x + 12820163) mod 2^24,   draw = x / 2^24,
// which starts from the same value at every program start and is never reseeded,
// so the same picture and settings give the same text on every platform.
#pragma once

#include <cstdint>

namespace glyphora {

class Random_Source {
 public:
  static constexpr uint32_t Start_Value = 327680;
  static constexpr uint32_t State_Mask = 0xFFFFFF;  // the 24 bits the generator keeps

  explicit Random_Source(uint32_t start = Start_Value) : state_(start & State_Mask) {}

  // The next draw, 0 <= r < 1, exact in single precision.
  float Next();

  // floor(count * r) for the next draw r, which picks one of `count` places.
  // The draw is state / 2^24 exactly, so the product's integer part is the
  // state times count shifted down by 24 bits: the same index as in floating
  // point, on every processor, without converting a number. Inline, as the
  // row loop draws once for every character.
  uint32_t Next_Index(uint32_t count) {
    Advance();
    return static_cast<uint32_t>((uint64_t{count} * state_) >> 24);
  }

  uint32_t State() const { return state_; }

 private:
  // Unsigned arithmetic wraps, and the mask keeps the low 24 bits: mod 2^24.
  void Advance() { state_ = (1140671485u * state_ + 12820163u) & State_Mask; }

  uint32_t state_;
};

// The one generator of the running program; its position carries over from one
// conversion to the next.
Random_Source& Program_Random();

}  // namespace glyphora
