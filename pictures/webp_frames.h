// WebP pictures, still or animated, frame by frame as they are shown. The
// composing (each frame's place, blending and disposal on the canvas) is
// libwebp's own (WebPAnimDecoder, libwebpdemux); a still picture is one frame.
// The whole file is read into memory first, as libwebp needs it, and the
// canvas's size is checked before any of its pixels are taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pictures/byte_input.h"

namespace glyphora::pictures {

// An animated or still WebP's frames as they are shown: each composed by libwebp over the ones
// before on the picture's canvas, by its blending and disposal.
class Webp_Frames {
 public:
  // Reads the whole rest of `input`; null with `error` set when it is not a WebP that can be read.
  static std::unique_ptr<Webp_Frames> Open(Byte_Input& input, std::string& error);
  ~Webp_Frames();
  Webp_Frames(const Webp_Frames&) = delete;
  Webp_Frames& operator=(const Webp_Frames&) = delete;

  int Canvas_Width() const;
  int Canvas_Height() const;
  int Frame_Count() const;   // 1 for a still picture
  int Loop_Count() const;    // 0: for ever
  // The next frame as RGBA with straight alpha, Canvas_Width * Canvas_Height * 4 bytes, rows
  // from the top, valid until the next call, and how long it is shown in milliseconds. False
  // after the last frame, or at a fault (then `error` says why).
  bool Next(const uint8_t*& rgba, int& duration_ms, std::string& error);
  // (A still picture's one frame lasts 0 ms.)

  // Back to before the first frame, for the next loop.
  void Rewind();

 private:
  struct Decoder;
  explicit Webp_Frames(std::unique_ptr<Decoder> decoder);
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace glyphora::pictures
