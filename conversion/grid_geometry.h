// The geometry of the working picture: how a source picture of W0 x H0 pixels
// becomes a character grid N characters wide.
#pragma once

#include <cstdint>

#include "platform/single_precision.h"
#include "platform/text.h"

namespace glyphora {

// Rows are capped so that every row counter of the run (16-bit) and the working
// picture box (whose outer height is rows + 2) stay in range.
inline constexpr int Max_Grid_Rows = 32765;

struct Grid_Size {
  int columns = 0;       // N, the characters per line
  int rows = 0;          // after the cap
  bool capped = false;   // true when the picture asked for more than Max_Grid_Rows
  float outer_width() const { return Round_To_Float(columns + 2); }
  float outer_height() const { return Round_To_Float(rows + 2); }
};

// The ratio H0 / W0 held in single precision, the rows floor(N * ratio) formed
// in double precision from it:
//   60 x 56 at 60 => 56 rows;  640 x 448 at 100 => 69 rows (the ratio is 0.699999988).
Grid_Size Grid_For(int source_width, int source_height, int line_width);

}  // namespace glyphora
