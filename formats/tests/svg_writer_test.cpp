// The SVG picture: its size from the grid, a <text> a line placed column by
// column, <tspan>s only with colour, and names that would be markup shown as
// text.
#include "formats/svg_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/tests/writer_test_support.h"

namespace glyphora::formats {
namespace {

using engine::Rgb;

// The picture's row count is taken from `rows`, while `columns` is given by the caller and has to
// match the width of the rows for the expected positions to hold.
std::string Written(const Svg_Options& options, int columns, Text_View header, const std::vector<Text>& rows,
                    const std::vector<std::vector<Rgb>>& colours = {}) {
  std::string bytes;
  Svg_Writer writer(Into(bytes), columns, static_cast<int>(rows.size()), options);
  Feed(writer, header, rows, colours);
  return bytes;
}

// Every line of `svg` that starts with `start`.
std::vector<std::string> Lines_Starting(const std::string& svg, const std::string& start) {
  std::vector<std::string> found;
  size_t at = 0;
  while (at < svg.size()) {
    const size_t end = svg.find('\n', at);
    // Without a closing line feed `end` is npos; substr then stops at the end of the text, and the
    // test below leaves the loop after this last line.
    const std::string line = svg.substr(at, end - at);
    if (line.rfind(start, 0) == 0) found.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return found;
}

// With 16 pixels to the em, 3 columns give a width of 48, and the header plus 2 rows give a height
// of 48. Baselines start at 14 and go down by 16: 14, 30, 46. The header has the single position
// 0, while a row lists one x for each character.
TEST(Svg_Writer, The_Whole_Picture) {
  EXPECT_EQ(Written({}, 3, u"■", {u"あいう", u"えおか"}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\" "
            "font-family=\"'ＭＳ ゴシック', 'MS Gothic', 'IPAゴシック', 'IPAGothic', 'Noto Sans Mono CJK JP', "
            "'Noto Sans CJK JP', 'Osaka-Mono', 'Osaka', 'Hiragino Kaku Gothic ProN', monospace\" font-size=\"16\">\n"
            "<title>■</title>\n"
            "<rect width=\"48\" height=\"48\" fill=\"#ffffff\"/>\n"
            "<text x=\"0\" y=\"14\" xml:space=\"preserve\">■</text>\n"
            "<text x=\"0 16 32\" y=\"30\" xml:space=\"preserve\">あいう</text>\n"
            "<text x=\"0 16 32\" y=\"46\" xml:space=\"preserve\">えおか</text>\n"
            "</svg>\n");
}

// Leaving the header line out takes its 16 pixels off the height, so 2 rows make 32, and the first
// row moves up to the baseline at 14. The name still appears in <title>.
TEST(Svg_Writer, Without_The_Header_Line) {
  Svg_Options options;
  options.header = false;
  const std::string svg = Written(options, 2, u"■猫", {u"あい", u"うえ"});
  EXPECT_NE(svg.find("width=\"32\" height=\"32\""), std::string::npos) << svg;
  const std::vector<std::string> texts = Lines_Starting(svg, "<text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "<text x=\"0 16\" y=\"14\" xml:space=\"preserve\">あい</text>");
  EXPECT_EQ(Lines_Starting(svg, "<title>"), std::vector<std::string>{"<title>■猫</title>"});
}

TEST(Svg_Writer, Each_Run_Of_One_Colour_Is_One_Tspan) {
  const std::string svg = Written({}, 3, u"■", {u"あいう"}, {{Red, Red, {0x12, 0x34, 0x56}}});
  // Comparing with a list of one element also checks that no second line starts this way. The x
  // list stays on <text> and covers the characters of both tspans.
  EXPECT_EQ(Lines_Starting(svg, "<text x=\"0 16 32\""),
            std::vector<std::string>{"<text x=\"0 16 32\" y=\"30\" xml:space=\"preserve\">"
                                     "<tspan fill=\"#ff0000\">あい</tspan><tspan fill=\"#123456\">う</tspan></text>"});
  EXPECT_EQ(Written({}, 3, u"■", {u"あいう"}).find("<tspan"), std::string::npos);
}

TEST(Svg_Writer, A_Header_Longer_Than_The_Rows_Widens_The_Picture) {
  // 2 full-width characters and 20 half-width ones at 0.6 em: 14 columns.
  const std::string svg = Written({}, 4, u"■abcdefghijklmnopqrst×", {u"あいうえ"});
  // 14 columns of 16 pixels make 224, where the 4 columns of the row alone would need 64. Only the
  // picture grows; the row keeps its positions 0, 16, 32, 48.
  EXPECT_NE(svg.find("width=\"224\" height=\"32\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"0 16 32 48\" y=\"30\""), std::string::npos) << svg;
}

struct Name_Case {
  Text header;
  const char* shown;
};

// Each name appears twice, in <title> and as the first line of text, and must be escaped the same
// way in both. Control characters, the carriage return among them, become U+FFFD one for one.
TEST(Svg_Writer, Names_Are_Shown_As_Text) {
  const Name_Case cases[] = {
      {u"■<b>x</b>.bmp", "■&lt;b&gt;x&lt;/b&gt;.bmp"},
      {u"■a&b\"c'.bmp", "■a&amp;b&quot;c&#39;.bmp"},
      {u"■]]>.bmp", "■]]&gt;.bmp"},
      {u"■a\x01\x1f\rb.bmp", "■a\uFFFD\uFFFD\uFFFDb.bmp"},
  };
  for (const Name_Case& c : cases) {
    const std::string svg = Written({}, 2, c.header, {u"あい"});
    EXPECT_EQ(Lines_Starting(svg, "<title>"), std::vector<std::string>{std::string("<title>") + c.shown + "</title>"});
    // The row has two columns, so its x attribute is "0 16"; the closing quote after the 0 in the
    // prefix makes it match the header alone.
    EXPECT_EQ(
        Lines_Starting(svg, "<text x=\"0\" "),
        std::vector<std::string>{std::string("<text x=\"0\" y=\"14\" xml:space=\"preserve\">") + c.shown + "</text>"});
  }
}

// Header must pass the refusal on, since the picture's opening and its first line are written
// there.
TEST(Svg_Writer, A_Refused_Write_Is_Reported) {
  Svg_Writer writer(Refusing(), 1, 1, {});
  EXPECT_FALSE(writer.Header(u"■"));
}

}  // namespace
}  // namespace glyphora::formats
