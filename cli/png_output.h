// The art drawn into a PNG picture (-f png): each character in a square cell
// of the font the art is read in, the header line above the rows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/font_name.h"
#include "conversion/grid_geometry.h"
#include "engine/art_sink.h"
#include "formats/byte_output.h"

namespace glyphora::cli {

// Pixels a side of the square each full-width character is drawn in (--cell).
inline constexpr int Cell_Pixels_Min = 8;
inline constexpr int Cell_Pixels_Max = 64;
inline constexpr int Cell_Pixels_Default = 16;

struct Png_Art_Options {
  // --font: a file (FILE:N) or a fontconfig name; absent: the Japanese gothic
  // fontconfig matches for ":lang=ja".
  std::optional<std::string> font;
  int cell_pixels = Cell_Pixels_Default;
  bool header = true;  // --no-header leaves the header line out
};

struct Png_Sink_Result {
  std::unique_ptr<engine::Art_Sink> sink;  // null when there is no font to draw in
  std::string error;                       // then the whole message, naming the font
};

// A sink that draws the art of a `grid` (rows in colour when they come with
// colours, black on white otherwise) and writes the PNG into `out`.
Png_Sink_Result Make_Png_Sink(const Png_Art_Options& options, const Grid_Size& grid, formats::Byte_Output out);
// The same with fontconfig's fc-match run by `run`, which a test replaces.
Png_Sink_Result Make_Png_Sink(const Png_Art_Options& options, const Grid_Size& grid, formats::Byte_Output out,
                              const Child_Runner& run);

}  // namespace glyphora::cli
