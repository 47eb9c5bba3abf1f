// The palette's order, search and file form.
#include "fine/ink_palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace glyphora::fine {
namespace {

Glyph_Ink Glyph(char16_t code, float ink) { return {code, ink, {ink, ink, ink, ink}}; }

TEST(Ink_Palette, SortsByInkThenCodeAndKeepsTheFirstOfADuplicate) {
  const auto palette =
      Ink_Palette::From_Glyphs({Glyph(u'B', 0.3f), Glyph(u'A', 0.1f), Glyph(u'C', 0.3f), Glyph(u'A', 0.9f)});
  ASSERT_TRUE(palette);
  const auto glyphs = palette->Glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0].code, u'A');
  EXPECT_FLOAT_EQ(glyphs[0].ink, 0.1f);
  EXPECT_EQ(glyphs[1].code, u'B');
  EXPECT_EQ(glyphs[2].code, u'C');
  EXPECT_FLOAT_EQ(palette->Lightest(), 0.1f);
  EXPECT_FLOAT_EQ(palette->Darkest(), 0.3f);
}

TEST(Ink_Palette, HasNoneWithoutCharacters) { EXPECT_FALSE(Ink_Palette::From_Glyphs({})); }

// A copy owns what it reads when its original did, so that it outlives the
// original; one over characters kept elsewhere reads them where they are.
TEST(Ink_Palette, CopiesAndMovesKeepTheirCharacters) {
  std::optional<Ink_Palette> owning = Ink_Palette::From_Glyphs({Glyph(u'A', 0.1f), Glyph(u'B', 0.2f)});
  ASSERT_TRUE(owning);
  const Ink_Palette copied = *owning;
  Ink_Palette assigned = *Ink_Palette::From_Glyphs({Glyph(u'Z', 0.5f)});
  assigned = *owning;
  const Ink_Palette moved = std::move(*owning);
  owning.reset();
  for (const Ink_Palette* palette : {&copied, static_cast<const Ink_Palette*>(&assigned), &moved}) {
    ASSERT_EQ(palette->Glyphs().size(), 2u);
    EXPECT_EQ(palette->Glyphs()[1].code, u'B');
    EXPECT_FLOAT_EQ(palette->Darkest(), 0.2f);
  }

  static const Glyph_Ink kept[] = {Glyph(u'C', 0.0f), Glyph(u'D', 0.3f)};
  const Ink_Palette in_place = Ink_Palette::Of_Sorted(kept);
  const Ink_Palette copy_in_place = in_place;
  EXPECT_EQ(in_place.Glyphs().data(), kept);
  EXPECT_EQ(copy_in_place.Glyphs().data(), kept);
  EXPECT_FLOAT_EQ(copy_in_place.Darkest(), 0.3f);
}

TEST(Ink_Palette, LowerBoundFindsTheFirstNotLighter) {
  const auto palette = Ink_Palette::From_Glyphs({Glyph(1, 0.0f), Glyph(2, 0.2f), Glyph(3, 0.4f)});
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->Lower_Bound(-1.0f), 0u);
  EXPECT_EQ(palette->Lower_Bound(0.2f), 1u);
  EXPECT_EQ(palette->Lower_Bound(0.3f), 2u);
  EXPECT_EQ(palette->Lower_Bound(0.5f), 3u);
}

TEST(Ink_Palette, ReadsBackWhatItWrites) {
  // Exactly: a cached palette must choose what the measured one chose, and
  // values that six decimals would round are where a lossy form shows.
  const auto palette = Ink_Palette::From_Glyphs({{u'\u3000', 0.0f, {0, 0, 0, 0}, 0.0f},
                                                 {u'\u9B31', 0.412345678f, {0.5f, 1.0f / 3, 0.125f, 0.775f}, 0.0471234f},
                                                 {u'\u30FB', 0.0000123f, {1e-9f, 0.0000004f, 0.99999994f, 0.1f}, 1e-7f},
                                                 Glyph(u'A', 1.0f)});
  ASSERT_TRUE(palette);
  const std::string text = palette->Serialize();
  const auto read = Ink_Palette::Parse(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Glyphs().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Glyph_Ink& a = palette->Glyphs()[i];
    const Glyph_Ink& b = read->Glyphs()[i];
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.ink, b.ink);
    for (size_t q = 0; q < 4; ++q) EXPECT_EQ(a.quarters[q], b.quarters[q]) << i << " " << q;
    EXPECT_EQ(a.grain, b.grain) << i;
  }
  EXPECT_EQ(read->Serialize(), text);
}

TEST(Ink_Palette, RefusesTextThatIsNotAPalette) {
  const std::string head = "glyphora ink palette 2\n";
  const std::string cases[] = {
      "",
      "glyphora ink palette 1\n3000 0 0 0 0 0\n",   // the form before the grain
      head,                                          // no characters
      head + "3000 0 0 0 0 0\n",                     // the grain missing
      head + "3000 0 0 0 0 0 0 0\n",                 // one number too many
      head + "3000 1.5 0 0 0 0 0\n",                 // more ink than the cell
      head + "3000 -0.1 0 0 0 0 0\n",                // less than none
      head + "3000 0 0 0 0 0 -1\n",                  // a grain below none
      head + "0000 0 0 0 0 0 0\n",                   // no character
      head + "12345 0 0 0 0 0 0\n",                  // beyond 16 bits
      head + "3000 0 0 0 0 0 x\n",
      head + "3000 0 0 0 0 0 0\n\n",                 // an empty line
  };
  ASSERT_TRUE(Ink_Palette::Parse(head + "3000 0 0 0 0 0 0\n"));  // the cases' one fault each
  for (const std::string& text : cases) EXPECT_FALSE(Ink_Palette::Parse(text)) << text;
}

}  // namespace
}  // namespace glyphora::fine
