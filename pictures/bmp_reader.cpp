// Our own BMP reader: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and
// top-down, uncompressed, with colour masks (BI_BITFIELDS) or run-length
// compressed (BI_RLE8, BI_RLE4; see bmp_rle.h), with the Windows (40 to
// 124-byte), the OS/2 2.x (64-byte) and the old OS/2 (12-byte) headers. Every size and offset in
// the header comes from outside, so each is checked against the file's real
// size before a pixel is read, in 64-bit arithmetic.
//
// Only the pixels asked for are read: the reader passes over the rest of each
// row and over whole rows, by positioning a file or, in a stream, by reading
// past them, so that the memory held does not grow with the picture.
#include <algorithm>
#include <array>
#include <cstring>

#include "messages/messages.h"
#include "pictures/bmp_rle.h"
#include "pictures/row_source.h"

namespace glyphora::pictures {

using messages::_;
using messages::N_;
using messages::Format;

namespace {

constexpr size_t File_Header_Size = 14;
constexpr uint32_t Core_Header_Size = 12;
constexpr uint32_t Info_Header_Size = 40;

enum Compression : uint32_t { Bi_Rgb = 0, Bi_Rle8 = 1, Bi_Rle4 = 2, Bi_Bitfields = 3, Bi_Jpeg = 4, Bi_Png = 5 };

class Byte_Reader {
 public:
  explicit Byte_Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  // Callers check Has() first.
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
  uint32_t U32(size_t at) const {
    return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes_[at + 2]) << 16) | (static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  uint8_t operator[](size_t at) const { return bytes_[at]; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
};

struct Bmp_Header {
  uint32_t header_size = 0;
  int64_t width = 0;
  int64_t height = 0;  // positive; see top_down
  bool top_down = false;
  unsigned bits = 0;
  uint32_t compression = Bi_Rgb;
  uint32_t colours_used = 0;
  uint64_t pixel_offset = 0;
};

// One colour channel of a masked pixel, widened to 8 bits by repeating its bits
// (5 bits 10110 => 10110101), as the Windows graphics system widens them.
class Channel_Mask {
 public:
  explicit Channel_Mask(uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    while (((mask >> shift_) & 1u) == 0) ++shift_;
    while (shift_ + width_ < 32 && ((mask >> (shift_ + width_)) & 1u) != 0) ++width_;
  }
  unsigned Value(uint32_t pixel) const {
    if (width_ == 0) return 0;
    uint32_t value = (pixel & mask_) >> shift_;
    if (width_ >= 8) return (value >> (width_ - 8)) & 0xFFu;
    uint32_t widened = value << (8 - width_);
    for (unsigned filled = width_; filled < 8; filled += width_) widened |= widened >> width_;
    return widened & 0xFFu;
  }

 private:
  uint32_t mask_;
  unsigned shift_ = 0;
  unsigned width_ = 0;
};

// 16-bit pixels always go through masks (5-5-5 unless the file gives its own);
// 32-bit pixels only when the file gives them.
struct Masks {
  bool used = false;
  Channel_Mask red{0}, green{0}, blue{0};
};

std::string Read_Header(const Byte_Reader& file, Bmp_Header& header) {
  if (!file.Has(0, File_Header_Size + 4)) return _("the BMP header is cut short");
  header.pixel_offset = file.U32(10);
  header.header_size = file.U32(File_Header_Size);
  const size_t h = File_Header_Size;
  if (header.header_size == Core_Header_Size) {
    if (!file.Has(h, Core_Header_Size)) return _("the BMP header is cut short");
    header.width = file.U16(h + 4);
    header.height = file.U16(h + 6);
    header.bits = file.U16(h + 10);
    return {};
  }
  const uint32_t size = header.header_size;
  // 40, the later Windows headers that extend it (52, 56, 108, 124), and
  // OS/2 2.x's of 64, whose first 40 bytes mean the same.
  if (size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124) {
    return Format(_("unknown BMP header size %s"), {std::to_string(size)});
  }
  if (!file.Has(h, size)) return _("the BMP header is cut short");
  header.width = file.I32(h + 4);
  const int64_t height = file.I32(h + 8);
  header.top_down = height < 0;
  header.height = height < 0 ? -height : height;
  header.bits = file.U16(h + 14);
  header.compression = file.U32(h + 16);
  header.colours_used = file.U32(h + 32);
  return {};
}

std::string Check_Format(const Bmp_Header& header) {
  switch (header.compression) {
    case Bi_Rgb:
    case Bi_Bitfields:
      break;
    case Bi_Rle8:
    case Bi_Rle4:
      if (header.bits != (header.compression == Bi_Rle8 ? 8u : 4u)) {
        return Format(_("run-length compression in a BMP of %s bits per pixel"), {std::to_string(header.bits)});
      }
      if (header.top_down) return _("a top-down BMP cannot be run-length compressed");
      break;
    case Bi_Jpeg:
    case Bi_Png:
      return _("BMP files holding a JPEG or PNG picture are not supported");
    default:
      return Format(_("unknown BMP compression %s"), {std::to_string(header.compression)});
  }
  const unsigned b = header.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
    return Format(_("unsupported BMP colour depth of %s bits"), {std::to_string(b)});
  }
  if (header.compression == Bi_Bitfields && b != 16 && b != 32) {
    return Format(_("colour masks in a BMP of %s bits per pixel"), {std::to_string(b)});
  }
  if (header.width <= 0) return _("the BMP has no width");
  if (header.height == 0) return _("the BMP has no height");
  return Size_Problem(static_cast<uint64_t>(header.width), static_cast<uint64_t>(header.height));
}

std::string Read_Masks(const Byte_Reader& file, const Bmp_Header& header, Masks& masks) {
  if (header.compression != Bi_Bitfields) {
    if (header.bits == 16) masks = {true, Channel_Mask(0x7C00), Channel_Mask(0x03E0), Channel_Mask(0x001F)};
    return {};
  }
  // With the 40-byte header the three masks follow it; later headers hold them.
  const size_t at = File_Header_Size + Info_Header_Size;
  if (!file.Has(at, 12)) return _("the BMP colour masks are cut short");
  masks = {true, Channel_Mask(file.U32(at)), Channel_Mask(file.U32(at + 4)), Channel_Mask(file.U32(at + 8))};
  return {};
}

std::string Read_Palette(const Byte_Reader& file, const Bmp_Header& header, std::vector<int32_t>& palette) {
  const uint64_t most = uint64_t{1} << header.bits;
  const uint64_t count = header.colours_used == 0 || header.colours_used > most ? most : header.colours_used;
  const bool core = header.header_size == Core_Header_Size;
  const uint64_t entry = core ? 3 : 4;
  const uint64_t at = File_Header_Size + header.header_size;
  if (!file.Has(at, count * entry)) return _("the BMP colour table is cut short");
  // Indexes past the table's end show black.
  palette.assign(static_cast<size_t>(most), Rgb(0, 0, 0));
  for (uint64_t i = 0; i < count; ++i) {
    const auto p = static_cast<size_t>(at + i * entry);
    palette[static_cast<size_t>(i)] = Rgb(file[p + 2], file[p + 1], file[p]);
  }
  return {};
}

// The colour of pixel x from the bytes that hold it (`p`; for 1 and 4 bits
// the byte holding x).
int32_t Pixel_From(const uint8_t* p, uint64_t x, unsigned bits, const std::vector<int32_t>& palette,
                   const Masks& masks) {
  switch (bits) {
    case 1: return palette[(p[0] >> (7 - x % 8)) & 1u];
    case 4: return palette[(p[0] >> (x % 2 == 0 ? 4 : 0)) & 0xFu];
    case 8: return palette[p[0]];
    case 16: {
      const uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
      return Rgb(masks.red.Value(v), masks.green.Value(v), masks.blue.Value(v));
    }
    case 24: return Rgb(p[2], p[1], p[0]);
    default: {  // 32: BGR and an unused byte, unless masks say otherwise
      if (!masks.used) return Rgb(p[2], p[1], p[0]);
      const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
      return Rgb(masks.red.Value(v), masks.green.Value(v), masks.blue.Value(v));
    }
  }
}

// Everything a header, its colour masks and its colour table can take, with
// the largest header and a full table of 256 colours.
constexpr size_t Prefix_Bytes = 2048;

// A row's pixels asked for are read in one piece up to this many bytes.
constexpr uint64_t Row_Span_Bytes = 65536;

// Where every row is wanted, whole rows are read this many bytes at a time.
constexpr uint64_t Band_Bytes = 65536;

constexpr const char* Cut_Short = N_("the BMP pixel data is cut short");

class Bmp_Source : public Row_Source {
 public:
  Bmp_Source(Byte_Input& input, std::vector<uint8_t> prefix, const Bmp_Header& header,
             std::vector<int32_t> palette, const Masks& masks)
      : input_(input), prefix_(std::move(prefix)), header_(header), palette_(std::move(palette)), masks_(masks) {
    width_ = static_cast<int>(header.width);
    height_ = static_cast<int>(header.height);
    row_bytes_ = (static_cast<uint64_t>(header.width) * header.bits + 7) / 8;
    stride_ = (row_bytes_ + 3) / 4 * 4;
  }

