// Tone mapping, then one pass over the cells, left to right on even rows and
// right to left on odd ones, with the error of each cell spread to the four
// cells after it in Floyd and Steinberg's proportions.
#include "fine/fine_art.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace glyphora::fine {

namespace {

// How much a mismatch of where the ink lies counts against a mismatch of how
// much there is. The diffusion makes up for the amount over the neighbours; the
// place of the ink within a cell it cannot make up.
constexpr float Structure_Weight = 1.0f;
// The characters weighed for one cell: the nearest in ink.
constexpr size_t Candidates = 128;
// The narrowest range of the picture's light (sRGB scale) that is stretched
// over the palette: a nearly flat picture keeps nearly its own tone.
constexpr float Narrowest_Range = 0.2f;
// The share of cells at each end of the picture's range that is let go to
// full paper or full ink: a few specks of highlight or shadow would otherwise
// flatten the contrast of everything else.
constexpr double Tail_Share = 0.03;
constexpr float Correction_Steps = 40.0f;

float Percentile(std::vector<float> values, double share) {
  if (values.empty()) return 0.0f;
  const auto k = static_cast<size_t>(std::lround(share * static_cast<double>(values.size() - 1)));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

struct Cell_Target {
  float ink;                                   // the ink of the cell's mean light
  std::array<float, Quarter_Count> deviation;  // each quarter's ink less the quarters' mean
};

// The palette laid out for the search: inks in one array, and each
// character's shape (its quarters' ink less its own) in another, so that the
// loop over the candidates reads memory in order.
class Search_Palette {
 public:
  explicit Search_Palette(const Ink_Palette& palette) : glyphs_(palette.Glyphs()) {
    inks_.reserve(glyphs_.size());
    shapes_.reserve(glyphs_.size());
    for (const Glyph_Ink& g : glyphs_) {
      inks_.push_back(g.ink);
      shapes_.push_back({g.quarters[0] - g.ink, g.quarters[1] - g.ink, g.quarters[2] - g.ink, g.quarters[3] - g.ink});
    }
  }

  // The `Candidates` characters nearest in ink, [low, high): of two equally
  // near, the lighter. The window starts at the first place from which moving
  // one further right would not bring a character nearer.
  std::pair<size_t, size_t> Nearest_Range(float ink) const {
    const size_t count = inks_.size();
    if (count <= Candidates) return {0, count};
    const auto bound = static_cast<size_t>(std::lower_bound(inks_.begin(), inks_.end(), ink) - inks_.begin());
    size_t low = bound > Candidates ? bound - Candidates : 0;
    size_t high = std::min(bound, count - Candidates);  // the window's start lies in [low, high]
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      // Moving the window from `middle` one right swaps inks_[middle] for
      // inks_[middle + Candidates]: worth it only if that one is nearer.
      if (ink - inks_[middle] <= inks_[middle + Candidates] - ink) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return {low, low + Candidates};
  }

  const Glyph_Ink& Best(float wanted, const Cell_Target& target) const {
    const auto [low, high] = Nearest_Range(wanted);
    size_t best = low;
    float best_cost = INFINITY;
    for (size_t i = low; i < high; ++i) {
      const float amount = inks_[i] - wanted;
      float shape = 0;
      for (size_t q = 0; q < Quarter_Count; ++q) {
        const float miss = shapes_[i][q] - target.deviation[q];
        shape += miss * miss;
      }
      const float cost = amount * amount + Structure_Weight * shape / Quarter_Count;
      if (cost < best_cost) {
        best_cost = cost;
        best = i;
      }
    }
    return glyphs_[best];
  }

 private:
  std::span<const Glyph_Ink> glyphs_;
  std::vector<float> inks_;
  std::vector<std::array<float, Quarter_Count>> shapes_;
};

}  // namespace

Tone_Map::Tone_Map(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings)
    : paper_darkest_(To_Srgb(1.0f - palette.Darkest())),
      shift_(static_cast<float>(settings.correction) / Correction_Steps),
      negative_(settings.negative) {
  // Percentiles of the light itself: the sRGB scale keeps their order.
  std::vector<float> lights;
  lights.reserve(static_cast<size_t>(grid.Columns()) * static_cast<size_t>(grid.Rows()));
  for (int y = 0; y < grid.Rows(); ++y) {
    for (int x = 0; x < grid.Columns(); ++x) lights.push_back(grid.Cell(x, y));
  }
  low_ = To_Srgb(Percentile(lights, Tail_Share));
  high_ = To_Srgb(Percentile(lights, 1 - Tail_Share));
  // A narrow range is widened into the margins in proportion to their sizes,
  // so that a flat picture keeps its own level.
  if (high_ - low_ < Narrowest_Range) {
    const float margins = low_ + (1.0f - high_);
    low_ -= (Narrowest_Range - (high_ - low_)) * (margins > 0 ? low_ / margins : 0.5f);
    high_ = low_ + Narrowest_Range;
  }
}

float Tone_Map::Ink_For(float light) const {
  const float level = std::clamp((To_Srgb(light) - low_) / (high_ - low_), 0.0f, 1.0f);
  // 0 paper, 1 the darkest the palette has; the correction lightens.
  const float darkness = std::clamp((negative_ ? level : 1.0f - level) - shift_, 0.0f, 1.0f);
  const float shown = 1.0f - darkness * (1.0f - paper_darkest_);  // sRGB scale of the page
  return 1.0f - From_Srgb(shown);
}

bool Write_Fine_Rows(const Tone_Grid& grid, const Ink_Palette& palette, const Fine_Settings& settings,
                     const Fine_Row_Sink& take) {
  const Tone_Map map(grid, palette, settings);
  const Search_Palette search(palette);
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
    for (int i = 0; i < columns; ++i) {
      const int x = forward ? i : columns - 1 - i;
      const auto at = static_cast<size_t>(x + 1);
      // The cell's ink follows its mean light (what a blurred view sees);
      // where the ink should lie follows its quarters' inks about their mean.
      Cell_Target target{map.Ink_For(grid.Cell(x, y)), {}};
      float quarters_mean = 0;
      for (int q = 0; q < Quarter_Count; ++q) {
        target.deviation[static_cast<size_t>(q)] = map.Ink_For(grid.Quarter(x, y, q));
        quarters_mean += target.deviation[static_cast<size_t>(q)] / Quarter_Count;
      }
      for (float& deviation : target.deviation) deviation -= quarters_mean;
      const float wanted = std::clamp(target.ink + this_row[at], lightest, darkest);
      const Glyph_Ink& glyph = search.Best(wanted, target);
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
