// One picture's art, the front end's steps after the options: used for the
// one picture of a plain run (glyphora_cli.cpp) and for each of several
// (many_pictures.cpp).
#pragma once

#include "cli/byte_sink.h"
#include "cli/cli_options.h"
#include "cli/fine_mode.h"
#include "pictures/byte_input.h"

namespace glyphora::cli {

// The art of `options.picture` (the built-in one when absent; `in` for "-")
// into `out`, or the file of -o; messages into `err`. With --height the width
// is chosen from the picture's size. An Exit_Code.
int Convert_Picture(const Cli_Options& options, const Fine_Palette& fine_palette, pictures::Byte_Input& in,
                    Byte_Sink& out, Byte_Sink& err);

}  // namespace glyphora::cli
