// An animated WebP's frames, composed by libwebp (Webp_Frames), as an
// animation. A still WebP is read by its own reader as one frame, as any
// still picture is, so that its art stays what it always was; an animated
// one's first frame is what that reader gives too.
#include <cstring>
#include <optional>

#include "pictures/animation.h"
#include "pictures/webp_frames.h"

namespace glyphora::pictures {

namespace {

class Webp_Animation : public Animation {
 public:
  explicit Webp_Animation(std::unique_ptr<Webp_Frames> frames) : frames_(std::move(frames)) {
    width_ = frames_->Canvas_Width();
    height_ = frames_->Canvas_Height();
    frame_count_ = frames_->Frame_Count();
    loop_count_ = frames_->Loop_Count();
  }

  bool Next(std::string& error) override {
    error.clear();
    if (frame_number_ >= frame_count_) return false;
    const uint8_t* rgba = nullptr;
    int duration_ms = 0;
    if (!frames_->Next(rgba, duration_ms, error)) return false;
    canvas_ = rgba;
    frame_.emplace(rgba, width_, height_);
    ++frame_number_;
    delay_ms_ = duration_ms < Shortest_Gif_Delay_Ms ? Brief_Gif_Delay_Shown_Ms : duration_ms;
    return true;
  }
  Row_Source& Frame() override { return *frame_; }
  const uint8_t* Canvas() const override { return canvas_; }
  bool Rewind(std::string& error) override {
    error.clear();
    frames_->Rewind();
    frame_number_ = 0;
    delay_ms_ = 0;
    return true;
  }

 private:
  std::unique_ptr<Webp_Frames> frames_;
  const uint8_t* canvas_ = nullptr;
  std::optional<Rgba_Canvas_Source> frame_;
};

}  // namespace

bool Is_Animated_Webp(std::span<const uint8_t> front) {
  // "RIFF", a length, "WEBP", then an extended header ("VP8X", its length)
  // whose flags have the animation bit.
  constexpr uint8_t Animation_Flag = 0x02;
  return front.size() >= 21 && std::memcmp(front.data(), "RIFF", 4) == 0 &&
         std::memcmp(front.data() + 8, "WEBPVP8X", 8) == 0 && (front[20] & Animation_Flag) != 0;
}

Open_Animation_Result Open_Webp_Animation(Byte_Input& input) {
  std::string error;
  std::unique_ptr<Webp_Frames> frames = Webp_Frames::Open(input, error);
  if (!frames) return {nullptr, error};
  return {std::make_unique<Webp_Animation>(std::move(frames)), {}};
}

}  // namespace glyphora::pictures
