// The engine's working picture: a decoded picture scaled to the character grid
// with the same source pixels that the Windows program's stretch copy takes,
// so that the command line, the web page and the window give the same text
// for the same picture.
#pragma once

#include <vector>

#include "conversion/conversion_run.h"
#include "conversion/grid_geometry.h"
#include "pictures/picture.h"
#include "pictures/row_source.h"

namespace glyphora::engine {

class Grid_Picture : public Working_Picture {
 public:
  // The grid's columns x rows, filled by a stretch of the source's first
  // W0 - 1 columns and H0 - 1 rows over columns + 1 by rows + 1 pixels (the
  // last source column and row never reach the grid, as in the window).
  Grid_Picture(const pictures::Picture& source, const Grid_Size& grid);
  // The same grid from a reader that is asked for only the source rows and
  // columns the grid takes; on failure `error` says why and the grid is empty.
  Grid_Picture(pictures::Row_Source& source, const Grid_Size& grid, std::string& error);

  float Width() const override { return Round_To_Float(columns_ + 2); }
  float Height() const override { return Round_To_Float(rows_ + 2); }
  int32_t Point(int x, int y) const override;
  void Read_Row(int y, std::span<int32_t> colours) const override;

 private:
  // Sets which held row each grid row shows, from the source row of each
  // (ascending); returns the source rows to hold, in order.
  std::vector<int> Plan_Rows(const std::vector<int>& source_y);
  const int32_t* Row(int y) const;

  int columns_;
  int rows_;
  // A picture enlarged to the grid repeats source rows: each one is held once,
  // and grid row y is held row `held_row_[y]`.
  std::vector<int> held_row_;
  std::vector<int32_t> pixels_;  // the held rows, `columns_` colours each
};

}  // namespace glyphora::engine
