// Scaling a picture into the character grid pixel by pixel with the stretch rule.
#include "cli/grid_picture.h"

#include <algorithm>

#include "conversion/stretch_rule.h"

namespace glyphora::cli {

namespace {

// The source index of each of `count` grid columns or rows, ascending. A
// picture one pixel wide or high still shows its one column or row.
std::vector<int> Source_Indexes(int count, int source_extent, Stretch_Axis axis) {
  std::vector<int> indexes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    indexes[static_cast<size_t>(i)] = Stretch_Source_Index(i, count + 1, std::max(source_extent - 1, 1), axis);
  }
  return indexes;
}

}  // namespace

Grid_Picture::Grid_Picture(const Picture& source, const Grid_Size& grid)
    : columns_(std::max(grid.columns, 0)), rows_(std::max(grid.rows, 0)) {
  pixels_.reserve(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  const std::vector<int> source_x = Source_Indexes(columns_, source.width, Stretch_Axis::Horizontal);
  const std::vector<int> source_y = Source_Indexes(rows_, source.height, Stretch_Axis::Vertical);
  for (const int sy : source_y) {
    for (const int sx : source_x) pixels_.push_back(source.At(sx, sy));
  }
}

Grid_Picture::Grid_Picture(Row_Source& source, const Grid_Size& grid, std::string& error)
    : columns_(std::max(grid.columns, 0)), rows_(std::max(grid.rows, 0)) {
  pixels_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
  const std::vector<int> source_x = Source_Indexes(columns_, source.Width(), Stretch_Axis::Horizontal);
  const std::vector<int> source_y = Source_Indexes(rows_, source.Height(), Stretch_Axis::Vertical);
  std::vector<int> wanted(source_y);
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // A source row fills the run of grid rows that take it.
  const auto take = [&](int y, const int32_t* colours) {
    const auto run = std::equal_range(source_y.begin(), source_y.end(), y);
    for (auto row = run.first; row != run.second; ++row) {
      const auto at = static_cast<size_t>(row - source_y.begin()) * static_cast<size_t>(columns_);
      std::copy(colours, colours + columns_, pixels_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  };
  error = source.Read(wanted, source_x, take);
  if (!error.empty()) {
    columns_ = 0;
    rows_ = 0;
    pixels_.clear();
  }
}

int32_t Grid_Picture::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)];
}

}  // namespace glyphora::cli
