// An Exif block is a small TIFF file: a header giving the byte order ("II"
// little-endian, "MM" big-endian), the number 42 and the offset of the first
// directory; a directory is a count and then 12-byte entries (tag, type,
// count, value or its offset). Every offset counts from the TIFF header, and
// every read here is checked against the end of the payload first.
#include "pictures/exif_orientation.h"

#include <cstddef>

namespace glyphora::pictures {

namespace {

constexpr uint8_t Exif_Signature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t Tiff_Header_Size = 8;
constexpr size_t Entry_Size = 12;
constexpr unsigned Orientation_Tag = 0x0112;
constexpr unsigned Short_Type = 3;

class Tiff_Block {
 public:
  Tiff_Block(std::span<const uint8_t> bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

  bool Holds(size_t offset, size_t size) const { return offset <= bytes_.size() && size <= bytes_.size() - offset; }
  // Both read only where Holds says the bytes are.
  unsigned Short_At(size_t offset) const {
    const unsigned first = bytes_[offset], second = bytes_[offset + 1];
    return big_endian_ ? (first << 8 | second) : (second << 8 | first);
  }
  uint32_t Long_At(size_t offset) const {
    const uint32_t first = Short_At(offset), second = Short_At(offset + 2);
    return big_endian_ ? (first << 16 | second) : (second << 16 | first);
  }

 private:
  std::span<const uint8_t> bytes_;
  bool big_endian_;
};

}  // namespace

bool Is_Exif_Payload(std::span<const uint8_t> app1_payload) {
  if (app1_payload.size() < sizeof Exif_Signature) return false;
  for (size_t i = 0; i < sizeof Exif_Signature; ++i) {
    if (app1_payload[i] != Exif_Signature[i]) return false;
  }
  return true;
}

int Exif_Orientation(std::span<const uint8_t> app1_payload) {
  if (!Is_Exif_Payload(app1_payload)) return Orientation_As_Stored;
  const std::span<const uint8_t> tiff = app1_payload.subspan(sizeof Exif_Signature);
  if (tiff.size() < Tiff_Header_Size) return Orientation_As_Stored;
  const bool big_endian = tiff[0] == 'M' && tiff[1] == 'M';
  if (!big_endian && !(tiff[0] == 'I' && tiff[1] == 'I')) return Orientation_As_Stored;
  const Tiff_Block block(tiff, big_endian);
  if (block.Short_At(2) != 42) return Orientation_As_Stored;
  const size_t directory = block.Long_At(4);
  if (!block.Holds(directory, 2)) return Orientation_As_Stored;
  const unsigned entries = block.Short_At(directory);
  // A count larger than the block holds reads the entries that are there.
  for (size_t entry = directory + 2, i = 0; i < entries && block.Holds(entry, Entry_Size); ++i, entry += Entry_Size) {
    if (block.Short_At(entry) != Orientation_Tag) continue;
    // The first entry of the tag decides; a value of one SHORT sits in the
    // first two of the entry's four value bytes.
    if (block.Short_At(entry + 2) != Short_Type || block.Long_At(entry + 4) != 1) return Orientation_As_Stored;
    const unsigned value = block.Short_At(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : Orientation_As_Stored;
  }
  return Orientation_As_Stored;
}

}  // namespace glyphora::pictures
