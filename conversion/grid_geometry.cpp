// The grid size of the working picture.
#include "conversion/grid_geometry.h"

#include <cmath>

#include "platform/single_precision.h"

namespace glyphora {

Grid_Size Grid_For(int source_width, int source_height, int line_width) {
  Grid_Size grid;
  grid.columns = line_width;
  if (source_width <= 0 || source_height <= 0 || line_width <= 0) return grid;
  // The ratio is kept in single precision: 448 / 640 is held as 0.699999988, so
  // 100 characters give 69 rows, not 70.
  const float ratio = Round_To_Float(static_cast<double>(source_height) / source_width);
  const double rows = std::floor(static_cast<double>(line_width) * static_cast<double>(ratio));
  if (rows > Max_Grid_Rows) {
    grid.rows = Max_Grid_Rows;
    grid.capped = true;
  } else {
    grid.rows = static_cast<int>(rows);
  }
  return grid;
}

}  // namespace glyphora
