// Scaling a picture into the character grid pixel by pixel with the stretch rule.
#include "engine/grid_picture.h"

#include <algorithm>

#include "conversion/stretch_rule.h"

namespace glyphora::engine {

using pictures::Picture;
using pictures::Row_Source;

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

// How many source pixels a grid cell covers along one side: the stretch
// spreads the source's first extent - 1 pixels over count + 1.
int Cell_Extent(int count, int source_extent) { return std::max(source_extent - 1, 1) / (count + 1); }

// Source indexes made those of a picture reduced by `factor`, whose extent is
// `reduced_extent`: the reduced pixel that holds each.
void Reduce_Indexes(std::vector<int>& indexes, int factor, int reduced_extent) {
  for (int& index : indexes) index = std::min(index / factor, reduced_extent - 1);
}

}  // namespace

std::vector<int> Grid_Picture::Plan_Rows(const std::vector<int>& source_y) {
  std::vector<int> held_rows;
  held_row_.resize(source_y.size());
  for (size_t y = 0; y < source_y.size(); ++y) {
    if (held_rows.empty() || source_y[y] != held_rows.back()) held_rows.push_back(source_y[y]);
    held_row_[y] = static_cast<int>(held_rows.size()) - 1;
  }
  return held_rows;
}

Grid_Picture::Grid_Picture(const Picture& source, const Grid_Size& grid)
    : columns_(std::max(grid.columns, 0)), rows_(std::max(grid.rows, 0)) {
  const std::vector<int> source_x = Source_Indexes(columns_, source.width, Stretch_Axis::Horizontal);
  const std::vector<int> source_y = Source_Indexes(rows_, source.height, Stretch_Axis::Vertical);
  const std::vector<int> held_rows = Plan_Rows(source_y);
  pixels_.reserve(held_rows.size() * static_cast<size_t>(columns_));
  for (const int sy : held_rows) {
    for (const int sx : source_x) pixels_.push_back(source.At(sx, sy));
  }
}

Grid_Picture::Grid_Picture(Row_Source& source, const Grid_Size& grid, std::string& error)
    : columns_(std::max(grid.columns, 0)), rows_(std::max(grid.rows, 0)) {
  std::vector<int> source_x = Source_Indexes(columns_, source.Width(), Stretch_Axis::Horizontal);
  std::vector<int> source_y = Source_Indexes(rows_, source.Height(), Stretch_Axis::Vertical);
  // Where each cell covers a block of a cheaply reduced picture, the cell
  // takes the block that holds its source pixel (the grid stays the one of
  // the whole picture).
  const int factor = source.Reduce_For_Cells(Cell_Extent(columns_, source.Width()), Cell_Extent(rows_, source.Height()));
  if (factor > 1) {
    Reduce_Indexes(source_x, factor, source.Width());
    Reduce_Indexes(source_y, factor, source.Height());
  }
  const std::vector<int> wanted = Plan_Rows(source_y);
  pixels_.resize(wanted.size() * static_cast<size_t>(columns_));
  // An interlaced picture hands its rows over out of order: each goes to its
  // place among the held rows.
  const auto take = [&](int y, const int32_t* colours) {
    const auto held = static_cast<size_t>(std::lower_bound(wanted.begin(), wanted.end(), y) - wanted.begin());
    std::copy(colours, colours + columns_, pixels_.begin() + static_cast<std::ptrdiff_t>(held * static_cast<size_t>(columns_)));
  };
  error = source.Read(wanted, source_x, take);
  if (!error.empty()) {
    columns_ = 0;
    rows_ = 0;
    held_row_.clear();
    pixels_.clear();
  }
}

const int32_t* Grid_Picture::Row(int y) const {
  return pixels_.data() + static_cast<size_t>(held_row_[static_cast<size_t>(y)]) * static_cast<size_t>(columns_);
}

int32_t Grid_Picture::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
  return Row(y)[x];
}

void Grid_Picture::Read_Row(int y, std::span<int32_t> colours) const {
  const size_t inside = y >= 0 && y < rows_ ? std::min(colours.size(), static_cast<size_t>(columns_)) : 0;
  if (inside > 0) std::copy(Row(y), Row(y) + inside, colours.begin());
  std::fill(colours.begin() + static_cast<std::ptrdiff_t>(inside), colours.end(), -1);
}

}  // namespace glyphora::engine
