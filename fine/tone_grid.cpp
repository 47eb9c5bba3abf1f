// Area sampling: each source row's pixels are turned into light, summed over
// each sub-column (the pixels wholly inside it, and the two that its edges cut
// in proportion to the part inside), and the row's sums are spread down onto
// the sub-rows the row overlaps, again in proportion. Each sub-cell's shares
// add up to one, so it ends as the mean of its rectangle.
//
// Positions are worked out in whole numbers: along a row of W pixels cut into
// S sub-columns, a pixel is S units wide and a sub-column W units, so every
// edge falls on a unit and every share is exact before its one division.
#include "fine/tone_grid.h"

#include <algorithm>

#include "fine/light.h"

namespace glyphora::fine {

std::vector<Tone_Grid::Column_Span> Tone_Grid::Make_Column_Spans(int source_width, int sub_columns) {
  const auto pixel = static_cast<uint64_t>(sub_columns);  // units per source pixel
  const auto sub = static_cast<uint64_t>(source_width);   // units per sub-column
  std::vector<Column_Span> spans;
  spans.reserve(static_cast<size_t>(sub_columns));
  for (uint64_t s = 0; s < pixel; ++s) {
    const uint64_t start = s * sub;
    const uint64_t end = start + sub;
    Column_Span span{};
    span.left = static_cast<uint32_t>(start / pixel);
    span.right = static_cast<uint32_t>((end - 1) / pixel);
    if (span.right == span.left) {
      span.left_share = 1.0f;
    } else {
      span.left_share = static_cast<float>(static_cast<double>((span.left + 1) * pixel - start) / static_cast<double>(sub));
      span.right_share = static_cast<float>(static_cast<double>(end - span.right * pixel) / static_cast<double>(sub));
    }
    spans.push_back(span);
  }
  return spans;
}

Tone_Grid::Row_Spread Tone_Grid::Make_Row_Spread(int source_height, int sub_rows) {
  const auto pixel = static_cast<uint64_t>(sub_rows);  // units per source row
  const auto sub = static_cast<uint64_t>(source_height);  // units per sub-row
  Row_Spread spread;
  spread.first.reserve(static_cast<size_t>(source_height) + 1);
  for (uint64_t y = 0; y < sub; ++y) {
    spread.first.push_back(static_cast<uint32_t>(spread.cells.size()));
    const uint64_t start = y * pixel;
    const uint64_t end = start + pixel;
    for (uint64_t cell = start / sub; cell * sub < end; ++cell) {
      const uint64_t overlap = std::min(end, (cell + 1) * sub) - std::max(start, cell * sub);
      spread.cells.push_back(static_cast<uint32_t>(cell));
      spread.shares.push_back(static_cast<float>(static_cast<double>(overlap) / static_cast<double>(sub)));
    }
  }
  spread.first.push_back(static_cast<uint32_t>(spread.cells.size()));
  return spread;
}

Tone_Grid::Row_Sources Tone_Grid::Make_Row_Sources(const Row_Spread& spread, size_t sub_rows) {
  std::vector<uint32_t> counts(sub_rows);
  for (const uint32_t cell : spread.cells) ++counts[cell];
  Row_Sources sources;
  sources.first.assign(sub_rows + 1, 0);
  for (size_t r = 0; r < sub_rows; ++r) sources.first[r + 1] = sources.first[r] + counts[r];
  sources.rows.resize(spread.cells.size());
  sources.shares.resize(spread.cells.size());
  std::vector<uint32_t> next(sources.first.begin(), sources.first.end() - 1);
  // Source rows in order, so each sub-row's sources come top first.
  for (size_t y = 0; y + 1 < spread.first.size(); ++y) {
    for (uint32_t i = spread.first[y]; i < spread.first[y + 1]; ++i) {
      const uint32_t at = next[spread.cells[i]]++;
      sources.rows[at] = static_cast<uint32_t>(y);
      sources.shares[at] = spread.shares[i];
    }
  }
  return sources;
}

Tone_Grid::Tone_Grid(int source_width, int source_height, int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      sub_columns_(static_cast<size_t>(2 * columns_)),
      source_width_(static_cast<size_t>(std::max(source_width, 1))),
      whole_pixel_share_(static_cast<float>(static_cast<double>(sub_columns_) / static_cast<double>(source_width_))),
      column_spans_(Make_Column_Spans(static_cast<int>(source_width_), 2 * columns_)),
      row_spread_(Make_Row_Spread(std::max(source_height, 1), 2 * rows_)),
      row_sums_(sub_columns_),
      rows_kept_(std::max(source_height, 1) < 2 * rows_) {
  const size_t sub_rows = static_cast<size_t>(2 * rows_);
  if (rows_kept_) {
    row_sources_ = Make_Row_Sources(row_spread_, sub_rows);
    sub_.resize(sub_columns_ * static_cast<size_t>(std::max(source_height, 1)));
    read_row_.resize(2 * sub_columns_);
  } else {
    sub_.resize(sub_columns_ * sub_rows);
  }
}

bool Tone_Grid::Takes_Row(int y) const {
  const auto row = static_cast<size_t>(y);
  return row + 1 < row_spread_.first.size() && row_spread_.first[row] != row_spread_.first[row + 1];
}

float* Tone_Grid::Sums_For(int y) {
  return rows_kept_ ? sub_.data() + static_cast<size_t>(y) * sub_columns_ : row_sums_.data();
}

float* Tone_Grid::Part_Sums_For(int y) {
  if (rows_kept_) return Sums_For(y);  // zero until the row's parts come
  std::fill(row_sums_.begin(), row_sums_.end(), 0.0f);
  return row_sums_.data();
}

float Tone_Grid::Sub_Cell(size_t sub_column, size_t sub_row) const {
  if (!rows_kept_) return sub_[sub_row * sub_columns_ + sub_column];
  float sum = 0.0f;
  for (uint32_t i = row_sources_.first[sub_row]; i < row_sources_.first[sub_row + 1]; ++i) {
    sum += row_sources_.shares[i] * sub_[static_cast<size_t>(row_sources_.rows[i]) * sub_columns_ + sub_column];
  }
  return sum;
}

// Sub-row `sub_row` made from the kept source rows it covers, into `out`.
void Tone_Grid::Spread_Up_Sub_Row(size_t sub_row, float* __restrict out) const {
  std::fill(out, out + sub_columns_, 0.0f);
  for (uint32_t i = row_sources_.first[sub_row]; i < row_sources_.first[sub_row + 1]; ++i) {
    const float* __restrict sums = sub_.data() + static_cast<size_t>(row_sources_.rows[i]) * sub_columns_;
    const float share = row_sources_.shares[i];
    for (size_t s = 0; s < sub_columns_; ++s) out[s] += share * sums[s];
  }
}

Tone_Grid::Cell_Row Tone_Grid::Row(int y) const {
  const auto top = static_cast<size_t>(2 * y);
  if (!rows_kept_) return {sub_.data() + top * sub_columns_, sub_.data() + (top + 1) * sub_columns_};
  Spread_Up_Sub_Row(top, read_row_.data());
  Spread_Up_Sub_Row(top + 1, read_row_.data() + sub_columns_);
  return {read_row_.data(), read_row_.data() + sub_columns_};
}

void Tone_Grid::Spread_Down(int y) {
  if (rows_kept_) return;  // spread when read
  const auto row = static_cast<size_t>(y);
  for (uint32_t i = row_spread_.first[row]; i < row_spread_.first[row + 1]; ++i) {
    float* __restrict target = sub_.data() + static_cast<size_t>(row_spread_.cells[i]) * sub_columns_;
    const float* __restrict sums = row_sums_.data();
    const float share = row_spread_.shares[i];
    for (size_t s = 0; s < sub_columns_; ++s) target[s] += share * sums[s];
  }
}

void Tone_Grid::Add_Row(int y, const int32_t* colours) {
  const Light_Tables& tables = Srgb_Light_Tables();
  Add_Light_Row(y, [&](uint32_t x) { return Light_Of(tables, static_cast<uint32_t>(colours[x])); });
}

void Tone_Grid::Add_Bgr_Row(int y, const uint8_t* bytes, size_t step) {
  const Light_Tables& tables = Srgb_Light_Tables();
  Add_Light_Row(y, [&](uint32_t x) {
    const uint8_t* pixel = bytes + x * step;
    return tables.red[pixel[2]] + tables.green[pixel[1]] + tables.blue[pixel[0]];
  });
}

void Tone_Grid::Add_Spaced_Row(int y, const int32_t* colours, size_t first, size_t spacing, size_t count) {
  const Light_Tables& tables = Srgb_Light_Tables();
  Add_Spaced_Light_Row(y, first, spacing, count,
                       [&](size_t k) { return Light_Of(tables, static_cast<uint32_t>(colours[k])); });
}

void Tone_Grid::Add_Indexed_Row(int y, const uint8_t* indexes, const float* palette_light) {
  Add_Light_Row(y, [&](uint32_t x) { return palette_light[indexes[x]]; });
}

}  // namespace glyphora::fine
