// A picture's frames as they are shown, one after another: each frame drawn
// over the ones before it on the picture's canvas (a GIF's logical screen, a
// WebP's canvas) by the rules of its format, and each composed frame handed
// over as a row source with how long it stays. A still picture is an
// animation of one frame: its own reader's rows, at its own size.
//
// Only the canvas and what one frame needs are held (for a GIF the file too,
// read into memory, so that its frames can be counted first and played again).
// Whatever a file claims, the work is bounded: the canvas by Size_Problem,
// the frames by Max_Animation_Frames, and all the pixels decoded and composed
// by Max_Animation_Work.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pictures/byte_input.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

inline constexpr int Max_Animation_Frames = 10000;
// Pixels decoded and composed over a whole pass: each frame's own and the
// canvas's once a frame.
inline constexpr uint64_t Max_Animation_Work = uint64_t{1} << 32;

// A browser shows a frame that asks for less (a GIF's delay of 0 or 1
// hundredth of a second) for this long.
inline constexpr int Shortest_Gif_Delay_Ms = 20;
inline constexpr int Brief_Gif_Delay_Shown_Ms = 100;

class Animation {
 public:
  virtual ~Animation() = default;

  // The canvas, which every frame fills.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Frame_Count() const { return frame_count_; }
  // How many times the frames are played through; 0: for ever.
  int Loop_Count() const { return loop_count_; }

  // Composes the next frame. False after the last frame (then `error` is
  // left empty) or at a fault (then it says why).
  virtual bool Next(std::string& error) = 0;
  // The frame composed last, valid until the next call of Next or Rewind.
  virtual Row_Source& Frame() = 0;
  // That frame's number, from 1 (0 before the first), and how long it is shown.
  int Frame_Number() const { return frame_number_; }
  int Delay_Ms() const { return delay_ms_; }
  // The canvas of the frame composed last, red, green, blue and alpha
  // (straight) a pixel, row by row; null for a still picture, whose reader
  // gives its rows itself.
  virtual const uint8_t* Canvas() const { return nullptr; }

  // Back to before the first frame; false (and why) when the picture cannot
  // be read again, as a still picture from a stream cannot.
  virtual bool Rewind(std::string& error) = 0;

 protected:
  int width_ = 0;
  int height_ = 0;
  int frame_count_ = 0;
  int loop_count_ = 1;
  int frame_number_ = 0;
  int delay_ms_ = 0;
};

struct Open_Animation_Result {
  std::unique_ptr<Animation> animation;
  std::string error;  // empty when there is an animation
};

// The frames of the picture in `input`, which must outlive the animation: a
// GIF's composed on its logical screen; any other picture as one frame, the
// rows of its reader (Open_Picture).
Open_Animation_Result Open_Animation(Byte_Input& input);
Open_Animation_Result Open_Gif_Animation(Byte_Input& input);
// An animated WebP's frames, composed by libwebp.
Open_Animation_Result Open_Webp_Animation(Byte_Input& input);
// Whether a file's first bytes (21 of them) are those of an animated WebP.
bool Is_Animated_Webp(std::span<const uint8_t> front);

// A canvas of RGBA pixels (straight alpha) as a row source: what is partly or
// wholly transparent is laid over white paper, as a PNG's pixels are. The
// pixels must outlive the source and stay until it is read.
class Rgba_Canvas_Source : public Row_Source {
 public:
  Rgba_Canvas_Source(const uint8_t* rgba, int width, int height);
  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override;

 private:
  const uint8_t* rgba_;
  std::vector<int32_t> row_;
};

// An RGBA pixel laid over white; an opaque one is its own colour.
int32_t Rgba_Over_White(const uint8_t* pixel);

}  // namespace glyphora::pictures
