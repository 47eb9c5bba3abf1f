// The picture sampled by area for fine text art: a grid of cells, each split
// into 2 x 2 quarters, every quarter holding the mean light of the part of the
// picture it covers, in linear light (the eye and the page add light, not
// sRGB numbers). The cells cover the whole picture, centred on it, each
// W0 / columns by H0 / rows source pixels: a source pixel that a cell edge
// cuts is shared by both sides in proportion.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphora::fine {

class Tone_Grid {
 public:
  Tone_Grid(int source_width, int source_height, int columns, int rows);

  // Source row y (each once, in any order), `source_width` colours 0x00BBGGRR.
  void Add_Row(int y, const int32_t* colours);
  // The same row in the forms pictures store: bytes of blue, green and red,
  // a pixel every `step` bytes; or palette indexes, with `palette_light` the
  // Linear_Luminance (light.h) of each of the palette's colours.
  void Add_Bgr_Row(int y, const uint8_t* bytes, size_t step);
  void Add_Indexed_Row(int y, const uint8_t* indexes, const float* palette_light);
  // Source row y with `light_at(x)` giving pixel x's light: any measure of it
  // that adds linearly, such as one channel's linear light for a cell's colour.
  template <typename Light_At>
  void Add_Light_Row(int y, const Light_At& light_at) {
    if (!Takes_Row(y)) return;
    Sum_Over_Sub_Columns(y, light_at);
    Spread_Down(y);
  }
  // Part of source row y, as a pass of an interlaced picture holds it: `count`
  // pixels at columns first, first + spacing, ..., `light_at(k)` giving the
  // k-th one's light. The parts of a row may come in any order, each pixel in
  // one of them; their sums are those of the whole row, added in another
  // order (so the last bits of a float may differ).
  template <typename Light_At>
  void Add_Spaced_Light_Row(int y, size_t first, size_t spacing, size_t count, const Light_At& light_at) {
    if (!Takes_Row(y)) return;
    float* sums = Part_Sums_For(y);
    Sum_Spaced_Pixels(sums, first, spacing, count, light_at);
    Spread_Down(y);
  }
  void Add_Spaced_Row(int y, const int32_t* colours, size_t first, size_t spacing, size_t count);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // The quarters of one row of cells: its top and its bottom sub-row, each
  // 2 x Columns() lights, left to right.
  struct Cell_Row {
    const float* top;
    const float* bottom;
    float Quarter(int x, int q) const { return (q < 2 ? top : bottom)[2 * x + q % 2]; }
    float Cell(int x) const { return (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4; }
  };
  // Cell row y, once every source row is in; valid until the next call.
  Cell_Row Row(int y) const;

  // Quarter q (0 top left, 1 top right, 2 bottom left, 3 bottom right) of cell
  // (x, y): its linear light. One at a time; Row reads a row faster.
  float Quarter(int x, int y, int q) const { return Sub_Cell(2 * x + q % 2, 2 * y + q / 2); }
  float Cell(int x, int y) const {
    return (Quarter(x, y, 0) + Quarter(x, y, 1) + Quarter(x, y, 2) + Quarter(x, y, 3)) / 4;
  }

