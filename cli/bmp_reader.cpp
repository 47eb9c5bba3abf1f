// Our own BMP reader: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and
// top-down, uncompressed or with colour masks (BI_BITFIELDS), with the Windows
// (40 to 124-byte) and the old OS/2 (12-byte) headers. Every size and offset in
// the header comes from outside, so each is checked against the file's real
// size before a pixel is read, in 64-bit arithmetic.
#include <array>
#include <cstring>

#include "cli/picture_decode.h"

namespace glyphora::cli {

namespace {

constexpr size_t File_Header_Size = 14;
constexpr uint32_t Core_Header_Size = 12;
constexpr uint32_t Info_Header_Size = 40;

enum Compression : uint32_t { Bi_Rgb = 0, Bi_Rle8 = 1, Bi_Rle4 = 2, Bi_Bitfields = 3, Bi_Jpeg = 4, Bi_Png = 5 };

// Reads little-endian numbers out of the file's bytes. The number readers and operator[] do no
// checking of their own, so each read depends on a Has() that covered its range.
class Byte_Reader {
 public:
  explicit Byte_Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // The offset is tested first so that the subtraction cannot wrap, and offset + length is never
  // formed because it could overflow. In a 54-byte file Has(50, 8) is false, since 8 exceeds the 4
  // bytes left, while Has(54, 0) is true.
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  // Callers check Has() first.
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
  uint32_t U32(size_t at) const {
    return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes_[at + 2]) << 16) | (static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  // Width and height are signed in the longer headers: the bytes FF FF FF FF give -1, not
  // 4294967295.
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
  // Finds the lowest set bit and the length of the run of ones above it. 0x03E0 gives shift_ 5 and
  // width_ 5.
  explicit Channel_Mask(uint32_t mask) : mask_(mask) {
    // An empty mask must leave here, as the search for a set bit would never end. width_ stays 0,
    // and Value() then gives 0.
    if (mask == 0) return;
    while (((mask >> shift_) & 1u) == 0) ++shift_;
    while (shift_ + width_ < 32 && ((mask >> (shift_ + width_)) & 1u) != 0) ++width_;
  }
  unsigned Value(uint32_t pixel) const {
    if (width_ == 0) return 0;
    uint32_t value = (pixel & mask_) >> shift_;
    // A channel wider than 8 bits keeps its top 8: the 10-bit value 0x3FF becomes 0xFF.
    if (width_ >= 8) return (value >> (width_ - 8)) & 0xFFu;
    uint32_t widened = value << (8 - width_);
    // Each pass copies the bits already in place further down until all 8 are filled. The 3-bit
    // value 101 starts as 10100000, becomes 10110100 and ends as 10110110, so that full strength
    // reaches 255 at any width.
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

// Returns an empty string on success, otherwise the problem, as the other checking steps do.
// Nothing here judges the values; Check_Format does that next.
std::string Read_Header(const Byte_Reader& file, Bmp_Header& header) {
  // The four bytes after the file header hold the size of the second header, which decides how the
  // rest is laid out.
  if (!file.Has(0, File_Header_Size + 4)) return "the BMP header is cut short";
  header.pixel_offset = file.U32(10);
  header.header_size = file.U32(File_Header_Size);
  const size_t h = File_Header_Size;
  // This header has unsigned 16-bit sizes and no compression or colour count, so those fields keep
  // their defaults: uncompressed, bottom-up, full colour table.
  if (header.header_size == Core_Header_Size) {
    if (!file.Has(h, Core_Header_Size)) return "the BMP header is cut short";
    header.width = file.U16(h + 4);
    header.height = file.U16(h + 6);
    header.bits = file.U16(h + 10);
    return {};
  }
  const uint32_t size = header.header_size;
  if (size != 40 && size != 52 && size != 56 && size != 108 && size != 124) {
    return "unknown BMP header size " + std::to_string(size);
  }
  if (!file.Has(h, size)) return "the BMP header is cut short";
  header.width = file.I32(h + 4);
  // Held in 64 bits because the height may be -2147483648, whose negation does not fit in 32.
  const int64_t height = file.I32(h + 8);
  header.top_down = height < 0;
  header.height = height < 0 ? -height : height;
  header.bits = file.U16(h + 14);
  header.compression = file.U32(h + 16);
  header.colours_used = file.U32(h + 32);
  return {};
}

// Must pass before the palette, masks or pixels are read: Read_Palette shifts by the bit depth,
// Pixel_At takes any unlisted depth for 32, and Decode_Bmp subtracts 1 from the height.
std::string Check_Format(const Bmp_Header& header) {
  switch (header.compression) {
    case Bi_Rgb:
    case Bi_Bitfields:
      break;
    case Bi_Rle8:
    case Bi_Rle4:
      return "run-length compressed (RLE) BMP files are not supported";
    case Bi_Jpeg:
    case Bi_Png:
      return "BMP files holding a JPEG or PNG picture are not supported";
    default:
      return "unknown BMP compression " + std::to_string(header.compression);
  }
  const unsigned b = header.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
    return "unsupported BMP colour depth of " + std::to_string(b) + " bits";
  }
  if (header.compression == Bi_Bitfields && b != 16 && b != 32) {
    return "colour masks in a BMP of " + std::to_string(b) + " bits per pixel";
  }
  // A negative width is refused, while a negative height has already been turned into top_down.
  if (header.width <= 0) return "the BMP has no width";
  if (header.height == 0) return "the BMP has no height";
  return Size_Problem(static_cast<uint64_t>(header.width), static_cast<uint64_t>(header.height));
}

std::string Read_Masks(const Byte_Reader& file, const Bmp_Header& header, Masks& masks) {
  if (header.compression != Bi_Bitfields) {
    // Without masks in the file, red is bits 10 to 14, green 5 to 9 and blue 0 to 4. At 24 and 32
    // bits the masks stay unused and Pixel_At takes whole bytes.
    if (header.bits == 16) masks = {true, Channel_Mask(0x7C00), Channel_Mask(0x03E0), Channel_Mask(0x001F)};
    return {};
  }
  // With the 40-byte header the three masks follow it; later headers hold them.
  const size_t at = File_Header_Size + Info_Header_Size;
  if (!file.Has(at, 12)) return "the BMP colour masks are cut short";
  masks = {true, Channel_Mask(file.U32(at)), Channel_Mask(file.U32(at + 4)), Channel_Mask(file.U32(at + 8))};
  return {};
}

std::string Read_Palette(const Byte_Reader& file, const Bmp_Header& header, std::vector<int32_t>& palette) {
  const uint64_t most = uint64_t{1} << header.bits;
  // A count of 0, or one larger than the depth can index, means the full table: 16 entries at 4
  // bits, and 256 for an 8-bit file that claims 300.
  const uint64_t count = header.colours_used == 0 || header.colours_used > most ? most : header.colours_used;
  const bool core = header.header_size == Core_Header_Size;
  // The 12-byte header's entries are three bytes, the others' four. A full 4-bit table after it
  // takes 48 bytes from offset 26.
  const uint64_t entry = core ? 3 : 4;
  const uint64_t at = File_Header_Size + header.header_size;
  if (!file.Has(at, count * entry)) return "the BMP colour table is cut short";
  // Indexes past the table's end show black.
  palette.assign(static_cast<size_t>(most), Rgb(0, 0, 0));
  for (uint64_t i = 0; i < count; ++i) {
    const auto p = static_cast<size_t>(at + i * entry);
    palette[static_cast<size_t>(i)] = Rgb(file[p + 2], file[p + 1], file[p]);
  }
  return {};
}

// Does no bounds checks: Decode_Bmp has checked the whole pixel area, and the palette has an entry
// for every index the depth can express.
int32_t Pixel_At(const Byte_Reader& file, size_t row_start, int64_t x, unsigned bits,
                 const std::vector<int32_t>& palette, const Masks& masks) {
  const auto ux = static_cast<size_t>(x);
  switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 lies in byte 1, shifted down by 5.
    case 1: return palette[(file[row_start + ux / 8] >> (7 - ux % 8)) & 1u];
    // An even x is the high half of its byte: x = 5 is the low half of byte 2.
    case 4: return palette[(file[row_start + ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFu];
    case 8: return palette[file[row_start + ux]];
    case 16: {
      const uint32_t v = file.U16(row_start + 2 * ux);
      return Rgb(masks.red.Value(v), masks.green.Value(v), masks.blue.Value(v));
    }
    case 24: {
      const size_t p = row_start + 3 * ux;
      return Rgb(file[p + 2], file[p + 1], file[p]);
    }
    default: {  // 32: BGR and an unused byte, unless masks say otherwise
      const size_t p = row_start + 4 * ux;
      if (!masks.used) return Rgb(file[p + 2], file[p + 1], file[p]);
      const uint32_t v = file.U32(p);
      return Rgb(masks.red.Value(v), masks.green.Value(v), masks.blue.Value(v));
    }
  }
}

}  // namespace

// Each step runs only while the problem text is empty, so the first failure is the one returned.
Decode_Result Decode_Bmp(std::span<const uint8_t> bytes) {
  const Byte_Reader file(bytes);
  if (!file.Has(0, 2) || bytes[0] != 'B' || bytes[1] != 'M') return Decode_Result::Failure("not a BMP file");
  Bmp_Header header;
  Masks masks;
  std::vector<int32_t> palette;
  std::string problem = Read_Header(file, header);
  if (problem.empty()) problem = Check_Format(header);
  if (problem.empty()) problem = header.bits <= 8 ? Read_Palette(file, header, palette) : Read_Masks(file, header, masks);
  if (!problem.empty()) return Decode_Result::Failure(problem);

  // Rows are padded to four bytes; the last row's padding may be missing.
  const uint64_t row_bytes = (static_cast<uint64_t>(header.width) * header.bits + 7) / 8;
  // A 24-bit row of 5 pixels has 15 bytes of data and a stride of 16.
  const uint64_t stride = (row_bytes + 3) / 4 * 4;
  const auto height = static_cast<uint64_t>(header.height);
  // Three such rows need 16 * 2 + 15 = 47 bytes. This one check covers every pixel read in the
  // loops below.
  if (!file.Has(header.pixel_offset, stride * (height - 1) + row_bytes)) {
    return Decode_Result::Failure("the BMP pixel data is cut short");
  }

  Picture picture(static_cast<int>(header.width), static_cast<int>(header.height));
  for (int y = 0; y < picture.height; ++y) {
    // In a bottom-up file the picture's top row is stored last, so y = 0 reads stored row height -
    // 1.
    const uint64_t stored_row = header.top_down ? static_cast<uint64_t>(y) : height - 1 - static_cast<uint64_t>(y);
    const auto row_start = static_cast<size_t>(header.pixel_offset + stored_row * stride);
    for (int x = 0; x < picture.width; ++x) {
      picture.Set(x, y, Pixel_At(file, row_start, x, header.bits, palette, masks));
    }
  }
  Decode_Result result;
  result.picture = std::move(picture);
  return result;
}

}  // namespace glyphora::cli
