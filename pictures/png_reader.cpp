// PNG through libpng's simplified reader, as 8-bit RGBA, every pixel then laid
// over white paper by its opacity. The size in the header chunk is checked,
// and against the amount of compressed data the file holds, before libpng
// reads on; libpng's own limits (on the memory of one chunk and on the number
// of chunks kept) bound what else a file can make it hold.
//
// The simplified reader needs the whole file (the header check reads every
// chunk's length) and gives the whole picture at once: a PNG takes its file's
// size and 4 bytes a pixel while it is read, whatever rows are asked for.
#include <png.h>

#include <cstring>
#include <optional>

#include "messages/messages.h"
#include "pictures/picture_decode.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;
using messages::Format;

namespace {

unsigned Over_White(unsigned channel, unsigned alpha) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; }

// An RGBA pixel laid over white; an opaque one, as most are, is its own colour.
int32_t Colour_Over_White(const png_byte* p) {
  if (p[3] == 255) return Rgb(p[0], p[1], p[2]);
  return Rgb(Over_White(p[0], p[3]), Over_White(p[1], p[3]), Over_White(p[2], p[3]));
}

uint32_t Big_Endian_32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// What the header chunk says, when the file starts with one (after the
// signature, the chunk's length and its name); otherwise libpng says why not.
struct Png_Header {
  uint32_t width = 0;
  uint32_t height = 0;
  unsigned bits_per_pixel = 0;
};
std::optional<Png_Header> Read_Header(std::span<const uint8_t> bytes) {
  constexpr size_t Fields_At = 8 + 8;
  if (bytes.size() < Fields_At + 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint8_t* fields = bytes.data() + Fields_At;
  const unsigned depth = fields[8];
  unsigned channels = 1;  // grey or palette
  switch (fields[9]) {
    case 2: channels = 3; break;  // RGB
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: break;
  }
  return Png_Header{Big_Endian_32(fields), Big_Endian_32(fields + 4), depth * channels};
}

// The compressed picture data the file holds, over every data chunk.
uint64_t Compressed_Bytes(std::span<const uint8_t> bytes) {
  uint64_t total = 0;
  for (size_t at = 8; bytes.size() - at >= 12;) {
    const uint64_t length = Big_Endian_32(bytes.data() + at);
    if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) total += length;
    if (length > bytes.size() - at - 12) break;
    at += static_cast<size_t>(length) + 12;
  }
  return total;
}

// Deflate turns one byte into at most 1032: a picture whose pixels need more
// than that many times the compressed data cannot be in the file, whatever
// its header says, and is refused before its memory is taken.
constexpr uint64_t Max_Deflate_Ratio = 1032;

std::string Header_Problem(std::span<const uint8_t> bytes) {
  const std::optional<Png_Header> header = Read_Header(bytes);
  if (!header) return {};
  std::string problem = Size_Problem(header->width, header->height);
  if (!problem.empty()) return problem;
  const uint64_t pixel_bytes = (uint64_t{header->width} * header->height * header->bits_per_pixel + 7) / 8;
  if (pixel_bytes / Max_Deflate_Ratio > Compressed_Bytes(bytes) + 1) return Format(_("PNG: %s"), {_("the picture data is cut short")});
  return {};
}

class Png_Source : public Row_Source {
 public:
  explicit Png_Source(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) { image_.version = PNG_IMAGE_VERSION; }
  ~Png_Source() override { png_image_free(&image_); }
  Png_Source(const Png_Source&) = delete;
  Png_Source& operator=(const Png_Source&) = delete;

  std::string Open() {
    if (std::string problem = Header_Problem(bytes_); !problem.empty()) return problem;
    if (!png_image_begin_read_from_memory(&image_, bytes_.data(), bytes_.size())) {
      return Format(_("PNG: %s"), {image_.message});
    }
    if (std::string problem = Size_Problem(image_.width, image_.height); !problem.empty()) return problem;
    width_ = static_cast<int>(image_.width);
    height_ = static_cast<int>(image_.height);
    return {};
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    image_.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image_));
    if (!png_image_finish_read(&image_, nullptr, rgba.data(), 0, nullptr)) return Format(_("PNG: %s"), {image_.message});
    bytes_ = {};
    const size_t count = Column_Count(columns);
    std::vector<int32_t> colours(count);
    for (const int y : rows) {
      const png_byte* row = rgba.data() + static_cast<size_t>(y) * image_.width * 4;
      for (size_t c = 0; c < count; ++c) colours[c] = Colour_Over_White(row + Source_Column(columns, c) * 4);
      take(y, colours.data());
    }
    return {};
  }

 private:
  std::vector<uint8_t> bytes_;
  png_image image_{};
};

}  // namespace

Open_Result Open_Png(Byte_Input& input) {
  Read_Result read = Read_All(input);
  if (!read.error.empty()) return Open_Result::Failure(read.error);
  auto source = std::make_unique<Png_Source>(std::move(read.bytes));
  Open_Result result;
  result.error = source->Open();
  if (result.error.empty()) result.source = std::move(source);
  return result;
}

}  // namespace glyphora::pictures
