// The frames of a GIF made by Make_Gif composed here by the rules, plainly,
// one pixel at a time, for the tests of the animation and of --frame to check
// against.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pictures/picture.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures::testing {

using Rgba = std::array<uint8_t, 4>;
using Canvas = std::vector<Rgba>;  // row by row

// The frames composed by the rules, one pixel at a time: the canvas starts
// transparent; a frame's pixels of its transparent index, or past its table,
// leave the canvas; after a frame, disposal 2 clears its rectangle and 3
// puts the whole canvas back as it was before that frame.
std::vector<Canvas> Reference_Frames(int width, int height, const std::vector<GifColorType>& global,
                                     const std::vector<Gif_Frame>& frames);

// A canvas as the picture it shows: what is transparent is white paper.
Picture Canvas_Picture(const Canvas& canvas, int width, int height);

}  // namespace glyphora::pictures::testing
