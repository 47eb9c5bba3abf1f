// Run-length BMP data, decoded a row at a time: the codes are read one by one
// as the rows are asked for, so that nothing but the current position is held.
#include "pictures/bmp_rle.h"

#include <algorithm>

namespace glyphora::pictures {

namespace {

// The escapes: a run of no pixels followed by one of these.
constexpr uint8_t End_Of_Row = 0;
constexpr uint8_t End_Of_Picture = 1;
constexpr uint8_t Move = 2;  // then how far right, and how far up

}  // namespace

Bmp_Rle_Decoder::Bmp_Rle_Decoder(const Next_Byte& next_byte, uint32_t width, unsigned bits)
    : next_byte_(next_byte), width_(width), bits_(bits) {}

bool Bmp_Rle_Decoder::Next_Row(const Paint& paint) {
  if (ended_) return true;
  if (rows_passed_ > 0) {
    --rows_passed_;
    return true;
  }
  for (;;) {
    uint8_t count = 0, second = 0;
    if (!next_byte_(count) || !next_byte_(second)) return false;
    if (count > 0) {
      Run(count, second, paint);
      continue;
    }
    switch (second) {
      case End_Of_Row:
        x_ = 0;
        return true;
      case End_Of_Picture:
        ended_ = true;
        return true;
      case Move: {
        uint8_t right = 0, up = 0;
        if (!next_byte_(right) || !next_byte_(up)) return false;
        x_ += right;
        if (up == 0) break;
        // The rest of this row and the rows passed stay black; the row moved
        // to goes on from the same column.
        rows_passed_ = up - 1u;
        return true;
      }
      default:
        if (!Written_Out(second, paint)) return false;
        break;
    }
  }
}

// `count` pixels of one index, or for 4 bits of the byte's two in turn.
void Bmp_Rle_Decoder::Run(uint8_t count, uint8_t indexes, const Paint& paint) {
  const uint8_t high = bits_ == 4 ? static_cast<uint8_t>(indexes >> 4) : indexes;
  const uint8_t low = bits_ == 4 ? static_cast<uint8_t>(indexes & 0x0F) : indexes;
  if (high == low) {
    if (x_ < width_) paint(static_cast<uint32_t>(x_), static_cast<uint32_t>(std::min<uint64_t>(x_ + count, width_)), high);
    x_ += count;
    return;
  }
  for (uint8_t i = 0; i < count; ++i) Paint_One(i % 2 == 0 ? high : low, paint);
}

// `count` pixels written out, an index a byte (two for 4 bits, high first),
// padded to a whole number of byte pairs.
bool Bmp_Rle_Decoder::Written_Out(uint8_t count, const Paint& paint) {
  const unsigned bytes = bits_ == 4 ? (count + 1u) / 2 : count;
  uint8_t byte = 0;
  for (unsigned i = 0; i < bytes; ++i) {
    if (!next_byte_(byte)) return false;
    if (bits_ == 4) {
      Paint_One(static_cast<uint8_t>(byte >> 4), paint);
      if (2 * i + 1 < count) Paint_One(static_cast<uint8_t>(byte & 0x0F), paint);
    } else {
      Paint_One(byte, paint);
    }
  }
  return bytes % 2 == 0 || next_byte_(byte);
}

void Bmp_Rle_Decoder::Paint_One(uint8_t index, const Paint& paint) {
  if (x_ < width_) paint(static_cast<uint32_t>(x_), static_cast<uint32_t>(x_ + 1), index);
  ++x_;
}

}  // namespace glyphora::pictures
