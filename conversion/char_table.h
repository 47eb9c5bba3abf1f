// The density palette: 41 strings of full-width characters, one per ink-density
// level, from blank paper (level 0, one ideographic space) to the densest kanji
// (level 40). A character may stand more than once in a level, which makes it
// more likely to be drawn. Every character is two bytes in code page 932.
#pragma once

#include <array>

#include "platform/text.h"

namespace glyphora {

inline constexpr int Char_Table_Levels = 41;

// The table's strings, fixed for the life of the program. Reached through
// Char_Table(), which the row loop calls for every character: defined here so
// that it compiles to a plain address.
extern const std::array<Text_View, Char_Table_Levels> Char_Table_Strings;

inline const std::array<Text_View, Char_Table_Levels>& Char_Table() { return Char_Table_Strings; }

}  // namespace glyphora
