// What the HTML and SVG writers share: text escaped for markup, a colour as
// "#rrggbb", and the Japanese gothic fonts the art is shown in (the web
// page's own list, web/page/glyphora.css).
#pragma once

#include <string>
#include <string_view>

#include "engine/art_sink.h"
#include "platform/text.h"

namespace glyphora::formats {

// The fonts, first choice first, with single-quoted names, so that the list
// fits in a double-quoted attribute as it is.
inline constexpr std::string_view Art_Font_Family =
    "'ＭＳ ゴシック', 'MS Gothic', 'IPAゴシック', 'IPAGothic', 'Noto Sans Mono CJK JP', "
    "'Noto Sans CJK JP', 'Osaka-Mono', 'Osaka', 'Hiragino Kaku Gothic ProN', monospace";

// `text` in UTF-8 added to `out`, fit for an element's content and for a
// quoted attribute: & < > " ' as character references, and the characters no
// HTML or XML document may hold (control characters other than tab, lone
// surrogates, U+FFFE and U+FFFF) as U+FFFD, so that a picture's name cannot
// break the file.
void Append_Escaped(Text_View text, std::string& out);

// "#rrggbb", lower case.
std::string Hex_Colour(engine::Rgb colour);

}  // namespace glyphora::formats
