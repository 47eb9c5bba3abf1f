/*
 * Builds a complete PNG in memory from raw RGB rows, compressing nothing. The pixels first become
 * filtered rows, which are then wrapped in a zlib stream of stored blocks closed by an Adler-32
 * sum. That stream and a 13-byte header go through one chunk writer, which adds to each chunk its
 * length and CRC.
 */
#include "app/tests/png_file.h"

#include <algorithm>
#include <array>

namespace glyphora::testing {
namespace {

uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void Put_Big_Endian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Put_Chunk(std::string& out, const char* type, const std::string& data) {
  Put_Big_Endian(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so those two are joined first.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  Put_Big_Endian(out, Crc32(typed));
}

}  // namespace

std::string Png_File_Bytes(int width, int height, const std::vector<uint8_t>& rgb) {
  // Each row starts with filter type 0 (none).
  std::string raw;
  // With the filter byte, a picture 2 pixels wide takes 7 bytes a row. The caller's rgb must hold
  // width * height * 3 bytes, as nothing here checks it.
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(rgb.data()) + y * row_bytes, row_bytes);
  }

  std::string zlib = "\x78\x01";  // deflate, 32K window, no preset dictionary
  uint32_t a = 1, b = 0;          // Adler-32 of the raw data
  for (const char byte : raw) {
    a = (a + static_cast<uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, so 70000 raw bytes become blocks of 65535 and 4465. The
  // test for 0 gives empty data its one final block.
  for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + length >= raw.size();
    zlib.push_back(last ? '\x01' : '\x00');  // a stored block
    zlib.push_back(static_cast<char>(length & 0xFF));
    zlib.push_back(static_cast<char>(length >> 8));
    zlib.push_back(static_cast<char>(~length & 0xFF));
    zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
    zlib.append(raw, at, length);
  }
  Put_Big_Endian(zlib, (b << 16) | a);

  std::string header;
  Put_Big_Endian(header, static_cast<uint32_t>(width));
  Put_Big_Endian(header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  Put_Chunk(png, "IHDR", header);
  Put_Chunk(png, "IDAT", zlib);
  Put_Chunk(png, "IEND", "");
  return png;
}

}  // namespace glyphora::testing
