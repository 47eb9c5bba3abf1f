// The command-line parser: the forms it accepts and the mistakes it names.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace glyphora::cli {
namespace {

// Names a table row in failure output. The brackets keep argument borders and empty arguments
// visible: "-o" and "" give "[-o][]".
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += "[" + a + "]";
  return text;
}

// An empty command line is no mistake: it parses without error and leaves the picture unset. The
// tables below rely on these values wherever a row leaves an option out.
TEST(Parse_Cli_Options, Defaults) {
  const Parse_Result result = Parse_Cli_Options({});
  ASSERT_EQ(result.error, "");
  const Cli_Options& o = result.options;
  EXPECT_FALSE(o.picture);
  EXPECT_EQ(o.width, 60);
  EXPECT_EQ(o.correction, 0);
  EXPECT_FALSE(o.negative);
  EXPECT_FALSE(o.output);
  EXPECT_EQ(o.encoding, Encoding::Utf8);
  EXPECT_EQ(o.seed, 327680u);
  EXPECT_TRUE(o.rotate);
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.version);
}

// The option works before the picture and after it, and takes no value: in the first row "p.jpg"
// must remain the picture. Since rotate is true by default, a false here can only come from the
// option.
TEST(Parse_Cli_Options, NoRotateKeepsThePixelsAsStored) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--no-rotate", "p.jpg"},
                                               std::vector<std::string>{"p.jpg", "--fine", "--no-rotate"}}) {
    SCOPED_TRACE(Joined(args));
    const Parse_Result result = Parse_Cli_Options(args);
    ASSERT_EQ(result.error, "");
    EXPECT_FALSE(result.options.rotate);
    EXPECT_EQ(result.options.picture.value_or("(none)"), "p.jpg");
  }
}

// Each row states the whole expected result, with the defaults for whatever its arguments leave
// out, so an option that disturbs another one's field is caught too.
TEST(Parse_Cli_Options, AcceptedForms) {
  const struct {
    // The rows cover a value in the next argument, after "=" and joined to a short letter. In
    // "-nc-3" the flag n lets c follow in the same argument, and c takes the rest, -3, as its
    // value. A value may begin with a dash, as in "-c" "-5", while after "--" even "-w" is a
    // picture.
    std::vector<std::string> args;
    int width, correction;
    bool negative;
    const char* picture;  // nullptr: none
    const char* output;
    Encoding encoding;
    // 0 and 16777215 are the two ends of the accepted range; MistakesAreNamed tries the values
    // just outside it.
    uint32_t seed;
  } cases[] = {
      {{"-w", "160", "-c", "-5", "-n", "some.gif", "-o", "out.txt", "--encoding", "cp932"},
       160, -5, true, "some.gif", "out.txt", Encoding::Cp932, 327680},
      {{"--width=20", "--correction=30", "--negative", "--output=o", "--seed=0", "p.bmp"},
       20, 30, true, "p.bmp", "o", Encoding::Utf8, 0},
      {{"--width", "80", "--correction", "-30", "--output", "o", "--seed", "16777215", "--encoding", "UTF-8"},
       80, -30, false, nullptr, "o", Encoding::Utf8, 16777215},
      {{"-w80", "-c+7", "-"}, 80, 7, false, "-", nullptr, Encoding::Utf8, 327680},
      {{"-nw", "100"}, 100, 0, true, nullptr, nullptr, Encoding::Utf8, 327680},
      {{"-nc-3"}, 60, -3, true, nullptr, nullptr, Encoding::Utf8, 327680},
      {{"--", "-w"}, 60, 0, false, "-w", nullptr, Encoding::Utf8, 327680},
      {{"p.jpg", "--encoding=utf8"}, 60, 0, false, "p.jpg", nullptr, Encoding::Utf8, 327680},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const Parse_Result result = Parse_Cli_Options(c.args);
    // An ASSERT leaves the whole test, so a row that is refused hides the rows after it; the
    // EXPECTs below let the remaining fields and rows be checked.
    ASSERT_EQ(result.error, "");
    const Cli_Options& o = result.options;
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.correction, c.correction);
    EXPECT_EQ(o.negative, c.negative);
    EXPECT_EQ(o.picture.value_or("(none)"), c.picture ? c.picture : "(none)");
    EXPECT_EQ(o.output.value_or("(none)"), c.output ? c.output : "(none)");
    EXPECT_EQ(o.encoding, c.encoding);
    EXPECT_EQ(o.seed, c.seed);
  }
  EXPECT_TRUE(Parse_Cli_Options({"-h"}).options.help);
  EXPECT_TRUE(Parse_Cli_Options({"--help"}).options.help);
  EXPECT_TRUE(Parse_Cli_Options({"--version"}).options.version);
}

