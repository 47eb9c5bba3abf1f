// Scaling a picture into the character grid pixel by pixel with the stretch rule.
#include "cli/grid_picture.h"

#include <algorithm>

#include "conversion/stretch_rule.h"

namespace glyphora::cli {

Grid_Picture::Grid_Picture(const Picture& source, const Grid_Size& grid)
    : columns_(std::max(grid.columns, 0)), rows_(std::max(grid.rows, 0)) {
  pixels_.reserve(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  // A picture one pixel wide or high still shows its one column or row.
  const int source_columns = std::max(source.width - 1, 1);
  const int source_rows = std::max(source.height - 1, 1);
  std::vector<int> source_x(static_cast<size_t>(columns_));
  for (int x = 0; x < columns_; ++x) {
    source_x[static_cast<size_t>(x)] = Stretch_Source_Index(x, columns_ + 1, source_columns, Stretch_Axis::Horizontal);
  }
  for (int y = 0; y < rows_; ++y) {
    const int sy = Stretch_Source_Index(y, rows_ + 1, source_rows, Stretch_Axis::Vertical);
    for (int x = 0; x < columns_; ++x) pixels_.push_back(source.At(source_x[static_cast<size_t>(x)], sy));
  }
}

int32_t Grid_Picture::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)];
}

}  // namespace glyphora::cli
