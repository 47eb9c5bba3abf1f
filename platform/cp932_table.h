// The tables behind the native code page 932 conversion (cp932_table.cpp).
// They are written at build time by tools/cp932_table_generator.cpp from the
// build machine's iconv CP932 converter, whose mapping they hold exactly; see
// that program for their layout.
#pragma once

#include <cstdint>

namespace glyphora::cp932_table {

// Encoding: Encode_Pages[Encode_Page_Of[unit >> 8]][unit & 0xFF] holds the
// bytes of a UTF-16 unit, one byte below 0x100, otherwise lead byte high and
// trail byte low; "?" for a unit that code page 932 cannot hold.
extern const std::uint8_t Encode_Page_Of[256];
extern const std::uint16_t Encode_Pages[][256];

// Decoding: the unit of a byte that stands alone (U+FFFD where none), and for
// a lead byte its row (1-based; 0 for no lead) of units by trail byte, with 0
// where the pair does not decode.
extern const std::uint16_t Decode_Single[256];
extern const std::uint8_t Decode_Row_Of[256];
extern const std::uint16_t Decode_Rows[][256];

}  // namespace glyphora::cp932_table
