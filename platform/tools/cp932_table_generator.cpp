// Writes the code page 932 tables of cp932_table.cpp, asking this machine's
// iconv CP932 converter (the Windows mapping: 0x815C <-> U+2015, 0x8160 <->
// U+FF5E, 0x817C <-> U+FF0D ...) about every UTF-16 unit, every byte and every
// lead and trail byte pair, so that the program gives what iconv gives without
// loading iconv's converter when it runs.
//   cp932_table_generator OUTPUT.cpp
//
// Encoding: a 16-bit entry per UTF-16 unit; below 0x100 it is one byte, above
// it two (lead byte high). A unit that code page 932 cannot hold has the entry
// of "?" (0x3F), which is what it becomes. The units come in pages of 256 by
// their high byte; every page without a mapping shares page 0, all "?".
//
// Decoding: a byte that stands alone has its unit in Decode_Single (U+FFFD for
// one that does not). A lead byte has a row of 256 units by trail byte in
// Decode_Rows (Decode_Row_Of, 1-based; 0 for a byte that is no lead), where 0
// marks a pair that does not decode: the lead byte then gives U+FFFD alone and
// the trail byte is read afresh, as iconv reports the error at the lead byte.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t Question_Mark = 0x3F;
constexpr std::uint16_t Replacement = 0xFFFD;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "cp932_table_generator: " << message << "\n";
  std::exit(1);
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      Fail(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  struct Result {
    bool converted;     // the whole input, without an error
    size_t consumed;    // input bytes taken
    std::string bytes;  // what came out
  };

  // One conversion of INPUT from a fresh state.
  Result Convert(const std::string& input) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char buffer[64];
    char* out = buffer;
    size_t out_left = sizeof buffer;
    const size_t done = iconv(handle_, &in, &in_left, &out, &out_left);
    if (done == static_cast<size_t>(-1) && errno == E2BIG) Fail("iconv ran out of room for one character");
    return {done != static_cast<size_t>(-1), input.size() - in_left,
            std::string(buffer, static_cast<size_t>(out - buffer))};
  }

 private:
  iconv_t handle_;
};

