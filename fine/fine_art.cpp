// The tone map (tone_map.h), then one pass over the cells, left to right on
// even rows and right to left on odd ones, with the error of each cell spread
// to the four cells after it in Floyd and Steinberg's proportions.
#include "fine/fine_art.h"

#include <algorithm>
#include <vector>

#include "fine/glyph_search.h"
#include "fine/tone_map.h"

namespace glyphora::fine {

bool Write_Fine_Rows(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings,
                     const Fine_Row_Sink& take) {
  const Tone_Map map(grid, palette, settings);
  const Glyph_Search search(palette);
  const auto glyphs = palette.Glyphs();
  const int columns = grid.Columns();
  // The error carried into this row and the next, with a cell of margin on
  // each side so that the edges need no tests.
  std::vector<float> this_row(static_cast<size_t>(columns) + 2), next_row(this_row.size());
  Text line(static_cast<size_t>(columns), u'\u3000');
  const float lightest = palette.Lightest();
  const float darkest = palette.Darkest();
  for (int y = 0; y < grid.Rows(); ++y) {
    const bool forward = y % 2 == 0;
    const int step = forward ? 1 : -1;
    std::fill(next_row.begin(), next_row.end(), 0.0f);
    const Tone_Grid::Cell_Row cells = grid.Row(y);
    for (int i = 0; i < columns; ++i) {
      const int x = forward ? i : columns - 1 - i;
      const auto at = static_cast<size_t>(x + 1);
      // The cell's ink follows its mean light (what a blurred view sees);
      // where the ink should lie follows its quarters' inks about their mean.
      const float cell_ink = map.Ink_For(cells.Cell(x));
      Quarter_Inks quarters;
      for (int q = 0; q < Quarter_Count; ++q) quarters[static_cast<size_t>(q)] = map.Ink_For(cells.Quarter(x, q));
      const float wanted = std::clamp(cell_ink + this_row[at], lightest, darkest);
      const Glyph_Ink& glyph = glyphs[search.Best(wanted, quarters)];
      line[static_cast<size_t>(x)] = glyph.code;
      const float error = wanted - glyph.ink;
      this_row[static_cast<size_t>(static_cast<int>(at) + step)] += error * 7 / 16;
      next_row[static_cast<size_t>(static_cast<int>(at) - step)] += error * 3 / 16;
      next_row[at] += error * 5 / 16;
      next_row[static_cast<size_t>(static_cast<int>(at) + step)] += error * 1 / 16;
    }
    std::swap(this_row, next_row);
    if (!take(line)) return false;
  }
  return true;
}

}  // namespace glyphora::fine
