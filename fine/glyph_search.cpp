// The search runs over four characters at a time in the compiler's vector
// types (SSE registers on x86-64, NEON on ARM), keeping in each lane the least
// cost seen with its place marked in it (Marked); the least of the four lanes
// is then the character a plain scan from the lightest would give.
#include "fine/glyph_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace glyphora::fine {

namespace {

constexpr size_t Lanes = 4;
using Floats = float __attribute__((vector_size(Lanes * sizeof(float))));
using Bits = int32_t __attribute__((vector_size(Lanes * sizeof(int32_t))));

// The ink given to the places that only fill the last four: so far from any
// wanted ink that such a place never wins, yet its square stays finite.
constexpr float Out_Of_Reach = 1e18f;

Floats Load(const float* at) {
  Floats value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

size_t Round_Up_To_Lanes(size_t count) { return (count + Lanes - 1) / Lanes * Lanes; }

// The loop keeps the least cost seen and where it was in one number: a
// character's place in the window is written into the lowest bits of its
// cost. Costs are positive, and positive floats order as their bits do, so
// the least marked cost is the least cost and, of equals, the first place;
// costs that differ only in those bits (one part in 2^17) count as equal.
constexpr int Place_Bits = 6;
// The window holds Candidates places (fewer characters are filled out to a
// multiple of four, still no more).
static_assert((1u << Place_Bits) >= Glyph_Search::Candidates && Glyph_Search::Candidates % Lanes == 0);
constexpr int32_t Place_Mask = (1 << Place_Bits) - 1;
// Added to every cost, so that rounding can never take an exact match's to
// zero or below.
constexpr float Cost_Floor = 1e-6f;

Floats Marked(Floats cost, Bits place) {
  Bits bits;
  std::memcpy(&bits, &cost, sizeof bits);
  bits = (bits & ~Place_Mask) | place;
  std::memcpy(&cost, &bits, sizeof cost);
  return cost;
}

size_t Place_Of(float marked) {
  int32_t bits;
  std::memcpy(&bits, &marked, sizeof bits);
  return static_cast<size_t>(bits & Place_Mask);
}

static_assert(Quarter_Count == 4, "the contrasts are those of a cell's 2 x 2 quarters");

// The quarters' three orthonormal contrasts (Haar's): the sum of their
// squares is the sum of the squares of the quarters about their mean, so that
// a distance between two cells' contrasts is one between their shapes.
// They are kept scaled by the square root of the structure's weight a
// quarter, so that the cost is a plain sum of squares.
std::array<float, Glyph_Search::Contrast_Count> Contrasts(const Quarter_Inks& q) {
  static const float scale = std::sqrt(Glyph_Search::Structure_Weight / Quarter_Count) / 2;
  return {(q[0] - q[1] + q[2] - q[3]) * scale,   // left against right
          (q[0] + q[1] - q[2] - q[3]) * scale,   // top against bottom
          (q[0] - q[1] - q[2] + q[3]) * scale};  // one diagonal against the other
}

}  // namespace

Glyph_Search::Glyph_Search(const Ink_Palette& palette) : count_(palette.Glyphs().size()) {
  const size_t padded = Round_Up_To_Lanes(count_);
  inks_.assign(padded, Out_Of_Reach);
  bases_.assign(padded, Out_Of_Reach * Out_Of_Reach);
  for (auto& contrast : contrasts_) contrast.assign(padded, 0.0f);
  for (size_t i = 0; i < count_; ++i) {
    const Glyph_Ink& glyph = palette.Glyphs()[i];
    inks_[i] = glyph.ink;
    const auto contrasts = Contrasts(glyph.quarters);
    float base = glyph.ink * glyph.ink + Grain_Weight * glyph.grain;
    for (size_t c = 0; c < Contrast_Count; ++c) {
      contrasts_[c][i] = contrasts[c];
      base += contrasts[c] * contrasts[c];
    }
    bases_[i] = base;
  }
  Make_Start_Table();
}

bool Glyph_Search::Starts_Window(size_t start, float ink) const {
  // Moving the window one right swaps inks_[start] for inks_[start + Candidates].
  return start >= count_ - Candidates || ink - inks_[start] <= inks_[start + Candidates] - ink;
}

// The window's start only grows with the ink (Starts_Window turns true at a
// later start for a darker ink), so a table of the starts at equal steps of
// ink leaves a few steps to walk.
void Glyph_Search::Make_Start_Table() {
  if (count_ <= Candidates) return;
  lightest_ = inks_[0];
  const float range = inks_[count_ - 1] - lightest_;
  if (!(range > 0)) {  // all of one ink: every window starts at the first
    starts_.assign(1, 0);
    return;
  }
  steps_per_ink_ = static_cast<float>(Start_Table_Steps) / range;
  starts_.resize(Start_Table_Steps);
  size_t start = 0;
  for (size_t step = 0; step < Start_Table_Steps; ++step) {
    // Each entry holds the start at the edge of the step below its own, so
    // that rounding in Nearest_Range can never find it above the true start.
    const float edge = lightest_ + static_cast<float>(step) / steps_per_ink_ - range / Start_Table_Steps;
    while (!Starts_Window(start, edge)) ++start;
    starts_[step] = start;
  }
}

std::pair<size_t, size_t> Glyph_Search::Nearest_Range(float ink) const {
  if (count_ <= Candidates) return {0, count_};
  const float place = (ink - lightest_) * steps_per_ink_;
  const float last = static_cast<float>(starts_.size() - 1);
  const size_t step = place >= 1 ? static_cast<size_t>(std::min(place, last)) : 0;
  size_t start = starts_[step];
  while (!Starts_Window(start, ink)) ++start;
  return {start, start + Candidates};
}

size_t Glyph_Search::Best(float ink, const Quarter_Inks& quarters) const {
  const auto [low, high] = Nearest_Range(ink);
  // With fewer characters than Candidates the window is the whole palette,
  // and its last four are filled out with places that never win.
  const size_t end = low + Round_Up_To_Lanes(high - low);
  // The cost opened out, (g - w)^2 = g^2 - 2gw + w^2 for the ink and each
  // contrast: the squares of the character's own measures (and its grain)
  // are its base, the wanted's squares are the same for every character,
  // which leaves four products a character and one sum.
  const auto wanted = Contrasts(quarters);
  const float wanted_squares = ink * ink + wanted[0] * wanted[0] + wanted[1] * wanted[1] + wanted[2] * wanted[2];
  const Floats lift = Floats{} + (wanted_squares + Cost_Floor);
  const Floats by_ink = Floats{} - 2 * ink;
  const Floats by_0 = Floats{} - 2 * wanted[0];
  const Floats by_1 = Floats{} - 2 * wanted[1];
  const Floats by_2 = Floats{} - 2 * wanted[2];
  // Everything the loop reads, in locals, so that it stays in registers.
  const float* bases = bases_.data();
  const float* inks = inks_.data();
  const float* contrast_0 = contrasts_[0].data();
  const float* contrast_1 = contrasts_[1].data();
  const float* contrast_2 = contrasts_[2].data();
  Floats least = {INFINITY, INFINITY, INFINITY, INFINITY};
  Bits place = {0, 1, 2, 3};
  for (size_t i = low; i < end; i += Lanes, place += static_cast<int32_t>(Lanes)) {
    const Floats cost = Load(bases + i) + Load(inks + i) * by_ink + Load(contrast_0 + i) * by_0 +
                        Load(contrast_1 + i) * by_1 + Load(contrast_2 + i) * by_2 + lift;
    const Floats marked = Marked(cost, place);
    least = marked < least ? marked : least;
  }
  float best = least[0];
  for (size_t lane = 1; lane < Lanes; ++lane) best = std::min(best, least[lane]);
  return low + Place_Of(best);
}

}  // namespace glyphora::fine
