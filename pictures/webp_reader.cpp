// WebP as a still picture through libwebp: lossy and lossless, partly
// transparent pixels laid over white paper as PNG's are, and of an animated
// WebP the first frame as it is shown (Webp_Frames composes it on its canvas).
// The headers are read and the picture's (or canvas's) size checked before
// any pixel memory is taken.
//
// libwebp decodes from the whole file in memory, and its output, incremental
// or not, is a buffer of the whole picture (its incremental decoder would give
// rows sooner, not take less): a still WebP takes its file's size and 3 bytes
// a pixel (4 with alpha; a lossless one 4 more inside libwebp while it is
// decoded), the file let go once it is; an animation two canvases of 4 bytes a
// pixel (libwebp's) and its file.
#include <webp/decode.h>

#include <memory>
#include <vector>

#include "messages/messages.h"
#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/webp_frames.h"
#include "pictures/webp_status.h"

namespace glyphora::pictures {

namespace {

// The same rounding as the PNG reader's, so that the same pixels give the same
// colours in either format.
unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

int32_t Colour_Over_White(const uint8_t* p) {
  if (p[3] == 255) return Rgb(p[0], p[1], p[2]);
  return Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3]));
}

class Webp_Source : public Row_Source {
 public:
  explicit Webp_Source(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::string Open() {
    WebPBitstreamFeatures features;
    if (std::string problem = Webp_Header_Problem(bytes_.data(), bytes_.size(), features); !problem.empty()) {
      return problem;
    }
    width_ = features.width;
    height_ = features.height;
    has_alpha_ = features.has_alpha != 0;
    if (!features.has_animation) return {};
    Byte_Input input = Byte_Input::From_Memory(bytes_);
    std::string error;
    frames_ = Webp_Frames::Open(input, error);
    bytes_ = {};
    return error;
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    const uint8_t* pixels = nullptr;
    std::string error = Decode(pixels);
    if (!error.empty()) return error;
    const size_t count = Column_Count(columns);
    const size_t step = Pixel_Bytes();
    std::vector<int32_t> colours(count);
    for (const int y : rows) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width_) * step;
      for (size_t c = 0; c < count; ++c) {
        const uint8_t* p = row + Source_Column(columns, c) * step;
        colours[c] = step == 4 ? Colour_Over_White(p) : Rgb(p[2], p[1], p[0]);
      }
      take(y, colours.data());
    }
    return {};
  }

  // An opaque still picture is decoded as blue, green and red, which fine
  // mode takes as it is.
  std::string Read_Stored(const Stored_Row_Sink& take) override {
    if (Pixel_Bytes() == 4) return Row_Source::Read_Stored(take);
    const uint8_t* pixels = nullptr;
    std::string error = Decode(pixels);
    if (!error.empty()) return error;
    Stored_Row row;
    row.form = Stored_Row::Form::Bgr;
    row.step = 3;
    for (int y = 0; y < height_; ++y) {
      row.bytes = pixels + static_cast<size_t>(y) * static_cast<size_t>(width_) * 3;
      take(y, row);
    }
    return {};
  }

 private:
  // RGBA for a picture with alpha and for an animation's canvas, otherwise BGR.
  size_t Pixel_Bytes() const { return frames_ || has_alpha_ ? 4 : 3; }

  std::string Decode(const uint8_t*& pixels) {
    if (frames_) {
      int duration_ms = 0;
      std::string error;
      if (frames_->Next(pixels, duration_ms, error)) return {};
      return error.empty() ? Webp_Reason(messages::_("cannot be decoded")) : error;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return Webp_Reason(messages::_("cannot be decoded"));
    // libwebp takes the picture's memory itself once it has read what comes
    // before the pixels, so that a header claiming a large picture over a few
    // bytes of data is mostly refused before that (a lossless picture of any
    // size can be a few bytes long: its size alone is no reason).
    config.output.colorspace = Pixel_Bytes() == 4 ? MODE_RGBA : MODE_BGR;
    const VP8StatusCode status = WebPDecode(bytes_.data(), bytes_.size(), &config);
    bytes_ = {};
    decoded_.reset(new WebPDecBuffer(config.output));
    if (std::string problem = Webp_Status_Problem(status); !problem.empty()) return problem;
    const WebPRGBABuffer& rgba = decoded_->u.RGBA;
    if (decoded_->width != width_ || decoded_->height != height_ ||
        rgba.stride != static_cast<int>(static_cast<size_t>(width_) * Pixel_Bytes())) {
      return Webp_Reason(messages::_("cannot be decoded"));
    }
    pixels = rgba.rgba;
    return {};
  }

  struct Free_Buffer {
    void operator()(WebPDecBuffer* buffer) const {
      WebPFreeDecBuffer(buffer);
      delete buffer;
    }
  };

  std::vector<uint8_t> bytes_;
  bool has_alpha_ = false;
  std::unique_ptr<Webp_Frames> frames_;                  // for an animation
  std::unique_ptr<WebPDecBuffer, Free_Buffer> decoded_;  // a still picture
};

}  // namespace

Open_Result Open_Webp(Byte_Input& input) {
  Read_Result read = Read_All(input);
  if (!read.error.empty()) return Open_Result::Failure(read.error);
  auto source = std::make_unique<Webp_Source>(std::move(read.bytes));
  Open_Result result;
  result.error = source->Open();
  if (result.error.empty()) result.source = std::move(source);
  return result;
}

Decode_Result Decode_Webp(std::span<const uint8_t> bytes) { return Decode_With(Open_Webp, bytes); }

}  // namespace glyphora::pictures
