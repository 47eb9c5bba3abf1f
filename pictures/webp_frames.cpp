// WebP's frames through libwebpdemux's animation decoder, which composes each
// frame on the canvas by its offset, blending and disposal, as browsers show
// them. It gives the end time of each frame; a frame's duration is the step
// from the one before.
#include "pictures/webp_frames.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <vector>

#include "messages/messages.h"
#include "pictures/picture.h"
#include "pictures/picture_decode.h"
#include "pictures/webp_status.h"

namespace glyphora::pictures {

using messages::_;

namespace {

uint32_t Little_Endian_32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Why the demuxer refused the file: cut short when, read as far as it goes,
// it parses without a fault but not to its end.
std::string Demux_Problem(const WebPData& data) {
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  WebPDemuxer* partial = WebPDemuxPartial(&data, &state);
  WebPDemuxDelete(partial);
  if (partial != nullptr && state != WEBP_DEMUX_DONE) return Webp_Reason(_("the file is cut short"));
  return Webp_Reason(_("cannot be decoded"));
}

}  // namespace

std::string Webp_Reason(const std::string& why) { return messages::Format(_("WebP: %s"), {why}); }

std::string Webp_Status_Problem(int status) {
  switch (status) {
    case VP8_STATUS_OK: return {};
    case VP8_STATUS_NOT_ENOUGH_DATA: return Webp_Reason(_("the file is cut short"));
    case VP8_STATUS_OUT_OF_MEMORY: return Webp_Reason(_("Failed to allocate required memory"));
    case VP8_STATUS_UNSUPPORTED_FEATURE: return Webp_Reason(_("the picture uses a feature that cannot be read"));
    default: return Webp_Reason(_("cannot be decoded"));
  }
}

std::string Webp_Header_Problem(const uint8_t* bytes, size_t size, WebPBitstreamFeatures& features) {
  constexpr size_t Riff_Header = 12;
  if (size >= 4 && std::memcmp(bytes, "RIFF", 4) != 0) return _("not a WebP file");
  if (size < Riff_Header) return Webp_Reason(_("the file is cut short"));
  if (std::memcmp(bytes + 8, "WEBP", 4) != 0) return _("not a WebP file");
  // The RIFF header's length of all that follows it: a file shorter than
  // that has lost its end, which libwebp would otherwise call broken.
  const uint64_t riff_end = uint64_t{Little_Endian_32(bytes + 4)} + 8;
  if (riff_end > size) return Webp_Reason(_("the file is cut short"));
  // So has one whose last chunk runs past the end, whatever the RIFF header
  // says (libwebp calls the two lengths inconsistent).
  for (uint64_t at = Riff_Header; at + 8 <= riff_end;) {
    const uint64_t length = Little_Endian_32(bytes + at + 4);
    if (length > size - at - 8) return Webp_Reason(_("the file is cut short"));
    at += 8 + length + (length & 1);
  }
  if (std::string problem = Webp_Status_Problem(WebPGetFeatures(bytes, size, &features)); !problem.empty()) {
    return problem;
  }
  return Size_Problem(static_cast<uint64_t>(features.width), static_cast<uint64_t>(features.height));
}

struct Webp_Frames::Decoder {
  std::vector<uint8_t> bytes;  // the file, which the decoder reads from
  WebPAnimDecoder* decoder = nullptr;
  WebPAnimInfo info{};
  int shown_until_ms = 0;  // the end of the frame given last

  ~Decoder() { WebPAnimDecoderDelete(decoder); }
};

std::unique_ptr<Webp_Frames> Webp_Frames::Open(Byte_Input& input, std::string& error) {
  Read_Result read = Read_All(input);
  if (!read.error.empty()) {
    error = read.error;
    return nullptr;
  }
  auto decoder = std::make_unique<Decoder>();
  decoder->bytes = std::move(read.bytes);
  const WebPData data{decoder->bytes.data(), decoder->bytes.size()};
  WebPBitstreamFeatures features;
  error = Webp_Header_Problem(data.bytes, data.size, features);
  if (!error.empty()) return nullptr;

  // The demuxer checks every chunk against the file and the frames against
  // the canvas, and takes no pixel memory; the animation decoder then takes
  // two canvases, whose size is checked here first.
  WebPDemuxer* demuxer = WebPDemux(&data);
  if (demuxer == nullptr) {
    error = Demux_Problem(data);
    return nullptr;
  }
  const uint32_t width = WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH);
  const uint32_t height = WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT);
  const uint32_t frames = WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT);
  WebPDemuxDelete(demuxer);
  error = Size_Problem(width, height);
  if (!error.empty()) return nullptr;
  if (frames == 0) {
    error = Webp_Reason(_("the file holds no picture"));
    return nullptr;
  }

  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    error = Webp_Reason(_("cannot be decoded"));
    return nullptr;
  }
  options.color_mode = MODE_RGBA;  // straight alpha
  options.use_threads = 0;
  decoder->decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder->decoder == nullptr || !WebPAnimDecoderGetInfo(decoder->decoder, &decoder->info)) {
    error = Webp_Reason(_("cannot be decoded"));
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<Webp_Frames>(new Webp_Frames(std::move(decoder)));
}

Webp_Frames::Webp_Frames(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}
Webp_Frames::~Webp_Frames() = default;

int Webp_Frames::Canvas_Width() const { return static_cast<int>(decoder_->info.canvas_width); }
int Webp_Frames::Canvas_Height() const { return static_cast<int>(decoder_->info.canvas_height); }
int Webp_Frames::Frame_Count() const { return static_cast<int>(decoder_->info.frame_count); }
int Webp_Frames::Loop_Count() const { return static_cast<int>(decoder_->info.loop_count); }

bool Webp_Frames::Next(const uint8_t*& rgba, int& duration_ms, std::string& error) {
  error.clear();
  if (!WebPAnimDecoderHasMoreFrames(decoder_->decoder)) return false;
  uint8_t* canvas = nullptr;
  int shown_until_ms = 0;
  if (!WebPAnimDecoderGetNext(decoder_->decoder, &canvas, &shown_until_ms)) {
    error = Webp_Reason(_("a frame cannot be decoded"));
    return false;
  }
  rgba = canvas;
  duration_ms = shown_until_ms - decoder_->shown_until_ms;
  decoder_->shown_until_ms = shown_until_ms;
  return true;
}

void Webp_Frames::Rewind() {
  WebPAnimDecoderReset(decoder_->decoder);
  decoder_->shown_until_ms = 0;
}

}  // namespace glyphora::pictures
