// Finding the character for one cell of fine text art: among the
// `Candidates` characters nearest in ink to what the cell wants, the one whose
// miss in ink and in where its ink lies (its quarters' ink about its own)
// adds up least. This runs for every cell, so the palette is laid out for it:
// each measure in an array of its own, read four characters at a time, and
// where the ink lies as three contrasts of the quarters (left against right,
// top against bottom, one diagonal against the other), which hold all that
// the four quarters say once their mean is taken away.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "fine/ink_palette.h"

namespace glyphora::fine {

// The ink of each quarter of a cell; only how they differ counts, not
// their level.
using Quarter_Inks = std::array<float, Quarter_Count>;

class Glyph_Search {
 public:
  static constexpr size_t Contrast_Count = 3;
  // The characters weighed for one cell.
  static constexpr size_t Candidates = 64;
  // How much a mismatch of where the ink lies counts against a mismatch of
  // how much there is. The diffusion makes up for the amount over the
  // neighbours; the place of the ink within a cell it cannot make up.
  static constexpr float Structure_Weight = 1.0f;
  // How much a character's grain (Glyph_Ink::grain) counts against it: in
  // an area of even tone a reader looking closely sees the pattern of ink
  // and paper within each cell as a texture, so of characters of nearly the
  // same ink and shape the evener is taken. The texture is the same in
  // every cell and the picture has none, which is why it weighs more than a
  // miss in where the ink lies (the weights tried: docs/fine-mode.md).
  static constexpr float Grain_Weight = 3.0f;

  explicit Glyph_Search(const Ink_Palette& palette);

  // The `Candidates` characters nearest in ink, [low, high) in the palette's
  // order: of two equally near, the lighter. All of them when there are fewer.
  std::pair<size_t, size_t> Nearest_Range(float ink) const;

  // The index in the palette of the best character for a cell that wants
  // `ink`, with its quarters' ink as `quarters`: the least of
  //   (ink miss)^2 + Structure_Weight * (sum of the quarters' misses^2) / 4
  //     + Grain_Weight * grain,
  // each quarter taken about the mean of its four; the first of equals
  // (costs that differ by less than one part in 2^17 count as equal).
  size_t Best(float ink, const Quarter_Inks& quarters) const;

 private:
  // Steps of ink in the table of window starts.
  static constexpr size_t Start_Table_Steps = 1024;

  // Whether the window of `ink` starts at `start` or before it.
  bool Starts_Window(size_t start, float ink) const;
  void Make_Start_Table();

  size_t count_;  // characters; the arrays hold a few more, never chosen, to fill the last four
  std::vector<float> inks_;
  // ink^2 + the contrasts' squares + Grain_Weight * grain: what a
  // character's cost holds whatever the cell wants.
  std::vector<float> bases_;
  std::array<std::vector<float>, Contrast_Count> contrasts_;  // contrasts_[c][i]: character i's contrast c
  float lightest_ = 0;
  float steps_per_ink_ = 0;
  std::vector<size_t> starts_;  // the window's start at the ink of each step
};

}  // namespace glyphora::fine
