// The run-length compression of 8- and 4-bit BMP files (BI_RLE8, BI_RLE4):
// the data is a string of two-byte codes, a run of one index (for 4 bits, two
// indexes in turn) or an escape: end of row, end of picture, a move right and
// up, or a stretch of indexes written out. Rows come bottom row first. A pixel
// that no code reaches (passed by a move, or left when a row or the picture
// ends early) shows black, as the system's picture loader shows it.
#pragma once

#include <cstdint>
#include <functional>

namespace glyphora::pictures {

class Bmp_Rle_Decoder {
 public:
  // Indexes `index` at pixels first..end - 1 of the row being decoded, where
  // first < end <= the width.
  using Paint = std::function<void(uint32_t first, uint32_t end, uint8_t index)>;

  // The next byte of the data into its argument; false when the data has ended.
  using Next_Byte = std::function<bool(uint8_t&)>;

  // `bits` is 8 or 4. `next_byte` must outlive the decoder.
  Bmp_Rle_Decoder(const Next_Byte& next_byte, uint32_t width, unsigned bits);

  // Decodes the next row, bottom row first, painting what its codes give;
  // the rest of the row stays black. False when the data ends inside the row.
  bool Next_Row(const Paint& paint);

 private:
  void Run(uint8_t count, uint8_t indexes, const Paint& paint);
  bool Written_Out(uint8_t count, const Paint& paint);
  void Paint_One(uint8_t index, const Paint& paint);

  const Next_Byte& next_byte_;
  uint32_t width_;
  unsigned bits_;
  uint64_t x_ = 0;            // where the next code paints (it may pass the width)
  uint64_t rows_passed_ = 0;  // whole rows still to leave black, after a move up
  bool ended_ = false;        // the end of the picture: every row left is black
};

}  // namespace glyphora::pictures
