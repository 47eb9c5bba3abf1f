// What the GIF readers share: giflib opened over a Byte_Input, its reasons in
// our own words, and the row order of interlaced frames. The first-frame
// reader (gif_reader.cpp) and the animation (gif_animation.cpp) both read
// through these.
#pragma once

#include <gif_lib.h>

#include <memory>
#include <string>

#include "pictures/byte_input.h"

namespace glyphora::pictures {

// Closes the file on every path.
struct Gif_Closer {
  void operator()(GifFileType* gif) const;
};
using Gif_File = std::unique_ptr<GifFileType, Gif_Closer>;

// giflib reading from `input`, which must outlive the file; null on failure,
// with giflib's code in `error`.
Gif_File Open_Gif_File(Byte_Input& input, int& error);

// giflib's reason for a failed read, translated.
std::string Gif_Error(int code);

// The picture row of the n-th row the frame stores: an interlaced frame
// stores every 8th row from 0, every 8th from 4, every 4th from 2, then every
// 2nd from 1.
int Picture_Row(int stored, int height, bool interlaced);

}  // namespace glyphora::pictures
