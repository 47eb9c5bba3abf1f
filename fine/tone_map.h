// The tone map of fine text art: the light of each cell of the picture to the
// ink its character should have, the picture's own range stretched over the
// palette's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fine/ink_palette.h"
#include "fine/tone_grid.h"

namespace glyphora::fine {

// The user's settings of tone (-c and -n), as the default mode takes them.
struct Fine_Settings {
  int16_t correction = 0;  // as the default mode: each step is 1/40 of the range, positive lighter
  bool negative = false;   // light and dark swapped
};

// The ink each cell should have before diffusion: 0 for white, the palette's
// darkest for the darkest part of the picture. The picture's own range (its
// cell light from the percentile that lets 3 % of the cells go to paper to
// the one that lets half a percent go to full ink, widened to at least a
// fifth of the scale) is stretched over the palette's, on the sRGB scale,
// where equal steps look equal.
class Tone_Map {
 public:
  Tone_Map(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings);
  // The ink for a light (linear, 0..1) of the picture: read from a table,
  // between whose steps the curve is nearly straight, as five lights a cell
  // would otherwise cost ten powers.
  float Ink_For(float light) const {
    const float place = std::clamp(light, 0.0f, 1.0f) * static_cast<float>(Tone_Steps);
    const auto step = std::min(static_cast<size_t>(place), Tone_Steps - 1);
    const float along = place - static_cast<float>(step);
    return table_[step] + along * (table_[step + 1] - table_[step]);
  }

 private:
  // The steps of light in the table: enough that the straight line between
  // two steps keeps close to the curve, even in the shadows, where it bends
  // most (how close: docs/fine-mode.md).
  static constexpr size_t Tone_Steps = 4096;

  float Exact_Ink_For(float light) const;

  std::vector<float> table_;  // Exact_Ink_For at equal steps of light, 0 to 1
  float low_;            // the picture's darkest, sRGB scale
  float high_;           // its lightest
  float paper_darkest_;  // the darkest the palette shows, sRGB scale
  float shift_;          // the correction as a share of the range
  bool negative_;
};

}  // namespace glyphora::fine
