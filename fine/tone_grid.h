// The picture sampled by area for fine text art: a grid of cells, each split
// into 2 x 2 quarters, every quarter holding the mean light of the part of the
// picture it covers, in linear light (the eye and the page add light, not
// sRGB numbers). The cells cover the whole picture, centred on it, each
// W0 / columns by H0 / rows source pixels: a source pixel that a cell edge
// cuts is shared by both sides in proportion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphora::fine {

// The light of an sRGB colour 0x00BBGGRR, 0 (black) to 1 (white), linear.
float Linear_Luminance(int32_t colour);
// Linear light to the sRGB scale 0..1, and back.
float To_Srgb(float linear);
float From_Srgb(float encoded);

class Tone_Grid {
 public:
  Tone_Grid(int source_width, int source_height, int columns, int rows);

  // Source row y (each once, in any order), `source_width` colours 0x00BBGGRR.
  void Add_Row(int y, const int32_t* colours);
  // The same row in the forms pictures store: bytes of blue, green and red,
  // a pixel every `step` bytes; or palette indexes, with `palette_light` the
  // Linear_Luminance of each of the palette's colours.
  void Add_Bgr_Row(int y, const uint8_t* bytes, size_t step);
  void Add_Indexed_Row(int y, const uint8_t* indexes, const float* palette_light);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Quarter q (0 top left, 1 top right, 2 bottom left, 3 bottom right) of cell
  // (x, y): its linear light.
  float Quarter(int x, int y, int q) const {
    return sub_[static_cast<size_t>(2 * y + q / 2) * sub_columns_ + static_cast<size_t>(2 * x + q % 2)];
  }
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
  static std::vector<Column_Span> Make_Column_Spans(int source_width, int sub_columns);
  static Row_Spread Make_Row_Spread(int source_height, int sub_rows);
  // Whether source row y adds to any sub-row.
  bool Takes_Row(int y) const;
  template <typename Light_At>
  void Sum_Over_Sub_Columns(const Light_At& light_at);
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
  std::vector<float> sub_;       // sub-rows x sub-columns
};

}  // namespace glyphora::fine
