// The palette of fine text art when no font is named: the characters whose ink
// agrees across several Japanese gothic designs (made at build time by
// tools/make_builtin_palette.cpp from the fonts Debian ships).
#pragma once

#include <span>

#include "fine/ink_palette.h"

namespace glyphora::fine {

// Lightest first.
std::span<const Glyph_Ink> Builtin_Glyphs();

}  // namespace glyphora::fine
