// A row's characters cut into runs of one colour, which every coloured
// format writes as one piece (one escape sequence, one <span>, one <tspan>).
#pragma once

#include <cstddef>

#include "platform/text.h"

namespace glyphora::formats {

// Whether the code unit at `index` is the second half of a surrogate pair,
// which stays in its first half's run so that a run holds whole characters.
inline bool Continues_Character(Text_View text, size_t index) {
  return index > 0 && text[index] >= 0xDC00 && text[index] <= 0xDFFF && text[index - 1] >= 0xD800 &&
         text[index - 1] <= 0xDBFF;
}

// Calls each_run(start, end) for each longest run [start, end) of
// `characters` whose colour_of(index) values are equal.
template <typename Colour_Of, typename Each_Run>
void For_Each_Colour_Run(Text_View characters, const Colour_Of& colour_of, const Each_Run& each_run) {
  size_t start = 0;
  while (start < characters.size()) {
    const auto colour = colour_of(start);
    size_t end = start + 1;
    while (end < characters.size() && (Continues_Character(characters, end) || colour_of(end) == colour)) ++end;
    each_run(start, end);
    start = end;
  }
}

}  // namespace glyphora::formats
