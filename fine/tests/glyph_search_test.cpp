// The character search against a plain scan: the window holds the nearest
// characters in ink, and the vector loop picks the character a scalar scan of
// the stated cost picks, on palettes of every size round the window and the
// vector width.
#include "fine/glyph_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fine/builtin_palette.h"

namespace glyphora::fine {
namespace {

constexpr size_t Window = Glyph_Search::Candidates;

Ink_Palette Random_Palette(size_t count, std::mt19937& random) {
  std::uniform_real_distribution<float> coverage(0.0f, 0.45f);
  std::vector<Glyph_Ink> glyphs;
  for (size_t i = 0; i < count; ++i) {
    Glyph_Ink glyph;
    glyph.code = static_cast<char16_t>(0x4E00 + i);
    for (float& quarter : glyph.quarters) quarter = coverage(random);
    glyph.ink = (glyph.quarters[0] + glyph.quarters[1] + glyph.quarters[2] + glyph.quarters[3]) / 4;
    glyph.grain = coverage(random) / 4;
    glyphs.push_back(glyph);
  }
  return *Ink_Palette::From_Glyphs(glyphs);
}

Ink_Palette Builtin() {
  const auto glyphs = Builtin_Glyphs();
  return *Ink_Palette::From_Glyphs({glyphs.begin(), glyphs.end()});
}

// The cost as documented, in doubles: the ink's miss squared, the quarters'
// misses about each side's own mean, and the character's grain.
double Cost(const Glyph_Ink& glyph, float ink, const Quarter_Inks& quarters) {
  const double glyph_mean = (glyph.quarters[0] + glyph.quarters[1] + glyph.quarters[2] + glyph.quarters[3]) / 4.0;
  const double cell_mean = (quarters[0] + quarters[1] + quarters[2] + quarters[3]) / 4.0;
  double spread = 0;
  for (size_t q = 0; q < Quarter_Count; ++q) {
    const double miss = (glyph.quarters[q] - glyph_mean) - (quarters[q] - cell_mean);
    spread += miss * miss;
  }
  const double amount = static_cast<double>(glyph.ink) - ink;
  return amount * amount + Glyph_Search::Structure_Weight * spread / Quarter_Count +
         Glyph_Search::Grain_Weight * static_cast<double>(glyph.grain);
}

TEST(Glyph_Search, TheWindowHoldsTheCharactersNearestInInk) {
  std::mt19937 random(7);
  for (const size_t count : {size_t{1}, size_t{5}, Window - 1, Window, Window + 1, size_t{300}, size_t{2000}}) {
    const Ink_Palette palette = Random_Palette(count, random);
    const auto glyphs = palette.Glyphs();
    const Glyph_Search search(palette);
    std::uniform_real_distribution<float> wanted(-0.05f, 0.5f);  // beyond both ends too
    for (int trial = 0; trial < 200; ++trial) {
      const float ink = wanted(random);
      const auto [low, high] = search.Nearest_Range(ink);
      ASSERT_EQ(high - low, std::min(count, Window)) << count;
      // No character outside the window is nearer than one inside it.
      float farthest_inside = 0;
      for (size_t i = low; i < high; ++i) farthest_inside = std::max(farthest_inside, std::fabs(glyphs[i].ink - ink));
      for (size_t i = 0; i < count; ++i) {
        if (i >= low && i < high) continue;
        EXPECT_GE(std::fabs(glyphs[i].ink - ink), farthest_inside) << "count " << count << " ink " << ink;
      }
    }
  }
}

TEST(Glyph_Search, APaletteOfOneInkNeedsNoTableOfStarts) {
  std::vector<Glyph_Ink> glyphs;
  for (size_t i = 0; i < Window + 10; ++i) glyphs.push_back({static_cast<char16_t>(0x4E00 + i), 0.2f, {0.2f, 0.2f, 0.2f, 0.2f}});
  const Glyph_Search search(*Ink_Palette::From_Glyphs(glyphs));
  // Up to the palette's ink the first window; beyond it, as beyond the
  // darkest of any palette, the last.
  EXPECT_EQ(search.Nearest_Range(0.0f), (std::pair<size_t, size_t>{0, Window}));
  EXPECT_EQ(search.Nearest_Range(0.2f), (std::pair<size_t, size_t>{0, Window}));
  EXPECT_EQ(search.Nearest_Range(0.9f), (std::pair<size_t, size_t>{10, Window + 10}));
}

TEST(Glyph_Search, PicksWhatAPlainScanOfTheCostPicks) {
  std::mt19937 random(11);
  std::vector<Ink_Palette> palettes;
  for (const size_t count : {size_t{1}, size_t{3}, size_t{4}, Window + 3, size_t{1000}}) {
    palettes.push_back(Random_Palette(count, random));
  }
  palettes.push_back(Builtin());
  std::uniform_real_distribution<float> coverage(0.0f, 0.45f);
  for (const Ink_Palette& palette : palettes) {
    const auto glyphs = palette.Glyphs();
    const Glyph_Search search(palette);
    for (int trial = 0; trial < 500; ++trial) {
      const float ink = coverage(random);
      const Quarter_Inks quarters{coverage(random), coverage(random), coverage(random), coverage(random)};
      const auto [low, high] = search.Nearest_Range(ink);
      const size_t chosen = search.Best(ink, quarters);
      ASSERT_GE(chosen, low);
      ASSERT_LT(chosen, high);
      double least = INFINITY;
      for (size_t i = low; i < high; ++i) least = std::min(least, Cost(glyphs[i], ink, quarters));
      // Float against double: the choice may differ only between near-equals.
      EXPECT_LE(Cost(glyphs[chosen], ink, quarters), least + 1e-6) << "palette of " << glyphs.size();
    }
  }
}

TEST(Glyph_Search, OfEqualCharactersTheFirstIsTaken) {
  // Eight identical characters: every lane of the loop sees an equal cost,
  // and the earliest must still win.
  std::vector<Glyph_Ink> glyphs;
  for (size_t i = 0; i < 8; ++i) glyphs.push_back({static_cast<char16_t>(0x4E00 + i), 0.1f, {0.0f, 0.2f, 0.1f, 0.1f}});
  const Ink_Palette palette = *Ink_Palette::From_Glyphs(glyphs);
  const Glyph_Search search(palette);
  EXPECT_EQ(search.Best(0.1f, {0.0f, 0.2f, 0.1f, 0.1f}), 0u);
  EXPECT_EQ(search.Best(0.3f, {0.3f, 0.3f, 0.3f, 0.3f}), 0u);
}

TEST(Glyph_Search, OfCharactersAlikeInInkAndShapeTheEvenerIsTaken) {
  std::vector<Glyph_Ink> glyphs;
  for (size_t i = 0; i < 6; ++i) {
    glyphs.push_back({static_cast<char16_t>(0x4E00 + i), 0.2f, {0.2f, 0.2f, 0.2f, 0.2f}, 0.05f - 0.008f * static_cast<float>(i % 3)});
  }
  const Ink_Palette palette = *Ink_Palette::From_Glyphs(glyphs);
  const Glyph_Search search(palette);
  EXPECT_EQ(palette.Glyphs()[search.Best(0.2f, {0.2f, 0.2f, 0.2f, 0.2f})].code, 0x4E02);
}

TEST(Glyph_Search, InkGoesWhereTheQuartersAreDark) {
  // Four characters of one ink, each dark in another quarter.
  std::vector<Glyph_Ink> glyphs;
  for (size_t dark = 0; dark < Quarter_Count; ++dark) {
    Glyph_Ink glyph{static_cast<char16_t>(0x4E00 + dark), 0.1f, {0.0f, 0.0f, 0.0f, 0.0f}};
    glyph.quarters[dark] = 0.4f;
    glyphs.push_back(glyph);
  }
  const Ink_Palette palette = *Ink_Palette::From_Glyphs(glyphs);
  const Glyph_Search search(palette);
  for (size_t dark = 0; dark < Quarter_Count; ++dark) {
    Quarter_Inks quarters{0.05f, 0.05f, 0.05f, 0.05f};
    quarters[dark] = 0.25f;
    EXPECT_EQ(palette.Glyphs()[search.Best(0.1f, quarters)].code, 0x4E00 + dark) << dark;
  }
}

}  // namespace
}  // namespace glyphora::fine
