// The front end's help, errors and warnings in Japanese, with the text art
// unchanged.
#include <gtest/gtest.h>

#include <optional>

#include "cli/glyphora_cli.h"
#include "cli/tests/picture_helpers.h"
#include "cli/tests/japanese_messages.h"
#include "cli/tests/run_in_process.h"
#include "messages/messages.h"

namespace glyphora::cli {
namespace {

using testing::Japanese_Messages;
using pictures::Rgb;
using testing::Glyphora;
using testing::Run_Output;

// Checks the translated text exactly, since each case compares the whole of standard error. A
// changed translation in the catalogue therefore has to be changed here as well.
TEST(Japanese, HelpAndEveryKindOfError) {
  // Must stay a named local: its destructor puts English back, so an unnamed temporary would end
  // before the first run.
  const Japanese_Messages japanese;
  testing::Scratch_Folder folder;
  const Run_Output help = Glyphora({"--help"});
  EXPECT_EQ(help.exit_code, Exit_Ok);
  // rfind with position 0 matches only at the very start, so nothing may come before the usage
  // line.
  EXPECT_EQ(help.out.rfind("使用法: glyphora [オプション] [画像...]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("  -w, --width N          1 行の文字数"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("      --color[=WHEN]     各文字を画像のその部分の色で表示する。"), std::string::npos) << help.out;

  // Usage errors carry a second line pointing to --help, while failures on a file or on standard
  // input give one line. "format" passes no -f: svg comes from the name a.svg. "writing" fails
  // because the folder "none" is never made.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } cases[] = {
      {"options", {"-w", "10"}, Exit_Usage,
       "glyphora: --width には auto、fit、または 20 から 160 までの整数を指定してください ('10' は使えません)\n"
       "詳しくは 'glyphora --help' を実行してください。\n"},
      {"colour", {"--color=rainbow"}, Exit_Usage,
       "glyphora: --color には auto、none、16、256、full のどれかを指定してください ('rainbow' は使えません)\n"
       "詳しくは 'glyphora --help' を実行してください。\n"},
      {"format", {"--encoding", "cp932", "-o", folder.Path("a.svg")}, Exit_Usage,
       "glyphora: --encoding cp932 はテキストだけに使え、svg には使えません (html と svg はいつも UTF-8 です)\n"
       "詳しくは 'glyphora --help' を実行してください。\n"},
      {"reading", {folder.Path("missing.gif")}, Exit_Failed,
       "glyphora: " + folder.Path("missing.gif") + ": そのようなファイルやディレクトリはありません\n"},
      {"decoding", {"-"}, Exit_Failed, "glyphora: 標準入力: ファイルが空です\n"},
      {"writing", {"-o", folder.Path("none/out.txt")}, Exit_Failed,
       "glyphora: " + folder.Path("none/out.txt") + ": そのようなファイルやディレクトリはありません\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run_Output run = Glyphora(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Japanese, Warning) {
  const Japanese_Messages japanese;
  // One bit per pixel keeps so tall a picture small. The 1 returned for each pixel picks the
  // second palette entry, white.
  testing::Bmp_Layout layout{.width = 1, .height = 40000, .bits = 1, .palette = {Rgb(0, 0, 0), Rgb(255, 255, 255)}};
  layout.pixel = [](int, int) { return 1u; };
  const testing::Bytes tall = testing::Make_Bmp(layout);
  const Run_Output run = Glyphora({"-w", "20", "-"}, std::string(tall.begin(), tall.end()));
  EXPECT_EQ(run.exit_code, Exit_Ok);
  // At 20 characters for a single pixel of width, keeping the shape would take about 20 x 40000 =
  // 800000 rows, hence the cut to 32765. It is a warning only, so the exit code stays Exit_Ok.
  EXPECT_EQ(run.err, "glyphora: 警告: 標準入力 (1x40000) は 1 行 20 字には縦長すぎるため、32765 行に縮めます\n");
}

TEST(Japanese, TheTextArtDoesNotChange) {
  // Has to run before the catalogue is put in use, or both runs would be in Japanese and the
  // comparison would prove nothing.
  const Run_Output english = Glyphora({"-w", "30", "-c", "5", "-n"});
  const Japanese_Messages japanese;
  const Run_Output in_japanese = Glyphora({"-w", "30", "-c", "5", "-n"});
  EXPECT_EQ(in_japanese.exit_code, Exit_Ok);
  EXPECT_EQ(in_japanese.out, english.out);
  // The header is part of the art and is Japanese in the English run too; 5 comes from -c 5 and
  // the last words from -n.
  EXPECT_EQ(in_japanese.out.rfind("■　文字数 30×28　明度補正 5　ネガティブ指定\r\n", 0), 0u);
}

}  // namespace
}  // namespace glyphora::cli