// Checks what the parser records, before any default is settled: an option that was not given
// stays nullopt, which differs from an explicit Auto or Text.
TEST(Parse_Cli_Options, ColourFormatHeaderAndCell) {
  const struct {
    std::vector<std::string> args;
    // When --color is repeated the last one counts, and its value is read in either case:
    // "--color=256" then "--color=FULL" gives Full.
    std::optional<Colour_Choice> colour;
    // Stays nullopt for "-o a.png" as well: the parser does not store the format an extension
    // implies, yet it accepts --cell there. In "-nfpng" the flag n is followed by f, which takes
    // "png" as its value.
    std::optional<Output_Format> format;
    bool header;
    // 8 and 64 are the smallest and largest sizes accepted.
    std::optional<int> cell;
    const char* picture;  // nullptr: none
  } cases[] = {
      {{}, std::nullopt, std::nullopt, true, std::nullopt, nullptr},
      // A bare --color takes no value from the next argument: that stays the picture.
      {{"--color", "p.bmp"}, Colour_Choice::Auto, std::nullopt, true, std::nullopt, "p.bmp"},
      {{"--color=auto"}, Colour_Choice::Auto, std::nullopt, true, std::nullopt, nullptr},
      {{"--color=none"}, Colour_Choice::None, std::nullopt, true, std::nullopt, nullptr},
      {{"--color=16"}, Colour_Choice::Sixteen, std::nullopt, true, std::nullopt, nullptr},
      {{"--color=256", "--color=FULL"}, Colour_Choice::Full, std::nullopt, true, std::nullopt, nullptr},
      {{"-f", "html", "--no-header"}, std::nullopt, Output_Format::Html, false, std::nullopt, nullptr},
      {{"--format=SVG", "-"}, std::nullopt, Output_Format::Svg, true, std::nullopt, "-"},
      {{"-nfpng", "--cell", "8"}, std::nullopt, Output_Format::Png, true, 8, nullptr},
      {{"--format", "text", "--color=256"}, Colour_Choice::Two_Fifty_Six, Output_Format::Text, true, std::nullopt,
       nullptr},
      {{"-o", "a.png", "--cell=64"}, std::nullopt, std::nullopt, true, 64, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const Parse_Result result = Parse_Cli_Options(c.args);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.colour, c.colour);
    EXPECT_EQ(result.options.format, c.format);
    EXPECT_EQ(result.options.header, c.header);
    EXPECT_EQ(result.options.cell_pixels, c.cell);
    EXPECT_EQ(result.options.picture.value_or("(none)"), c.picture ? c.picture : "(none)");
  }
}

// Format_Of works on the parsed options, so the order of -f and -o does not matter. Only the last
// extension of the file's own name counts, in either case, and an unknown or absent one gives
// text.
TEST(Format_Of, FormatOptionElseTheOutputsExtension) {
  const struct {
    std::vector<std::string> args;
    Output_Format format;
  } cases[] = {
      {{}, Output_Format::Text},
      {{"-o", "art.txt"}, Output_Format::Text},
      {{"-o", "art"}, Output_Format::Text},
      {{"-o", "art.html"}, Output_Format::Html},
      {{"-o", "art.HTML"}, Output_Format::Html},
      {{"-o", "art.Htm"}, Output_Format::Html},
      {{"-o", "art.svg"}, Output_Format::Svg},
      {{"-o", "a.b/art.PNG"}, Output_Format::Png},
      {{"-o", "pages.html/art"}, Output_Format::Text},  // the folder's extension is not the file's
      {{"-o", "art.html.txt"}, Output_Format::Text},
      {{"-f", "text", "-o", "art.html"}, Output_Format::Text},  // -f beats the extension
      {{"-o", "art.txt", "-f", "svg"}, Output_Format::Svg},
      {{"-f", "html"}, Output_Format::Html},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const Parse_Result result = Parse_Cli_Options(c.args);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(Format_Of(result.options), c.format);
  }
}

// One command line mixes pictures and options freely. "-rqj3" is two flags and then j with the
// value 3, and "--" turns "-b.gif" from an option into a picture.
TEST(Parse_Cli_Options, SeveralPicturesAndTheirOptions) {
  const Parse_Result result =
      Parse_Cli_Options({"a.bmp", "-rqj3", "--output-dir", "out", "-", "--height=40", "-w", "FIT", "--", "-b.gif"});
  ASSERT_EQ(result.error, "");
  const Cli_Options& o = result.options;
  // Pictures keep the order given, wherever options stand between them, and "-" is listed like the
  // others; the single picture field holds the first.
  EXPECT_EQ(o.pictures, (std::vector<std::string>{"a.bmp", "-", "-b.gif"}));
  EXPECT_EQ(o.picture.value_or(""), "a.bmp");
  EXPECT_TRUE(o.recursive);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.jobs.value_or(0), 3);
  EXPECT_EQ(o.output_dir.value_or(""), "out");
  EXPECT_EQ(o.height.value_or(0), 40);
  // fit, read in either case, sets both the width and the height flag and still counts as a width
  // given.
  EXPECT_TRUE(o.width_fits_terminal && o.height_fits_terminal && o.width_given);
  EXPECT_TRUE(o.Many());
  // One picture alone is not many; -O makes it so.
  EXPECT_FALSE(Parse_Cli_Options({"a.bmp", "-w", "auto"}).options.Many());
  // auto, unlike fit, leaves the height free.
  EXPECT_FALSE(Parse_Cli_Options({"a.bmp", "-w", "auto"}).options.height_fits_terminal);
  EXPECT_TRUE(Parse_Cli_Options({"-Oout", "a.bmp"}).options.Many());
}

