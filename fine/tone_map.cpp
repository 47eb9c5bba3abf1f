// The tone map of fine text art: the picture's percentiles found by counting,
// its range stretched over the palette's on the sRGB scale, and the curve kept
// as a table.
#include "fine/tone_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fine/light.h"

namespace glyphora::fine {

namespace {

// The narrowest range of the picture's light (sRGB scale) that is stretched
// over the palette: a nearly flat picture keeps nearly its own tone.
constexpr float Narrowest_Range = 0.2f;
// The share of cells at each end of the picture's range that is let go to
// full paper or full ink: a few specks of highlight or shadow would otherwise
// flatten the contrast of everything else. Paper is the one tone that shows
// no grain, so a cell let go to it loses little. The cells at the ink end are
// where strokes and the deepest shadows lie, and the darkest characters are
// the grainiest: a larger share let go there would draw a thin stroke and a
// thick one, or a shadow and its core, alike. Only specks go there.
constexpr double Paper_Tail_Share = 0.03;
constexpr double Ink_Tail_Share = 0.005;
constexpr float Correction_Steps = 40.0f;

struct Range {
  float low;
  float high;
};

// Steps of light the cells are counted in to find a percentile.
constexpr size_t Light_Steps = 1024;

size_t Step_Of(float light) {
  return std::min(static_cast<size_t>(std::max(light, 0.0f) * static_cast<float>(Light_Steps)), Light_Steps - 1);
}

template <typename Visit>
void For_Each_Cell_Light(const Tone_Grid& grid, const Visit& visit) {
  for (int y = 0; y < grid.Rows(); ++y) {
    const Tone_Grid::Cell_Row row = grid.Row(y);
    for (int x = 0; x < grid.Columns(); ++x) visit(row.Cell(x));
  }
}

// The cells' lights at two shares of the way through them in order, found by
// counting rather than by sorting a copy of them all: the cells are counted
// in equal steps of light, which names the step that holds each wanted rank,
// and only that step's lights are then kept and put in order. Each page of
// memory a copy would take costs more than going through the grid again.
Range Percentiles(const Tone_Grid& grid, double low_share, double high_share) {
  const size_t cells = static_cast<size_t>(grid.Columns()) * static_cast<size_t>(grid.Rows());
  if (cells == 0) return {0.0f, 0.0f};
  std::array<uint32_t, Light_Steps> counts{};
  For_Each_Cell_Light(grid, [&counts](float light) { ++counts[Step_Of(light)]; });
  const auto light_at_share = [&](double share) {
    const auto rank = static_cast<size_t>(std::lround(share * static_cast<double>(cells - 1)));
    size_t step = 0;
    size_t below = 0;  // cells in the steps before `step`
    while (below + counts[step] <= rank) below += counts[step++];
    std::vector<float> lights;
    lights.reserve(counts[step]);
    For_Each_Cell_Light(grid, [&](float light) {
      if (Step_Of(light) == step) lights.push_back(light);
    });
    const auto nth = lights.begin() + static_cast<std::ptrdiff_t>(rank - below);
    std::nth_element(lights.begin(), nth, lights.end());
    return *nth;
  };
  return {light_at_share(low_share), light_at_share(high_share)};
}

}  // namespace

Tone_Map::Tone_Map(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings)
    : paper_darkest_(To_Srgb(1.0f - palette.Darkest())),
      shift_(static_cast<float>(settings.correction) / Correction_Steps),
      negative_(settings.negative) {
  // Percentiles of the light itself: the sRGB scale keeps their order. In a
  // negative the picture's light end is the one that takes the ink.
  const double dark_tail = negative_ ? Paper_Tail_Share : Ink_Tail_Share;
  const double light_tail = negative_ ? Ink_Tail_Share : Paper_Tail_Share;
  const Range range = Percentiles(grid, dark_tail, 1 - light_tail);
  low_ = To_Srgb(range.low);
  high_ = To_Srgb(range.high);
  // A narrow range is widened into the margins in proportion to their sizes,
  // so that a flat picture keeps its own level.
  if (high_ - low_ < Narrowest_Range) {
    const float margins = low_ + (1.0f - high_);
    low_ -= (Narrowest_Range - (high_ - low_)) * (margins > 0 ? low_ / margins : 0.5f);
    high_ = low_ + Narrowest_Range;
  }
  table_.resize(Tone_Steps + 1);
  for (size_t step = 0; step <= Tone_Steps; ++step) {
    table_[step] = Exact_Ink_For(static_cast<float>(step) / static_cast<float>(Tone_Steps));
  }
}

float Tone_Map::Exact_Ink_For(float light) const {
  const float level = std::clamp((To_Srgb(light) - low_) / (high_ - low_), 0.0f, 1.0f);
  // 0 paper, 1 the darkest the palette has; the correction lightens.
  const float darkness = std::clamp((negative_ ? level : 1.0f - level) - shift_, 0.0f, 1.0f);
  const float shown = 1.0f - darkness * (1.0f - paper_darkest_);  // sRGB scale of the page
  return 1.0f - From_Srgb(shown);
}

}  // namespace glyphora::fine
