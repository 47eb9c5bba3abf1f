// Colour on a terminal: the escape sequences that set the colour of the
// characters after them, at the depth the terminal can show, and the rule
// that picks that depth when the user leaves it to the program (--color=auto).
#pragma once

#include <string>
#include <string_view>

#include "engine/art_sink.h"

namespace glyphora::formats {

enum class Colour_Depth { None, Sixteen, Two_Fifty_Six, Full };

// Puts the colours back as they were; ends every coloured line.
inline constexpr std::string_view Colour_Reset = "\x1b[0m";

// The index (0-15) of the standard colour nearest to `colour`, with xterm's
// values for them: 0-7 the normal ones, 8-15 the bright.
int Nearest_Sixteen(engine::Rgb colour);

// The index (16-255) nearest to `colour` in xterm's 256 colours: the 6x6x6
// cube (16-231) or the 24 greys (232-255).
int Nearest_Two_Fifty_Six(engine::Rgb colour);

// The colour a terminal shows for `colour` at `depth`, as one number: two
// colours share an escape sequence exactly when their numbers are equal.
// Meaningless for Colour_Depth::None.
int Quantised(engine::Rgb colour, Colour_Depth depth);

// The escape sequence that sets the foreground to `colour` at `depth`:
//   Full            ESC[38;2;R;G;Bm
//   Two_Fifty_Six   ESC[38;5;Nm
//   Sixteen         ESC[3Xm (normal) or ESC[9Xm (bright)
//   None            nothing
std::string Colour_Escape(engine::Rgb colour, Colour_Depth depth);

// What --color=auto gives. Colour only when the output is a terminal and
// NO_COLOR is unset or empty; then COLORTERM "truecolor" or "24bit" gives
// full colour, else a TERM ending in "256color" gives 256 colours, else 16.
// An unset variable is passed as empty.
Colour_Depth Auto_Colour_Depth(bool is_terminal, std::string_view no_color, std::string_view colorterm,
                               std::string_view term);

}  // namespace glyphora::formats
