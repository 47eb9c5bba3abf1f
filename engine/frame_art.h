// The art of a picture's frames: an animation's frames (pictures/animation.h)
// made into text art one at a time, and the mark the header of each gets when
// every frame is written, after the picture's name.
#pragma once

#include <string>

#include "pictures/animation.h"
#include "platform/text.h"

namespace glyphora::engine {

// What the header records for frame `frame` of `count`: the picture's name
// (empty for none) followed by the frame, "cat.gif　コマ 2/10". The header line
// itself (conversion/) is the Windows program's and stays as it is.
Text Name_With_Frame(Text_View picture_name, int frame, int count);

// Composes `animation` up to frame `frame` (from 1), from where it is or, for
// an earlier frame, from the start. Empty when that frame is the one composed
// last; otherwise why not, in the user's language: a frame past the last names
// how many there are.
std::string Compose_Frame(pictures::Animation& animation, int frame);

}  // namespace glyphora::engine