// Numeric limits are tried one step outside, such as 19 and 161 for a range of 20 to 160, along
// with empty, fractional and overlong numbers. A bad letter in a group is named by itself: "-nZ"
// reports '-Z'. The option clashes at the end go by the format that results, whether it comes from
// -f, the extension or the default.
TEST(Parse_Cli_Options, MistakesAreNamed) {
  const struct {
    std::vector<std::string> args;
    // Only the beginning of the message, so a row may leave out the tail that quotes the refused
    // value.
    const char* error;
  } cases[] = {
      {{"-w", "19"}, "--width must be auto, fit or a whole number from 20 to 160, not '19'"},
      {{"-w", "161"}, "--width must be auto, fit or a whole number from 20 to 160, not '161'"},
      {{"--width=60.5"}, "--width must be auto, fit or a whole number from 20 to 160, not '60.5'"},
      {{"--width="}, "--width must be auto, fit or a whole number from 20 to 160, not ''"},
      {{"-w", "abc"}, "--width must be auto, fit or a whole number from 20 to 160, not 'abc'"},
      {{"-w", "99999999999999999999"}, "--width must be auto, fit or a whole number from 20 to 160"},
      {{"-c", "31"}, "--correction must be a whole number from -30 to 30, not '31'"},
      {{"-c", "-31"}, "--correction must be a whole number from -30 to 30, not '-31'"},
      {{"--seed", "16777216"}, "--seed must be a whole number from 0 to 16777215"},
      {{"--seed", "-1"}, "--seed must be a whole number from 0 to 16777215"},
      {{"--encoding", "latin1"}, "--encoding must be utf-8 or cp932, not 'latin1'"},
      {{"-w"}, "--width needs a value"},
      {{"p.bmp", "--output"}, "--output needs a value"},
      {{"-o", ""}, "--output needs a file name"},
      {{"-x"}, "unknown option '-x'"},
      {{"-nZ"}, "unknown option '-Z'"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"--negative=yes"}, "--negative takes no value"},
      {{"-", "a.bmp", "-"}, "standard input (-) can be given only once"},
      {{"--jobs", "257"}, "--jobs must be a whole number from 1 to 256, not '257'"},
      {{"--height", "x"}, "--height must be a whole number from 2 to 32766, not 'x'"},
      {{"--output-dir="}, "--output-dir needs a folder"},
      {{"--color=always"}, "--color must be auto, none, 16, 256 or full, not 'always'"},
      {{"--color="}, "--color must be auto, none, 16, 256 or full, not ''"},
      {{"--color=24"}, "--color must be auto, none, 16, 256 or full, not '24'"},
      {{"-f", "gif"}, "--format must be text, html, svg or png, not 'gif'"},
      {{"--format="}, "--format must be text, html, svg or png, not ''"},
      {{"-f"}, "--format needs a value"},
      {{"--no-header=yes"}, "--no-header takes no value"},
      {{"--no-rotate=yes"}, "--no-rotate takes no value"},
      {{"-f", "png", "--cell", "7"}, "--cell must be a whole number from 8 to 64, not '7'"},
      {{"-f", "png", "--cell=65"}, "--cell must be a whole number from 8 to 64, not '65'"},
      {{"-f", "png", "--cell", "1e1"}, "--cell must be a whole number from 8 to 64, not '1e1'"},
      {{"--cell", "16"}, "--cell is for png only, not for text"},
      {{"--cell", "16", "-o", "a.svg"}, "--cell is for png only, not for svg"},
      {{"--encoding", "cp932", "-o", "a.html"}, "--encoding cp932 is for text only, not for html"},
      {{"--encoding", "cp932", "-f", "png", "-o", "a.txt"}, "--encoding cp932 is for text only, not for png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const std::string error = Parse_Cli_Options(c.args).error;
    // Searching backwards from position 0 can match only at the start, so 0 means the message
    // begins with the expected text. An empty error, from a command line wrongly accepted, fails
    // as well.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace glyphora::cli
