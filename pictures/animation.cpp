// The animation of a still picture, the RGBA canvas as rows, and choosing the
// animation by the picture's first bytes.
#include "pictures/animation.h"

#include "messages/messages.h"

namespace glyphora::pictures {

using messages::_;

namespace {

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

// One frame: the reader's own rows, so that the art of a still picture's only
// frame is the art of the picture.
class Still_Animation : public Animation {
 public:
  explicit Still_Animation(std::unique_ptr<Row_Source> source) : source_(std::move(source)) {
    width_ = source_->Width();
    height_ = source_->Height();
    frame_count_ = 1;
    loop_count_ = 1;
  }

  bool Next(std::string& error) override {
    error.clear();
    if (frame_number_ >= 1) return false;
    frame_number_ = 1;
    return true;
  }
  Row_Source& Frame() override { return *source_; }
  bool Rewind(std::string& error) override {
    error = _("a still picture is not read again");
    return false;
  }

 private:
  std::unique_ptr<Row_Source> source_;
};

}  // namespace

int32_t Rgba_Over_White(const uint8_t* p) {
  if (p[3] == 255) return Rgb(p[0], p[1], p[2]);
  return Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3]));
}

Rgba_Canvas_Source::Rgba_Canvas_Source(const uint8_t* rgba, int width, int height) : rgba_(rgba) {
  width_ = width;
  height_ = height;
}

std::string Rgba_Canvas_Source::Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) {
  const size_t count = Column_Count(columns);
  row_.resize(count);
  for (const int y : rows) {
    const uint8_t* line = rgba_ + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    for (size_t c = 0; c < count; ++c) row_[c] = Rgba_Over_White(line + Source_Column(columns, c) * 4);
    take(y, row_.data());
  }
  return {};
}

Open_Animation_Result Open_Animation(Byte_Input& input) {
  if (input.Starts_With("GIF87a") || input.Starts_With("GIF89a")) return Open_Gif_Animation(input);
  if (Is_Animated_Webp(input.Peek(21))) return Open_Webp_Animation(input);
  Open_Result opened = Open_Picture(input);
  if (!opened.source) return {nullptr, std::move(opened.error)};
  return {std::make_unique<Still_Animation>(std::move(opened.source)), {}};
}

}  // namespace glyphora::pictures
