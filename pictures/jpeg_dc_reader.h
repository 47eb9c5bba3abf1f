// Progressive JPEG pictures read from their DC coefficients, for a caller
// that takes the picture at 1/8 of its size: each 8 x 8 block becomes one
// pixel, its mean. A progressive file sends the DC coefficients of the whole
// picture first, in a scan or two of one Huffman code a block (and its
// refinements, one bit a block); the rest of the file, the AC scans, is most of
// it and is passed over without being decoded, but for a colour channel at half
// the resolution both ways (4:2:0), whose lowest AC coefficients libjpeg's
// 1/8 decode takes too. libjpeg, asked for 1/8 of such a file, must decode
// every scan and hold every coefficient of the picture.
//
// The reader reads the file's header itself, up to its first scan, keeping the
// bytes it read: when the file is not one it takes (not progressive, or
// arithmetic coding, 12 bits, sampling libjpeg would refuse) or the caller
// wants more than 1/8, libjpeg reads those bytes again ahead of the rest of
// the input, so the input can be a stream read once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/byte_input.h"
#include "pictures/exif_orientation.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

class Jpeg_Dc_Decoder;

// What the header told, read from the start of a JPEG input up to and
// including its first scan's header (or less, where it gave up early).
struct Jpeg_Front {
  std::vector<uint8_t> bytes;                // every byte taken from the input, in order
  std::unique_ptr<Jpeg_Dc_Decoder> decoder;  // null unless the DC reader takes the file
  Jpeg_Front();
  Jpeg_Front(Jpeg_Front&&) noexcept;
  Jpeg_Front& operator=(Jpeg_Front&&) noexcept;
  ~Jpeg_Front();
};
Jpeg_Front Read_Jpeg_Front(Byte_Input& input);

// A progressive JPEG that is read from its DC coefficients when the caller
// prefers 1/8 of it or takes a pixel a cell of 8 x 8 pixels or more, and
// otherwise by `full` (libjpeg, over the same input,
// its header already read from Jpeg_Front::bytes).
class Jpeg_Dc_Source : public Row_Source {
 public:
  // `front` with a decoder.
  Jpeg_Dc_Source(Jpeg_Front&& front, std::unique_ptr<Row_Source> full);
  ~Jpeg_Dc_Source() override;

  void Prefer_Reduced(int min_width, int min_height) override;
  // 8 (the DC coefficients) for cells of at least 8 x 8 pixels.
  int Reduce_For_Cells(int cell_width, int cell_height) override;
  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override;
  std::string Read_Stored(const Stored_Row_Sink& take) override;

  // The payload of the file's first APP1 "Exif" segment (from its "Exif\0\0"
  // on), or empty: where the picture's orientation is.
  const std::vector<uint8_t>& Exif_Payload() const { return exif_; }
  // The same whichever reader Prefer_Reduced chose.
  int Orientation() const override { return Exif_Orientation(exif_); }
  // True once Prefer_Reduced or Reduce_For_Cells has chosen the DC
  // coefficients.
  bool Reads_Dc() const { return decoder_ && !full_; }

 private:
  std::unique_ptr<Jpeg_Dc_Decoder> decoder_;
  std::unique_ptr<Row_Source> full_;
  std::vector<uint8_t> exif_;
};

// The reader of a JPEG whose header `front` read and `full` (libjpeg) has
// read again: `full` itself unless the DC reader takes the file.
std::unique_ptr<Row_Source> Choose_Jpeg_Reader(Jpeg_Front&& front, std::unique_ptr<Row_Source> full);

// The size of the picture libjpeg gives at 1/8: each side divided by 8,
// rounded up.
constexpr int Eighth_Of(int extent) { return (extent + 7) / 8; }

}  // namespace glyphora::pictures
