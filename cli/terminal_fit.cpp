#include "cli/terminal_fit.h"

#include <algorithm>

#include "conversion/grid_geometry.h"
#include "pictures/row_source.h"

namespace glyphora::cli {

int Width_For_Rows(int picture_width, int picture_height, int max_rows, bool header, int max_width) {
  const int art_rows = max_rows - (header ? 1 : 0);
  const int widest = std::clamp(max_width, Line_Width_Min, Line_Width_Max);
  // The rows never fall as the width grows, so the first that fits, counted
  // down from the widest, is the answer.
  for (int width = widest; width > Line_Width_Min; --width) {
    if (Grid_For(picture_width, picture_height, width).rows <= art_rows) return width;
  }
  return Line_Width_Min;
}

int Width_Cap(const Cli_Options& options) { return options.width_given ? options.width : Line_Width_Max; }

int Rows_For_Terminal(int terminal_rows, std::optional<int> height) {
  const int rows = std::max(terminal_rows - 1, Height_Min);
  return height ? std::min(rows, *height) : rows;
}

Picture_Size Peek_Picture_Size(pictures::Byte_Input& input) {
  const pictures::Open_Result opened = pictures::Open_Picture(input);
  if (!opened.source) return {0, 0, opened.error};
  return {opened.source->Width(), opened.source->Height(), {}};
}

}  // namespace glyphora::cli
