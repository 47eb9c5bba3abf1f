// Area sampling: every source pixel's light is spread over the sub-cells it
// overlaps, in proportion to the overlap, first along its row, then the row's
// sums down onto the sub-rows it overlaps. Each sub-cell's weights add up to
// one, so it ends as the mean of its rectangle.
#include "fine/tone_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glyphora::fine {

namespace {

std::array<float, 256> Make_Linear_Table() {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = From_Srgb(static_cast<float>(i) / 255.0f);
  return table;
}

const std::array<float, 256>& Linear_Table() {
  static const std::array<float, 256> table = Make_Linear_Table();
  return table;
}

}  // namespace

float From_Srgb(float encoded) {
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float To_Srgb(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float Linear_Luminance(int32_t colour) {
  const auto& table = Linear_Table();
  const auto c = static_cast<uint32_t>(colour);
  return 0.2126f * table[c & 0xFF] + 0.7152f * table[(c >> 8) & 0xFF] + 0.0722f * table[(c >> 16) & 0xFF];
}

Tone_Grid::Axis Tone_Grid::Make_Axis(int source_extent, int sub_extent) {
  Axis axis;
  const double scale = static_cast<double>(sub_extent) / source_extent;  // sub-cells per source pixel
  axis.first.reserve(static_cast<size_t>(source_extent) + 1);
  for (int p = 0; p < source_extent; ++p) {
    axis.first.push_back(static_cast<uint32_t>(axis.cells.size()));
    const double start = p * scale;
    const double end = (p + 1) * scale;
    for (auto cell = static_cast<int>(std::floor(start)); cell < sub_extent && cell < end; ++cell) {
      const double overlap = std::min(end, cell + 1.0) - std::max(start, static_cast<double>(cell));
      if (overlap <= 1e-12) continue;
      axis.cells.push_back(static_cast<uint32_t>(cell));
      axis.weights.push_back(static_cast<float>(overlap));
    }
  }
  axis.first.push_back(static_cast<uint32_t>(axis.cells.size()));
  return axis;
}

Tone_Grid::Tone_Grid(int source_width, int source_height, int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      sub_columns_(static_cast<size_t>(2 * columns_)),
      x_axis_(Make_Axis(std::max(source_width, 1), 2 * columns_)),
      y_axis_(Make_Axis(std::max(source_height, 1), 2 * rows_)),
      row_sums_(sub_columns_),
      sub_(sub_columns_ * static_cast<size_t>(2 * rows_)) {}

void Tone_Grid::Add_Row(int y, const int32_t* colours) {
  const auto row = static_cast<size_t>(y);
  if (row + 1 >= y_axis_.first.size() || y_axis_.first[row] == y_axis_.first[row + 1]) return;
  const auto& table = Linear_Table();
  std::fill(row_sums_.begin(), row_sums_.end(), 0.0f);
  const size_t width = x_axis_.first.size() - 1;
  for (size_t x = 0; x < width; ++x) {
    const auto c = static_cast<uint32_t>(colours[x]);
    const float light = 0.2126f * table[c & 0xFF] + 0.7152f * table[(c >> 8) & 0xFF] + 0.0722f * table[(c >> 16) & 0xFF];
    for (uint32_t i = x_axis_.first[x]; i < x_axis_.first[x + 1]; ++i) row_sums_[x_axis_.cells[i]] += x_axis_.weights[i] * light;
  }
  for (uint32_t i = y_axis_.first[row]; i < y_axis_.first[row + 1]; ++i) {
    float* target = sub_.data() + static_cast<size_t>(y_axis_.cells[i]) * sub_columns_;
    const float weight = y_axis_.weights[i];
    for (size_t s = 0; s < sub_columns_; ++s) target[s] += weight * row_sums_[s];
  }
}

}  // namespace glyphora::fine
