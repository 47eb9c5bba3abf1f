// The art drawn as a PNG with glyphs of plain shapes, so that every pixel is
// known: the picture's size from the grid, the cell and the header line, the
// ink laid in each cell in its colour over white, and what happens when the
// rows do not match the grid or the output refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "pictures/picture_decode.h"
#include "png_art/art_picture.h"

namespace glyphora::png_art {
namespace {

using engine::Rgb;

constexpr int Cell = 8;
constexpr int Baseline_Pixels = 6;

// Glyphs of plain shapes, one cell an em:
//   '#' ink over the whole cell        '+' the whole cell at half cover
//   'a' half-width, ink over its half  '　' nothing, a whole cell's advance
//   '>' ink from two pixels left of its cell to two pixels past it
//   'v' the cell's width from half way down to half a cell below the cell
//   any other character: missing, half a cell's advance
class Shape_Glyphs : public Glyph_Source {
 public:
  Shape_Glyphs() {
    shapes_[u'#'] = Block(0, Cell, 255);
    shapes_[u'+'] = Block(0, Cell, 128);
    shapes_[u'a'] = Block(0, Cell / 2, 255);
    shapes_[u'a'].advance = Cell / 2;
    shapes_[u'\u3000'] = Glyph_Image{0, 0, 0, 0, {}, Cell};
    shapes_[u'>'] = Block(-2, Cell + 4, 255);
    shapes_[u'v'] = Block(0, Cell, 255);
    shapes_[u'v'].top = Baseline_Pixels - Cell / 2;
    missing_.advance = Cell / 2;
  }
  const Glyph_Image& Glyph(char16_t c) override {
    const auto found = shapes_.find(c);
    return found == shapes_.end() ? missing_ : found->second;
  }
  int Baseline() const override { return Baseline_Pixels; }

