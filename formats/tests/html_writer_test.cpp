// The HTML file and the <pre> content the web page shows: structure, spans
// only with colour, and names that would be markup shown as text.
#include "formats/html_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/tests/writer_test_support.h"

namespace glyphora::formats {
namespace {

using engine::Rgb;

// Without `colours`, Feed hands each row an empty span, which is how a test asks for output with
// no spans of colour. Feed also expects every step to succeed, so a test that wants a refusal
// drives the writer itself.
std::string Written(const Html_Options& options, Text_View header, const std::vector<Text>& rows,
                    const std::vector<std::vector<Rgb>>& colours = {}) {
  std::string bytes;
  Html_Writer writer(Into(bytes), options);
  Feed(writer, header, rows, colours);
  return bytes;
}

Html_Options Fragment() {
  Html_Options options;
  options.document = false;
  return options;
}

// What lies between `open` and the next `close` in `text`.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  // A missing marker comes back as a message in place of the content, so a failed comparison names
  // the marker that was not found. The search for `close` starts after `open`, so an earlier
  // `close` is not taken by mistake.
  const size_t start = text.find(open);
  if (start == std::string::npos) return "(no " + open + ")";
  const size_t end = text.find(close, start + open.size());
  if (end == std::string::npos) return "(no " + close + ")";
  return text.substr(start + open.size(), end - start - open.size());
}

TEST(Html_Writer, A_Document_Around_One_Pre) {
  const std::string html = Written({}, u"■猫.bmp", {u"あい", u"うえ"});
  // rfind from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u) << html;
  EXPECT_EQ(Between(html, "<title>", "</title>"), "■猫.bmp");
  // Line breaks stand between the lines only: none follows <pre> and none precedes </pre>.
  EXPECT_EQ(Between(html, "<pre>", "</pre>"), "■猫.bmp\nあい\nうえ");
  EXPECT_NE(Between(html, "<style>", "</style>").find("'MS Gothic'"), std::string::npos);
  EXPECT_NE(Between(html, "<style>", "</style>").find("background: #fff; color: #000"), std::string::npos);
  // The expected ending is 7 + 8 + 8 = 23 bytes long, line feeds included.
  EXPECT_EQ(html.substr(html.size() - 23), "</pre>\n</body>\n</html>\n");
  EXPECT_EQ(html.find("<span"), std::string::npos);
}

TEST(Html_Writer, A_Fragment_Is_The_Pre_Content_Alone) {
  EXPECT_EQ(Written(Fragment(), u"■猫.bmp", {u"あい", u"うえ"}), "■猫.bmp\nあい\nうえ");
  Html_Options options = Fragment();
  options.header = false;
  EXPECT_EQ(Written(options, u"■猫.bmp", {u"あい", u"うえ"}), "あい\nうえ");
}

TEST(Html_Writer, Without_The_Header_Line_The_Title_Stays) {
  Html_Options options;
  options.header = false;
  const std::string html = Written(options, u"■猫.bmp", {u"あい"});
  EXPECT_EQ(Between(html, "<pre>", "</pre>"), "あい");
  EXPECT_EQ(Between(html, "<title>", "</title>"), "■猫.bmp");
}

// Two equal neighbours share a span. The channel value 1 must come out as two digits, "01", and
// the header line stays outside any span.
TEST(Html_Writer, Each_Run_Of_One_Colour_Is_One_Span) {
  EXPECT_EQ(Written(Fragment(), u"■", {u"あいう", u"え"}, {{Red, Red, {1, 0xab, 0x0f}}, {Blue}}),
            "■\n"
            "<span style=\"color:#ff0000\">あい</span><span style=\"color:#01ab0f\">う</span>\n"
            "<span style=\"color:#0000ff\">え</span>");
}

struct Name_Case {
  Text header;
  const char* shown;
};

TEST(Html_Writer, Names_Are_Shown_As_Text) {
  const Name_Case cases[] = {
      {u"■<b>x</b>.bmp", "■&lt;b&gt;x&lt;/b&gt;.bmp"},
      {u"■a&b\"c'.bmp", "■a&amp;b&quot;c&#39;.bmp"},
      {u"■]]>.bmp", "■]]&gt;.bmp"},
      {u"■<!-- x -->.bmp", "■&lt;!-- x --&gt;.bmp"},
      {u"■a\x01\x7f\x85\nb\tc.bmp", "■a\uFFFD\uFFFD\uFFFD\uFFFDb\tc.bmp"},  // characters no document may hold
      {Text(u"■a") + char16_t(0xD800) + u"b", "■a\uFFFDb"},                 // a lone surrogate
  };
  for (const Name_Case& c : cases) {
    const std::string html = Written({}, c.header, {u"あ"});
    EXPECT_EQ(Between(html, "<title>", "</title>"), c.shown);
    // In a document the header is the first line of <pre>, so the text up to the first line feed
    // is the header alone. A line feed in the name that was let through would cut this short, and
    // the comparison would fail.
    EXPECT_EQ(Between(html, "<pre>", "\n"), c.shown);
  }
}

// The colour changes between "&" and ">", so each run has to be escaped by itself, with the tags
// around it left as markup.
TEST(Html_Writer, Rows_Are_Escaped_Too) {
  EXPECT_EQ(Written(Fragment(), u"■", {u"<&>"}, {{Red, Red, Blue}}),
            "■\n<span style=\"color:#ff0000\">&lt;&amp;</span><span style=\"color:#0000ff\">&gt;</span>");
}

// The output refuses from the first byte, so the failure must already show in what Header returns.
TEST(Html_Writer, A_Refused_Write_Is_Reported) {
  Html_Writer writer(Refusing(), {});
  EXPECT_FALSE(writer.Header(u"■"));
}

}  // namespace
}  // namespace glyphora::formats
