// The encoding of the text files the program writes (the text art's file).
// A Japanese system reads code page 932, and so does every Windows 95 and 98,
// whose Notepad knows no other encoding: the file is written in code page 932
// there, from the program's own table (cp932.h), byte for byte as it always
// was. An NT system set to another language would read code page 932 bytes in
// its own code page; it gets UTF-8 with a byte-order mark, which its Notepad
// recognises, holding the same characters.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora {

enum class File_Encoding { Cp932, Utf8_With_Bom };

// Code page 932 where the ANSI code page is 932 and on 95 and 98 in any
// language; UTF-8 with a byte-order mark on the NT family otherwise.
File_Encoding File_Encoding_For(bool nt_family, unsigned ansi_code_page);

// What the file starts with: the byte-order mark EF BB BF, or nothing.
std::string_view File_Start(File_Encoding encoding);

// The character written in code page 932 for one it cannot hold (a Korean
// syllable, an emoji): the full-width "？" (U+FF1F, bytes 81 48), so that the
// loss is seen and no byte pair is broken.
inline constexpr char16_t Cp932_Stand_In[] = u"？";

// A text as the file's bytes:
//   (u"猫", Cp932) => "\x94\x4C"   (u"고", Cp932) => "\x81\x48"
//   (u"고", Utf8_With_Bom) => "\xEA\xB3\xA0"
std::string Encode_For_File(Text_View text, File_Encoding encoding);

}  // namespace glyphora
