// Grid size, size estimate and picture tooltip of the working picture.
#include "conversion/grid_geometry.h"

#include <cmath>

#include "paths/file_manage.h"
#include "platform/number_text.h"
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

Text Size_Label(float outer_width, float outer_height) {
  const double columns = static_cast<double>(outer_width) - 2.0;
  const double rows = static_cast<double>(outer_height) - 2.0;
  // Two bytes per character and two per CR LF, held in single precision.
  const float estimate = Round_To_Float(columns * rows * 2.0 + rows * 2.0);
  return Number_To_Pattern_0_0(estimate) + u"Bytes";
}

Text Picture_Tooltip(Text_View path, int source_width, int source_height) {
  return Path_Name(path) + u"(" + Number_To_Plain_Text(source_width) + u"×" +
         Number_To_Plain_Text(source_height) + u")";
}

}  // namespace glyphora