  bool Run_Length_Compressed() const { return header_.compression == Bi_Rle8 || header_.compression == Bi_Rle4; }

  // The end of the pixel data: the last row's padding may be missing. Run-length
  // data has no length of its own; where it ends, its last code says.
  uint64_t Data_End() const {
    if (Run_Length_Compressed()) return header_.pixel_offset;
    return header_.pixel_offset + stride_ * (static_cast<uint64_t>(height_) - 1) + row_bytes_;
  }

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override {
    if (Run_Length_Compressed()) return Read_Run_Length(rows, columns, take);
    const size_t count = Column_Count(columns);
    std::vector<int32_t> colours(count);
    std::vector<uint8_t> row_bytes;
    // The bytes that hold a pixel: its own, or for 1 and 4 bits the byte it is in.
    const size_t length = header_.bits >= 8 ? header_.bits / 8 : 1;
    const auto source_x = [&](size_t c) { return static_cast<uint64_t>(Source_Column(columns, c)); };
    const auto offset_of = [&](size_t c) { return source_x(c) * header_.bits / 8; };
    // Rows in the order the file stores them: bottom-up files from the last.
    for (size_t i = 0; i < rows.size(); ++i) {
      const int y = header_.top_down ? rows[i] : rows[rows.size() - 1 - i];
      const uint64_t stored_row = header_.top_down ? static_cast<uint64_t>(y) : static_cast<uint64_t>(height_ - 1 - y);
      const uint64_t row_start = header_.pixel_offset + stored_row * stride_;
      // The bytes from the first pixel asked for to the last, in one read
      // when they are few; otherwise pixel by pixel.
      const uint64_t first = offset_of(0);
      const uint64_t span = offset_of(count - 1) + length - first;
      if (span <= Row_Span_Bytes) {
        row_bytes.resize(static_cast<size_t>(span));
        if (!Read_At(row_start + first, row_bytes.data(), row_bytes.size())) return Problem();
        for (size_t c = 0; c < count; ++c) {
          colours[c] = Pixel_From(row_bytes.data() + (offset_of(c) - first), source_x(c), header_.bits, palette_, masks_);
        }
      } else {
        uint64_t held_at = UINT64_MAX;  // the offset of the pixel bytes in `held`
        std::array<uint8_t, 4> held{};
        for (size_t c = 0; c < count; ++c) {
          const uint64_t at = row_start + offset_of(c);
          if (at != held_at) {
            if (!Read_At(at, held.data(), length)) return Problem();
            held_at = at;
          }
          colours[c] = Pixel_From(held.data(), source_x(c), header_.bits, palette_, masks_);
        }
      }
      take(y, colours.data());
    }
    return Read_To_End();
  }