std::string Utf16le(unsigned unit) {
  return {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

// The single UTF-16LE unit in BYTES, or -1 when there is not exactly one.
long One_Unit(const std::string& bytes) {
  if (bytes.size() != 2) return -1;
  return static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8);
}

using Row = std::vector<std::uint16_t>;  // 256 entries

void Write_Rows(std::ostream& out, const char* declaration, const std::vector<Row>& rows) {
  out << declaration << "[" << rows.size() << "][256] = {\n";
  for (const Row& row : rows) {
    out << "    {\n";
    for (size_t i = 0; i < 256; i += 16) {
      out << "        ";
      for (size_t j = i; j < i + 16; ++j) out << Hex(row[j]) << (j + 1 < i + 16 ? ", " : ",\n");
    }
    out << "    },\n";
  }
  out << "};\n\n";
}

void Write_Values(std::ostream& out, const char* declaration, const std::vector<unsigned>& values, bool hex) {
  out << declaration << "[256] = {\n";
  for (size_t i = 0; i < 256; i += 16) {
    out << "    ";
    for (size_t j = i; j < i + 16; ++j) {
      out << (hex ? Hex(values[j]) : std::to_string(values[j])) << (j + 1 < i + 16 ? ", " : ",\n");
    }
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: cp932_table_generator OUTPUT.cpp");

  // Encoding, one unit at a time: iconv reports a lone surrogate (and a pair
  // would be a character outside code page 932) as an error, so every
  // surrogate unit becomes "?" of its own.
  Converter encoder("CP932", "UTF-16LE");
  std::vector<Row> encode_pages{Row(256, Question_Mark)};
  std::vector<unsigned> encode_page_of(256, 0);
  for (unsigned high = 0; high < 256; ++high) {
    Row page(256, Question_Mark);
    for (unsigned low = 0; low < 256; ++low) {
      const unsigned unit = high << 8 | low;
      const auto result = encoder.Convert(Utf16le(unit));
      if (!result.converted) {
        if (result.consumed != 0 || !result.bytes.empty()) Fail("U+" + Hex(unit) + " converted in part");
        continue;
      }
      const auto& bytes = result.bytes;
      if (bytes.size() == 1) {
        page[low] = static_cast<unsigned char>(bytes[0]);
      } else if (bytes.size() == 2 && bytes[0] != 0) {
        page[low] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                               static_cast<unsigned char>(bytes[1]));
      } else {
        Fail("U+" + Hex(unit) + " gives " + std::to_string(bytes.size()) + " bytes");
      }
    }
    if (page != encode_pages[0]) {
      encode_page_of[high] = static_cast<unsigned>(encode_pages.size());
      encode_pages.push_back(page);
    }
  }
  if (encode_pages.size() > 256) Fail("too many pages for an 8-bit page number");

  // Decoding: each byte alone, and each byte that does not stand alone with
  // every trail byte.
  Converter decoder("UTF-16LE", "CP932");
  std::vector<unsigned> decode_single(256, Replacement);
  std::vector<unsigned> decode_row_of(256, 0);
  std::vector<Row> decode_rows;
  for (unsigned lead = 0; lead < 256; ++lead) {
    const std::string alone(1, static_cast<char>(lead));
    const auto single = decoder.Convert(alone);
    if (single.converted) {
      const long unit = One_Unit(single.bytes);
      if (unit < 0) Fail("byte " + Hex(lead) + " does not give one unit");
      decode_single[lead] = static_cast<unsigned>(unit);
      continue;
    }
    if (single.consumed != 0 || !single.bytes.empty()) Fail("byte " + Hex(lead) + " converted in part");
    Row row(256, 0);
    bool any = false;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const auto pair = decoder.Convert(alone + static_cast<char>(trail));
      if (!pair.converted) {
        if (pair.consumed != 0 || !pair.bytes.empty()) {
          Fail("pair " + Hex(lead << 8 | trail) + " converted in part");
        }
        continue;
      }
      const long unit = One_Unit(pair.bytes);
      if (unit <= 0) Fail("pair " + Hex(lead << 8 | trail) + " does not give one unit other than U+0000");
      row[trail] = static_cast<std::uint16_t>(unit);
      any = true;
    }
    if (any) {
      decode_rows.push_back(row);
      decode_row_of[lead] = static_cast<unsigned>(decode_rows.size());
    }
  }
  if (decode_rows.size() > 255) Fail("too many lead bytes for an 8-bit row number");

  // Written beside the output and renamed over it, so that a failed run
  // leaves no table behind that looks finished.
  const std::string output = argv[1];
  const std::string partial = output + ".part";
  std::ofstream out(partial, std::ios::binary);
  out << "// Code page 932 tables written by cp932_table_generator from the build\n"
         "// machine's iconv CP932 converter. Do not edit: rebuild.\n"
         "#include \"platform/cp932_table.h\"\n\n"
         "namespace glyphora::cp932_table {\n\n";
  Write_Values(out, "const std::uint8_t Encode_Page_Of", encode_page_of, false);
  Write_Rows(out, "const std::uint16_t Encode_Pages", encode_pages);
  Write_Values(out, "const std::uint16_t Decode_Single", decode_single, true);
  Write_Values(out, "const std::uint8_t Decode_Row_Of", decode_row_of, false);
  Write_Rows(out, "const std::uint16_t Decode_Rows", decode_rows);
  out << "}  // namespace glyphora::cp932_table\n";
  out.close();
  if (!out) Fail("cannot write " + partial);
  if (std::rename(partial.c_str(), output.c_str()) != 0) Fail("cannot rename " + partial + " to " + output);
  return 0;
}