 private:
  // Ink from `left` for `width` pixels, the cell's whole height.
  static Glyph_Image Block(int left, int width, uint8_t cover) {
    return {left, Baseline_Pixels, width, Cell, std::vector<uint8_t>(static_cast<size_t>(width * Cell), cover), Cell};
  }
  std::map<char16_t, Glyph_Image> shapes_;
  Glyph_Image missing_;
};

struct Drawn {
  std::string bytes;
  bool finished = false;
  pictures::Picture picture;
  uint8_t colour_type = 255;  // from the header: 0 grey, 2 RGB
};

// The art of `rows` (with `colours` for each, when given) drawn and read back.
Drawn Draw(const Art_Layout& layout, Text_View header, const std::vector<Text>& rows,
           const std::vector<std::vector<Rgb>>& colours = {}) {
  Drawn drawn;
  Art_Picture_Sink sink(std::make_unique<Shape_Glyphs>(), layout, [&](std::string_view bytes) {
    drawn.bytes += bytes;
    return true;
  });
  EXPECT_TRUE(sink.Header(header));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(sink.Row(rows[i], i < colours.size() ? std::span<const Rgb>(colours[i]) : std::span<const Rgb>()));
  }
  drawn.finished = sink.Finish();
  const pictures::Decode_Result read =
      pictures::Decode_Png({reinterpret_cast<const uint8_t*>(drawn.bytes.data()), drawn.bytes.size()});
  EXPECT_TRUE(read.Ok()) << read.error;
  drawn.picture = read.picture;
  if (drawn.bytes.size() > 25) drawn.colour_type = static_cast<uint8_t>(drawn.bytes[25]);
  return drawn;
}

constexpr int32_t White = pictures::Rgb(255, 255, 255);
constexpr int32_t Black = pictures::Rgb(0, 0, 0);

// Every pixel of the cell at `column`, `row` of cells is `colour`.
void Expect_Cell(const pictures::Picture& picture, int column, int row, int32_t colour) {
  for (int y = row * Cell; y < (row + 1) * Cell; ++y) {
    for (int x = column * Cell; x < (column + 1) * Cell; ++x) {
      ASSERT_EQ(picture.At(x, y), colour) << "cell " << column << "," << row << " pixel " << x << "," << y;
    }
  }
}

TEST(Art_Picture, SizeFromTheGridTheCellAndTheHeader) {
  const struct {
    const char* name;
    Art_Layout layout;
    Text header;
    uint64_t width, height;
  } cases[] = {
      {"header narrower than the art", {4, 3, Cell, true}, u"aa", 4 * Cell, 4 * Cell},
      {"no header: a row of cells less", {4, 3, Cell, false}, u"aa", 4 * Cell, 3 * Cell},
      {"header wider than the art", {2, 1, Cell, true}, u"aaaaaaa", 7 * Cell / 2, 2 * Cell},
      {"header of full-width glyphs", {1, 1, Cell, true}, u"##", 2 * Cell, 2 * Cell},
      {"a header left out is not measured", {2, 1, Cell, false}, u"aaaaaaaaaa", 2 * Cell, Cell},
      {"ink past the header's last advance", {1, 1, Cell, true}, u"a>", Cell / 2 + Cell + 2, 2 * Cell},
      {"missing glyphs still advance", {1, 1, Cell, true}, u"xxxxxx", 3 * Cell, 2 * Cell},
      {"large cells", {160, 2, 64, true}, u"a", 160 * 64, 3 * 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Text> rows(static_cast<size_t>(c.layout.rows), Text(static_cast<size_t>(c.layout.columns), u'#'));
    const Drawn drawn = Draw(c.layout, c.header, rows);
    EXPECT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.picture.width, static_cast<int>(c.width));
    EXPECT_EQ(drawn.picture.height, static_cast<int>(c.height));
  }
}

TEST(Art_Picture, SizeOfEmptyArtIsOneCell) {
  EXPECT_EQ(Picture_Size_Of({0, 0, Cell, false}, 0).width, uint64_t{Cell});
  EXPECT_EQ(Picture_Size_Of({0, 0, Cell, false}, 0).height, uint64_t{Cell});
  EXPECT_EQ(Picture_Size_Of({0, 0, Cell, true}, 0).height, uint64_t{Cell});
  EXPECT_EQ(Picture_Size_Of({3, 32765, 64, true}, 0).height, uint64_t{32766} * 64);
}

TEST(Art_Picture, BlackOnWhiteWithoutColours) {
  const Drawn drawn = Draw({3, 2, Cell, true}, u"a", {u"#\u3000+", u"\u3000x#"});
  ASSERT_TRUE(drawn.finished);
  EXPECT_EQ(drawn.colour_type, 0);  // grey
  // The header: its one half-width glyph, then paper.
  EXPECT_EQ(drawn.picture.At(0, 0), Black);
  EXPECT_EQ(drawn.picture.At(Cell / 2 - 1, Cell - 1), Black);
  EXPECT_EQ(drawn.picture.At(Cell / 2, 0), White);
  Expect_Cell(drawn.picture, 2, 0, White);
  // The rows below it.
  Expect_Cell(drawn.picture, 0, 1, Black);
  Expect_Cell(drawn.picture, 1, 1, White);  // the ideographic space
  Expect_Cell(drawn.picture, 2, 1, pictures::Rgb(127, 127, 127));
  Expect_Cell(drawn.picture, 0, 2, White);
  Expect_Cell(drawn.picture, 1, 2, White);  // a character the font lacks
  Expect_Cell(drawn.picture, 2, 2, Black);
}

TEST(Art_Picture, WithoutTheHeaderTheArtStartsAtTheTop) {
  const Drawn drawn = Draw({2, 1, Cell, false}, u"aaaa", {u"\u3000#"});
  ASSERT_TRUE(drawn.finished);
  ASSERT_EQ(drawn.picture.height, Cell);
  Expect_Cell(drawn.picture, 0, 0, White);
  Expect_Cell(drawn.picture, 1, 0, Black);
}

TEST(Art_Picture, EachCharacterInItsColour) {
  const Rgb red{200, 30, 40}, teal{0, 128, 128}, blue{10, 20, 250};
  const Drawn drawn = Draw({3, 2, Cell, true}, u"a", {u"#+#", u"\u3000#x"}, {{red, teal, blue}, {red, teal, blue}});
  ASSERT_TRUE(drawn.finished);
  EXPECT_EQ(drawn.colour_type, 2);  // RGB
  EXPECT_EQ(drawn.picture.At(0, 0), Black);  // the header is black
  Expect_Cell(drawn.picture, 0, 1, pictures::Rgb(200, 30, 40));
  // Half cover: half way from white to the ink.
  Expect_Cell(drawn.picture, 1, 1, pictures::Rgb(127, 191, 191));
  Expect_Cell(drawn.picture, 2, 1, pictures::Rgb(10, 20, 250));
  Expect_Cell(drawn.picture, 0, 2, White);  // no ink, whatever its colour
  Expect_Cell(drawn.picture, 1, 2, pictures::Rgb(0, 128, 128));
  Expect_Cell(drawn.picture, 2, 2, White);
}

TEST(Art_Picture, ARowWithFewerColoursThanCharactersInksTheRestBlack) {
  const Drawn drawn = Draw({2, 1, Cell, false}, u"", {u"##"}, {{Rgb{0, 0, 255}}});
  ASSERT_TRUE(drawn.finished);
  Expect_Cell(drawn.picture, 0, 0, pictures::Rgb(0, 0, 255));
  Expect_Cell(drawn.picture, 1, 0, Black);
}

TEST(Art_Picture, InkPastItsCellOverlapsTheNextAndIsCutAtTheEdges) {
  // '>' reaches two pixels into each neighbour; at the picture's edges the
  // ink is cut, and nothing is written outside the row.
  const Drawn drawn = Draw({3, 1, Cell, false}, u"", {u">\u3000>"});
  ASSERT_TRUE(drawn.finished);
  const pictures::Picture& p = drawn.picture;
  EXPECT_EQ(p.At(0, 0), Black);
  EXPECT_EQ(p.At(Cell + 1, 0), Black);  // the first's ink in the second cell
  EXPECT_EQ(p.At(Cell + 2, 0), White);
  EXPECT_EQ(p.At(2 * Cell - 3, 0), White);
  EXPECT_EQ(p.At(2 * Cell - 2, 0), Black);  // the third's ink in the second cell
  EXPECT_EQ(p.At(3 * Cell - 1, Cell - 1), Black);
}

TEST(Art_Picture, ANarrowCharacterOfTheArtIsInTheMiddleOfItsCell) {
  const Drawn drawn = Draw({2, 1, Cell, false}, u"", {u"a#"});
  ASSERT_TRUE(drawn.finished);
  const pictures::Picture& p = drawn.picture;
  EXPECT_EQ(p.At(Cell / 4 - 1, 0), White);
  EXPECT_EQ(p.At(Cell / 4, 0), Black);
  EXPECT_EQ(p.At(3 * Cell / 4 - 1, 0), Black);
  EXPECT_EQ(p.At(3 * Cell / 4, 0), White);
  Expect_Cell(p, 1, 0, Black);  // the next column where it always is
}

TEST(Art_Picture, InkOutOfItsRowIsCut) {
  // Each 'v' reaches half a cell into the row below, which stays paper.
  const Drawn drawn = Draw({2, 3, Cell, false}, u"", {u"\u3000v", u"v\u3000", u"\u3000\u3000"});
  ASSERT_TRUE(drawn.finished);
  const pictures::Picture& p = drawn.picture;
  EXPECT_EQ(p.At(Cell, Cell / 2 - 1), White);
  EXPECT_EQ(p.At(Cell, Cell / 2), Black);
  EXPECT_EQ(p.At(Cell, Cell - 1), Black);
  Expect_Cell(p, 1, 1, White);
  EXPECT_EQ(p.At(0, Cell + Cell / 2), Black);
  Expect_Cell(p, 0, 2, White);
}

TEST(Art_Picture, TheHeaderIsMovedToHoldItsInkInItsRow) {
  {
    SCOPED_TRACE("'v' reaching below: raised until its ink ends at the row's foot");
    const Drawn drawn = Draw({2, 1, Cell, true}, u"v", {u"\u3000\u3000"});
    ASSERT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.picture.At(0, Cell - 1), Black);
    EXPECT_EQ(drawn.picture.At(0, 0), Black);
    Expect_Cell(drawn.picture, 0, 1, White);
  }
  {
    SCOPED_TRACE("ink taller than the row: centred, cut alike above and below");
    // '#' and 'v' together reach 6 pixels above the baseline and 6 below: 12
    // in a row of 8, whose baseline is then 4 pixels down.
    const Drawn drawn = Draw({2, 1, Cell, true}, u"#v", {u"\u3000\u3000"});
    ASSERT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.picture.At(0, 0), Black);
    EXPECT_EQ(drawn.picture.At(0, Cell - 3), Black);
    EXPECT_EQ(drawn.picture.At(0, Cell - 2), White);
    EXPECT_EQ(drawn.picture.At(Cell, 1), White);
    EXPECT_EQ(drawn.picture.At(Cell, 2), Black);
    EXPECT_EQ(drawn.picture.At(Cell, Cell - 1), Black);
    Expect_Cell(drawn.picture, 0, 1, White);
  }
}

