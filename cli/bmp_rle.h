// The run-length compression of 8- and 4-bit BMP files (BI_RLE8, BI_RLE4):
// the data is a string of two-byte codes, a run of one index (for 4 bits, two
// indexes in turn) or an escape: end of row, end of picture, a move right and
// up, or a stretch of indexes written out. Rows come bottom row first. A pixel
// that no code reaches (passed by a move, or left when a row or the picture
// ends early) shows black, as the system's picture loader shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "cli/byte_input.h"

namespace glyphora::cli {

// The bytes of a BMP's pixel data: those already read into `prefix` (the
// data may begin there), then the input's.
class Bmp_Data_Bytes {
 public:
  Bmp_Data_Bytes(std::span<const uint8_t> prefix, uint64_t data_offset, Byte_Input& input);
  // The next byte; false when the data has ended.
  bool Next(uint8_t& byte);

 private:
  std::span<const uint8_t> pending_;
  uint64_t skip_ = 0;  // bytes before the data still to pass in the input
  Byte_Input& input_;
};

class Bmp_Rle_Decoder {
 public:
  // Indexes `index` at pixels first..end - 1 of the row being decoded, where
  // first < end <= the width.
  using Paint = std::function<void(uint32_t first, uint32_t end, uint8_t index)>;

  // `bits` is 8 or 4.
  Bmp_Rle_Decoder(Bmp_Data_Bytes& bytes, uint32_t width, unsigned bits);

  // Decodes the next row, bottom row first, painting what its codes give;
  // the rest of the row stays black. False when the data ends inside the row.
  bool Next_Row(const Paint& paint);

 private:
  void Run(uint8_t count, uint8_t indexes, const Paint& paint);
  bool Written_Out(uint8_t count, const Paint& paint);
  void Paint_One(uint8_t index, const Paint& paint);

  Bmp_Data_Bytes& bytes_;
  uint32_t width_;
  unsigned bits_;
  uint64_t x_ = 0;            // where the next code paints (it may pass the width)
  uint64_t rows_passed_ = 0;  // whole rows still to leave black, after a move up
  bool ended_ = false;        // the end of the picture: every row left is black
};

}  // namespace glyphora::cli