 private:
  // The source pixels one sub-column covers: `left` cut by its left edge (or
  // holding the whole sub-column), the whole pixels after it up to `right`,
  // and `right` cut by its right edge; each share is of the sub-column's width.
  struct Column_Span {
    uint32_t left;
    uint32_t right;  // == left when one pixel holds the whole sub-column
    float left_share;
    float right_share;  // 0 when right == left
  };
  // Which sub-rows one source row covers, and how much of each: `first[y]`
  // to `first[y + 1]` index `cells` and `shares`.
  struct Row_Spread {
    std::vector<uint32_t> first;
    std::vector<uint32_t> cells;
    std::vector<float> shares;
  };
  // The source rows one sub-row covers, and how much of each: `first[r]` to
  // `first[r + 1]` index `rows` and `shares` (Row_Spread turned round).
  struct Row_Sources {
    std::vector<uint32_t> first;
    std::vector<uint32_t> rows;
    std::vector<float> shares;
  };
  static std::vector<Column_Span> Make_Column_Spans(int source_width, int sub_columns);
  static Row_Spread Make_Row_Spread(int source_height, int sub_rows);
  static Row_Sources Make_Row_Sources(const Row_Spread& spread, size_t sub_rows);
  // Whether source row y adds to any sub-row.
  bool Takes_Row(int y) const;
  // Where source row y's sums over the sub-columns go; for a part of the row,
  // cleared first unless they are the row's own kept sums.
  float* Sums_For(int y);
  float* Part_Sums_For(int y);
  float Sub_Cell(size_t sub_column, size_t sub_row) const;
  void Spread_Up_Sub_Row(size_t sub_row, float* out) const;
  template <typename Light_At>
  void Sum_Over_Sub_Columns(int y, const Light_At& light_at);
  template <typename Light_At>
  void Sum_Spaced_Pixels(float* sums, size_t first, size_t spacing, size_t count, const Light_At& light_at) const;
  // The row's sums onto the sub-rows that source row y covers.
  void Spread_Down(int y);

  int columns_;
  int rows_;
  size_t sub_columns_;
  size_t source_width_;
  float whole_pixel_share_;  // of a sub-column: sub-columns per source pixel
  std::vector<Column_Span> column_spans_;
  Row_Spread row_spread_;
  std::vector<float> row_sums_;  // one source row summed over the sub-columns
  // When the picture has fewer rows than the grid has sub-rows (a small
  // picture enlarged), each source row's sums are kept as they are and
  // spread over the sub-rows only when a row of cells is read: far less
  // memory than the sub-rows, and fresh memory costs more than the spreading.
  bool rows_kept_;
  Row_Sources row_sources_;  // when rows_kept_
  // rows_kept_ ? source rows x sub-columns : sub-rows x sub-columns
  std::vector<float> sub_;
  mutable std::vector<float> read_row_;  // when rows_kept_: the two sub-rows Row gave last
};

// The row's light summed over each sub-column, `light_at(x)` giving pixel x's;
// a template so that the light is worked out where it is summed, not stored
// and read back.
template <typename Light_At>
inline void Tone_Grid::Sum_Over_Sub_Columns(int y, const Light_At& light_at) {
  float* __restrict sums = Sums_For(y);
  for (size_t s = 0; s < sub_columns_; ++s) {
    const Column_Span& span = column_spans_[s];
    // Two sums taken in turn: an addition waits for the one before it, and
    // with two chains neighbouring pixels are added at the same time.
    float whole_even = 0.0f, whole_odd = 0.0f;
    uint32_t x = span.left + 1;
    for (; x + 1 < span.right; x += 2) {
      whole_even += light_at(x);
      whole_odd += light_at(x + 1);
    }
    if (x < span.right) whole_even += light_at(x);
    sums[s] = span.left_share * light_at(span.left) + whole_pixel_share_ * (whole_even + whole_odd) +
              span.right_share * light_at(span.right);
  }
}

// Each pixel's light added to the sub-columns it overlaps, in proportion, in
// the same whole units as the column spans: a pixel is `sub_columns_` units
// wide and a sub-column `source_width_`.
template <typename Light_At>
inline void Tone_Grid::Sum_Spaced_Pixels(float* __restrict sums, size_t first, size_t spacing, size_t count,
                                         const Light_At& light_at) const {
  const uint64_t pixel = sub_columns_;
  const uint64_t sub = source_width_;
  size_t s = 0;  // the first sub-column the pixel in hand overlaps
  for (size_t k = 0; k < count; ++k) {
    const uint64_t start = (first + k * spacing) * pixel;
    const uint64_t end = start + pixel;
    while ((s + 1) * sub <= start) ++s;
    const float light = light_at(k);
    for (size_t t = s; t < sub_columns_ && t * sub < end; ++t) {
      const uint64_t overlap = std::min(end, (t + 1) * sub) - std::max(start, t * sub);
      const float share = overlap == pixel ? whole_pixel_share_
                                           : static_cast<float>(static_cast<double>(overlap) / static_cast<double>(sub));
      sums[t] += share * light;
    }
  }
}

}  // namespace glyphora::fine