TEST(Art_Picture, RowsThatDoNotMatchTheGrid) {
  {
    SCOPED_TRACE("fewer rows: the rest is paper, and the art is not complete");
    const Drawn drawn = Draw({2, 3, Cell, false}, u"", {u"##"});
    EXPECT_FALSE(drawn.finished);
    ASSERT_EQ(drawn.picture.height, 3 * Cell);
    Expect_Cell(drawn.picture, 0, 0, Black);
    Expect_Cell(drawn.picture, 1, 2, White);
  }
  {
    SCOPED_TRACE("a row longer than the grid is cut at its width");
    const Drawn drawn = Draw({2, 1, Cell, false}, u"", {u"\u3000###"});
    EXPECT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.picture.width, 2 * Cell);
    Expect_Cell(drawn.picture, 1, 0, Black);
  }
  {
    SCOPED_TRACE("a row more than the grid holds is refused");
    std::string bytes;
    Art_Picture_Sink sink(std::make_unique<Shape_Glyphs>(), {1, 1, Cell, false}, [&](std::string_view more) {
      bytes += more;
      return true;
    });
    EXPECT_TRUE(sink.Row(u"#", {}));
    EXPECT_FALSE(sink.Row(u"#", {}));
    EXPECT_FALSE(sink.Finish());
  }
  {
    SCOPED_TRACE("no rows and no header: one white cell");
    const Drawn drawn = Draw({0, 0, Cell, false}, u"", {});
    EXPECT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.picture.width, Cell);
    EXPECT_EQ(drawn.picture.height, Cell);
  }
}