  std::string Read_Stored(const Stored_Row_Sink& take) override {
    if (Run_Length_Compressed()) return Row_Source::Read_Stored(take);
    Stored_Row row;
    if (header_.bits == 8) {
      row.form = Stored_Row::Form::Indexes;
      row.palette = palette_.data();  // 256 colours for 8 bits, past the file's table black
    } else if (header_.bits == 24 || (header_.bits == 32 && !masks_.used)) {
      row.form = Stored_Row::Form::Bgr;
      row.step = header_.bits / 8;
    } else {
      return Row_Source::Read_Stored(take);
    }
    // Rows are read a band at a time: a few large reads instead of one or
    // more for every row.
    const uint64_t rows = static_cast<uint64_t>(height_);
    const uint64_t band_rows = std::clamp<uint64_t>(Band_Bytes / stride_, 1, rows);
    std::vector<uint8_t> band(static_cast<size_t>((band_rows - 1) * stride_ + row_bytes_));
    for (uint64_t first = 0; first < rows; first += band_rows) {
      const uint64_t count = std::min(band_rows, rows - first);
      // The last row of a band without its padding, which the file's last row may lack.
      const auto length = static_cast<size_t>((count - 1) * stride_ + row_bytes_);
      if (!Read_At(header_.pixel_offset + first * stride_, band.data(), length)) return Problem();
      for (uint64_t i = 0; i < count; ++i) {
        const uint64_t stored_row = first + i;
        row.bytes = band.data() + i * stride_;
        take(header_.top_down ? static_cast<int>(stored_row) : height_ - 1 - static_cast<int>(stored_row), row);
      }
    }
    return Read_To_End();
  }

