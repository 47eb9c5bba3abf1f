// Art that fits a number of rows (--height) and the terminal both ways
// (-w fit): the line width is chosen for each picture from its size, as the
// widest whose grid (Grid_For's rows, the header line included unless it is
// left out) stays within the rows.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "pictures/byte_input.h"

namespace glyphora::cli {

// The widest line width from Line_Width_Min to `max_width` whose art of a
// picture of `picture_width` x `picture_height` pixels takes at most
// `max_rows` rows, one of them the header when `header`; Line_Width_Min when
// even that is taller.
int Width_For_Rows(int picture_width, int picture_height, int max_rows, bool header, int max_width);

// The widest line --height may choose: -w's width when it was given (auto and
// fit included), else Line_Width_Max.
int Width_Cap(const Cli_Options& options);

// The rows -w fit allows on a terminal of `terminal_rows` rows: all but one,
// which the shell's prompt takes after the art, and no more than --height.
int Rows_For_Terminal(int terminal_rows, std::optional<int> height);

struct Picture_Size {
  int width = 0;
  int height = 0;
  std::string error;  // why the picture's header cannot be read, or empty
};

// The size of the picture in `input`, from its header; the input is spent.
Picture_Size Peek_Picture_Size(pictures::Byte_Input& input);

}  // namespace glyphora::cli
