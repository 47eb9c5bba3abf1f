// A PNG written a row at a time into a byte output: the picture's size is
// given first, then each row of pixels from the top, so that a picture far
// larger than memory (a long art drawn in large cells) is never held whole.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "formats/byte_output.h"

namespace glyphora::png_art {

// How a pixel is stored: one grey byte, or red, green and blue bytes.
enum class Pixel_Kind { Grey, Rgb };

inline int Bytes_A_Pixel(Pixel_Kind kind) { return kind == Pixel_Kind::Grey ? 1 : 3; }

class Png_Writer {
 public:
  explicit Png_Writer(formats::Byte_Output out);
  ~Png_Writer();
  Png_Writer(const Png_Writer&) = delete;
  Png_Writer& operator=(const Png_Writer&) = delete;

  // Writes the signature and the header. Width and height are from 1 to
  // 2^31 - 1, as PNG allows; false for any other, or when the output refuses.
  bool Start(uint32_t width, uint32_t height, Pixel_Kind kind);
  // The next row: width pixels of the kind started with. False when the
  // output refused it, or when every row has been written already.
  bool Write_Row(std::span<const uint8_t> pixels);
  // The end of the file, once every row is written; false before then.
  bool Finish();

  uint32_t Rows_Written() const { return rows_written_; }
  uint32_t Rows_Expected() const { return height_; }  // the height started with

 private:
  struct Libpng;
  formats::Byte_Output out_;
  std::unique_ptr<Libpng> png_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  Pixel_Kind kind_ = Pixel_Kind::Grey;
  uint32_t rows_written_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace glyphora::png_art