 private:
  std::string Problem() const { return input_.Error().empty() ? _(Cut_Short) : input_.Error(); }

  // Every row is decoded, bottom row first, as the codes come; only the rows
  // asked for are painted and handed over.
  std::string Read_Run_Length(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) {
    const size_t count = Column_Count(columns);
    std::vector<int32_t> colours(count);
    size_t next_column = 0;  // the first of `columns` not left of what is painted
    const Bmp_Rle_Decoder::Paint paint = [&](uint32_t first, uint32_t end, uint8_t index) {
      const int32_t colour = palette_[index];
      if (columns.empty()) {
        std::fill(colours.begin() + first, colours.begin() + end, colour);
        return;
      }
      // The columns asked for ascend, and a row is painted left to right.
      while (next_column < count && static_cast<uint32_t>(columns[next_column]) < first) ++next_column;
      for (size_t c = next_column; c < count && static_cast<uint32_t>(columns[c]) < end; ++c) colours[c] = colour;
    };
    const Bmp_Rle_Decoder::Paint pass = [](uint32_t, uint32_t, uint8_t) {};
    uint64_t at = header_.pixel_offset;
    const Bmp_Rle_Decoder::Next_Byte next_byte = [&](uint8_t& byte) { return Read_At(at++, &byte, 1); };
    Bmp_Rle_Decoder decoder(next_byte, static_cast<uint32_t>(width_), header_.bits);
    size_t asked = rows.size();  // rows[asked - 1]: the lowest row asked for not yet given
    for (int y = height_ - 1; y >= 0; --y) {
      const bool wanted = asked > 0 && rows[asked - 1] == y;
      if (wanted) {
        std::fill(colours.begin(), colours.end(), Rgb(0, 0, 0));
        next_column = 0;
      }
      if (!decoder.Next_Row(wanted ? paint : pass)) return Problem();
      if (wanted) {
        take(y, colours.data());
        --asked;
      }
    }
    return {};
  }

  // The rest of the pixel data must be there too, as when every row is read.
  std::string Read_To_End() {
    const uint64_t end = Data_End();
    if (input_.Position() < end && !input_.Skip(end - input_.Position())) return Problem();
    return {};
  }

  // `length` bytes from `offset` on; offsets only ever grow. The pixel data
  // may begin inside the bytes already read for the header.
  bool Read_At(uint64_t offset, uint8_t* dest, size_t length) {
    while (length > 0 && offset < prefix_.size()) {
      *dest++ = prefix_[static_cast<size_t>(offset++)];
      --length;
    }
    if (length == 0) return true;
    if (offset < input_.Position()) return false;
    if (!input_.Skip(offset - input_.Position())) return false;
    return input_.Read(dest, length) == length;
  }

  Byte_Input& input_;
  std::vector<uint8_t> prefix_;  // the file's first bytes, read for the header
  Bmp_Header header_;
  std::vector<int32_t> palette_;
  Masks masks_;
  uint64_t row_bytes_ = 0;
  uint64_t stride_ = 0;  // rows are padded to four bytes
};

}  // namespace

Open_Result Open_Bmp(Byte_Input& input) {
  std::vector<uint8_t> prefix(Prefix_Bytes);
  prefix.resize(input.Read(prefix.data(), prefix.size()));
  if (!input.Error().empty()) return Open_Result::Failure(input.Error());
  const Byte_Reader file(prefix);
  if (!file.Has(0, 2) || prefix[0] != 'B' || prefix[1] != 'M') return Open_Result::Failure(_("not a BMP file"));
  Bmp_Header header;
  Masks masks;
  std::vector<int32_t> palette;
  std::string error = Read_Header(file, header);
  if (error.empty()) error = Check_Format(header);
  if (error.empty()) error = header.bits <= 8 ? Read_Palette(file, header, palette) : Read_Masks(file, header, masks);
  if (!error.empty()) return Open_Result::Failure(error);
  auto source = std::make_unique<Bmp_Source>(input, std::move(prefix), header, std::move(palette), masks);
  // A file's length is known: one cut short is refused before a pixel is read.
  if (input.Size() && source->Data_End() > *input.Size()) return Open_Result::Failure(_(Cut_Short));
  Open_Result result;
  result.source = std::move(source);
  return result;
}

}  // namespace glyphora::pictures
