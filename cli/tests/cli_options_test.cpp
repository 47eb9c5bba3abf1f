// The command-line parser: the forms it accepts and the mistakes it names.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace glyphora::cli {
namespace {

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += "[" + a + "]";
  return text;
}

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
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.version);
}

TEST(Parse_Cli_Options, AcceptedForms) {
  const struct {
    std::vector<std::string> args;
    int width, correction;
    bool negative;
    const char* picture;  // nullptr: none
    const char* output;
    Encoding encoding;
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

TEST(Parse_Cli_Options, MistakesAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"-w", "19"}, "--width must be auto or a whole number from 20 to 160, not '19'"},
      {{"-w", "161"}, "--width must be auto or a whole number from 20 to 160, not '161'"},
      {{"--width=60.5"}, "--width must be auto or a whole number from 20 to 160, not '60.5'"},
      {{"--width="}, "--width must be auto or a whole number from 20 to 160, not ''"},
      {{"-w", "abc"}, "--width must be auto or a whole number from 20 to 160, not 'abc'"},
      {{"-w", "99999999999999999999"}, "--width must be auto or a whole number from 20 to 160"},
      {{"-c", "31"}, "--correction must be a whole number from -30 to 30, not '31'"},
      {{"-c", "-31"}, "--correction must be a whole number from -30 to 30, not '-31'"},
      {{"--seed", "16777216"}, "--seed must be a whole number from 0 to 16777215"},
      {{"--seed", "-1"}, "--seed must be a whole number from 0 to 16777215"},
      {{"--encoding", "latin1"}, "--encoding must be utf-8 or cp932, not 'latin1'"},
      {{"-w"}, "--width needs a value"},
      {{"p.bmp", "--output"}, "--output needs a value"},
      {{"-o", ""}, "--output needs a file name"},
      {{"-x"}, "unknown option '-x'"},
      {{"-nq"}, "unknown option '-q'"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"--negative=yes"}, "--negative takes no value"},
      {{"a.bmp", "b.bmp"}, "only one picture can be given ('a.bmp' and 'b.bmp')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const std::string error = Parse_Cli_Options(c.args).error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace glyphora::cli