TEST(Art_Picture, RowsAreWrittenAsTheyCome) {
  // One glyph of noise as wide as the row, which deflate cannot squeeze, so
  // that each row of cells reaches the output before the next is drawn, not
  // all at the end.
  constexpr int Columns = 40, Big_Cell = 64;
  class Noise_Glyphs : public Shape_Glyphs {
   public:
    Noise_Glyphs() : noise_{0, Baseline_Pixels, Columns * Big_Cell, Big_Cell, {}, Big_Cell} {
      noise_.coverage.resize(static_cast<size_t>(noise_.width * noise_.rows));
      uint32_t state = 1;
      for (uint8_t& cover : noise_.coverage) {
        state = state * 1664525u + 1013904223u;
        cover = static_cast<uint8_t>(state >> 24);
      }
    }
    const Glyph_Image& Glyph(char16_t) override { return noise_; }

   private:
    Glyph_Image noise_;
  };
  size_t written = 0;
  Art_Picture_Sink sink(std::make_unique<Noise_Glyphs>(), {Columns, 1000, Big_Cell, false},
                        [&](std::string_view bytes) {
                          written += bytes.size();
                          return true;
                        });
  size_t before = 0;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(sink.Row(u"#", {}));
    // Most of a row of cells' pixels, a byte each in grey.
    EXPECT_GT(written, before + Columns * Big_Cell * Big_Cell / 2) << "row " << i;
    before = written;
  }
}

TEST(Art_Picture, AnOutputThatRefusesFailsTheRows) {
  Art_Picture_Sink sink(std::make_unique<Shape_Glyphs>(), {2, 2, Cell, true},
                        [](std::string_view) { return false; });
  EXPECT_TRUE(sink.Header(u"a"));  // nothing is written yet
  EXPECT_FALSE(sink.Row(u"##", {}));
  EXPECT_FALSE(sink.Row(u"##", {}));
  EXPECT_FALSE(sink.Finish());
}

TEST(Art_Picture, LinePixels) {
  Shape_Glyphs glyphs;
  EXPECT_EQ(Line_Pixels(u"", glyphs), 0u);
  EXPECT_EQ(Line_Pixels(u"aaa", glyphs), uint64_t{3 * Cell / 2});
  EXPECT_EQ(Line_Pixels(u"#a", glyphs), uint64_t{Cell + Cell / 2});
  EXPECT_EQ(Line_Pixels(u">", glyphs), uint64_t{Cell + 2});
}

}  // namespace
}  // namespace glyphora::png_art
