// The glyphora program itself, started as a process: its output and exit codes
// match the front end run in-process, through a pipe and through -o.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cli/glyphora_cli.h"
#include "cli/tests/picture_helpers.h"

namespace glyphora::cli {
namespace {

using pictures::Picture;
struct Process_Result {
  int exit_code = -1;
  std::string out;
};

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program with a shell command line suffix (arguments and
// redirections), after `before` (shell commands, limits say).
Process_Result Run_Program(const std::string& arguments, const std::string& before = {}) {
  const std::string command = before + Quoted(GLYPHORA_PROGRAM) + " " + arguments;
  Process_Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string In_Process(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(Run_Glyphora(args, in, out, err), Exit_Ok) << err.str();
  return out.str();
}

TEST(Program, PrintsTheSampleWithoutArguments) {
  const Process_Result run = Run_Program("");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find("\r\n") + 2), "■　文字数 60×56\r\n");
  EXPECT_EQ(run.out, In_Process({}));
}

TEST(Program, ExitCodes) {
  EXPECT_EQ(Run_Program("--version").out, "glyphora 1.2.0\n");
  EXPECT_EQ(Run_Program("--bogus 2>/dev/null").exit_code, 2);
  EXPECT_EQ(Run_Program("/nonexistent/picture.gif 2>/dev/null").exit_code, 1);
  EXPECT_EQ(Run_Program("- </dev/null 2>/dev/null").exit_code, 1);
}

TEST(Program, GifToCodePage932File) {
  testing::Scratch_Folder folder;
  const std::string gif = folder.Path("some.gif");
  std::vector<GifColorType> grey_ramp;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<GifByteType>(i);
    grey_ramp.push_back({v, v, v});
  }
  testing::Gif_Frame frame{90, 70, {}, {}, -1, false};
  for (int y = 0; y < 70; ++y) {
    for (int x = 0; x < 90; ++x) frame.indexes.push_back(static_cast<uint8_t>((x * 3 + y * 2) % 256));
  }
  testing::Write_File(gif, testing::Make_Gif(90, 70, grey_ramp, {frame}));

  const std::string out = folder.Path("out.txt");
  const Process_Result run = Run_Program("-w 160 -c -5 -n " + Quoted(gif) + " -o " + Quoted(out) + " --encoding cp932");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  const testing::Bytes written = testing::Read_File(out);
  const std::string expected =
      In_Process({"-w", "160", "-c", "-5", "-n", gif, "--encoding", "cp932"});
  EXPECT_EQ(std::string(written.begin(), written.end()), expected);
  // 124 rows of 160 two-byte characters, each line with CR LF, after the header.
  EXPECT_EQ(expected.size(), expected.find("\r\n") + 2 + 124u * (160 * 2 + 2));

  // The same picture through a pipe gives the same rows (the header has no path).
  const Process_Result piped = Run_Program("-w 160 -c -5 -n --encoding cp932 - < " + Quoted(gif));
  EXPECT_EQ(piped.out.substr(piped.out.find("\r\n")), expected.substr(expected.find("\r\n")));
}

TEST(Program, LargeSizeInASmallFileCostsNoMemory) {
  // Each file's header claims 8000 x 8000 pixels (a quarter of a gigabyte as
  // the program holds them), which could be a real picture, but its data is
  // that of a few pixels. The program must find that out before it takes
  // memory for the picture: it runs here with far less than that.
  testing::Scratch_Folder folder;
  const std::vector<GifColorType> two = {{0, 0, 0}, {255, 255, 255}};
  testing::Gif_Frame frame{4, 4, std::vector<uint8_t>(16, 1), {}, -1, false};
  testing::Bytes gif = testing::Make_Gif(4, 4, two, {frame});
  const size_t frame_at = 13 + 3 * (size_t{2} << (gif[10] & 7));
  for (size_t at : {size_t{6}, size_t{8}, frame_at + 5, frame_at + 7}) {  // the screen's and the frame's size
    gif[at] = 8000 & 0xFF;
    gif[at + 1] = 8000 >> 8;
  }
  Picture small(8, 8);
  testing::Bytes jpeg = testing::Make_Jpeg(small);
  for (size_t at = 2;; at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3])) {
    if (jpeg[at + 1] != 0xC0) continue;
    jpeg[at + 5] = jpeg[at + 7] = 8000 >> 8;
    jpeg[at + 6] = jpeg[at + 8] = 8000 & 0xFF;
    break;
  }
  // A PNG of one grey row claimed to be 8000 rows: its size is checked before
  // the header chunk's checksum, which libpng would check first.
  testing::Bytes png = testing::Make_Png(1, 1, {9, 9, 9, 255});
  png[16] = png[20] = 0;
  png[17] = png[21] = 0;
  png[18] = png[22] = 8000 >> 8;
  png[19] = png[23] = 8000 & 0xFF;
  // The same WebP as pictures/tests/regression holds: lossless, 7 x 5
  // pixels of data claimed to be 8000 x 8000.
  const testing::Bytes webp =
      testing::Read_File(std::string(GLYPHORA_REGRESSION_INPUTS) + "/webp-8000x8000-with-data-of-7x5.webp");
  ASSERT_FALSE(webp.empty());
  const struct {
    const char* name;
    testing::Bytes file;
  } cases[] = {{"a.gif", gif}, {"a.jpg", jpeg}, {"a.png", png}, {"a.webp", webp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Write_File(folder.Path(c.name), c.file);
    const Process_Result run = Run_Program("-o " + Quoted(folder.Path("out.txt")) + " " + Quoted(folder.Path(c.name)) +
                                           " 2>&1", "ulimit -v 150000; ");
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_EQ(run.out.rfind("glyphora: " + folder.Path(c.name) + ": ", 0), 0u) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.txt")));
  }
}

// Runs the program with `args` and standard output on a pseudo-terminal of
// `columns` columns, with the environment variables of `environment` set
// ("NAME=value") or unset ("NAME"); what it wrote there (standard error
// too), with the terminal's own line ends. It is to end with `exit_code`.
std::string Run_On_Terminal(unsigned short columns, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment = {}, int exit_code = 0) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = 24;
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return "forkpty failed";
  if (child == 0) {
    for (const std::string& variable : environment) {
      const size_t equals = variable.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(variable.c_str());
      } else {
        ::setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
      }
    }
    std::vector<char*> argv = {const_cast<char*>(GLYPHORA_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(GLYPHORA_PROGRAM, argv.data());
    ::_exit(127);
  }
  std::string shown;
  char buffer[4096];
  ssize_t got = 0;
  // Reading the terminal's side fails (EIO) once the program has ended.
  while ((got = ::read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<size_t>(got));
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code) << shown;
  return shown;
}

std::string Run_On_Terminal(unsigned short columns, const char* width) {
  return Run_On_Terminal(columns, {"-w", width});
}

TEST(Program, AutoWidthUnderAPseudoTerminal) {
  const std::string wide = Run_On_Terminal(100, "auto");
  EXPECT_EQ(wide.substr(0, wide.find('\r')), "■　文字数 50×46");
  const std::string narrow = Run_On_Terminal(30, "auto");
  EXPECT_EQ(narrow.substr(0, narrow.find('\r')), "■　文字数 20×18");
  // Each row is as wide as the terminal allows: 50 characters, 100 columns.
  const size_t row = wide.find('\n') + 1;
  EXPECT_EQ(wide.substr(row, wide.find('\r', row) - row).size(), 50u * 3);
  const std::string fixed = Run_On_Terminal(100, "70");
  EXPECT_EQ(fixed.substr(0, fixed.find('\r')), "■　文字数 70×65");
  // Through a pipe the default width.
  const Process_Result piped = Run_Program("-w auto");
  EXPECT_EQ(piped.out.substr(0, piped.out.find('\r')), "■　文字数 60×56");
}

// --color (auto) colours what goes to a real terminal at the depth its
// variables name, and nothing when NO_COLOR is set; a PNG is not written there.
TEST(Program, ColourOnAPseudoTerminal) {
  const std::vector<std::string> colour = {"-w", "20", "--color"};
  const std::string full = Run_On_Terminal(80, colour, {"COLORTERM=truecolor", "TERM=xterm", "NO_COLOR"});
  EXPECT_NE(full.find("\x1b[38;2;"), std::string::npos);
  const std::string two_fifty_six = Run_On_Terminal(80, colour, {"COLORTERM", "TERM=xterm-256color", "NO_COLOR"});
  EXPECT_NE(two_fifty_six.find("\x1b[38;5;"), std::string::npos);
  EXPECT_EQ(two_fifty_six.find("\x1b[38;2;"), std::string::npos);
  const std::string none = Run_On_Terminal(80, colour, {"COLORTERM=truecolor", "TERM=xterm-256color", "NO_COLOR=1"});
  EXPECT_EQ(none.find('\x1b'), std::string::npos);
  EXPECT_EQ(none, Run_On_Terminal(80, "20"));

  // Through a pipe the same command is plain.
  EXPECT_EQ(Run_Program("-w 20 --color", "export COLORTERM=truecolor; ").out, In_Process({"-w", "20"}));

  const std::string shown = Run_On_Terminal(80, {"-f", "png"}, {}, 1);
  // Standard error is the terminal too: the message, and no PNG.
  EXPECT_EQ(shown.find("PNG\r\n"), std::string::npos);
  EXPECT_NE(shown.find("standard output: is a terminal"), std::string::npos) << shown;
}

// The program's language comes from the environment: Japanese under a
// Japanese locale, for the help and for mistakes in options, reading and
// writing, and English otherwise; the text art is the same in both.
TEST(Program, SpeaksJapaneseUnderAJapaneseLocale) {
  const std::string unset = "unset LANGUAGE LC_ALL LC_MESSAGES LC_CTYPE LANG; ";
  const struct {
    const char* environment;
    const char* arguments;
    const char* expected_start;
  } cases[] = {
      {"LANG=ja_JP.UTF-8", "--help", "使用法: glyphora [オプション] [画像...]\n"},
      {"LC_ALL=ja_JP.UTF-8", "--help", "使用法: "},
      {"LC_MESSAGES=ja_JP.UTF-8", "--help", "使用法: "},
      {"LANG=C.UTF-8", "--help", "Usage: glyphora [options] [PICTURE...]\n"},
      {"LANG=ja_JP.UTF-8 LC_ALL=C", "--help", "Usage: "},
      {"LANG=ja_JP.UTF-8", "--colour 2>&1", "glyphora: '--colour' は知らないオプションです\n"},
      {"LANG=en_GB.UTF-8", "--colour 2>&1", "glyphora: unknown option '--colour'\n"},
      {"LANG=ja_JP.UTF-8", "/nonexistent/a.png 2>&1", "glyphora: /nonexistent/a.png: そのようなファイルやディレクトリはありません\n"},
      {"LANG=C", "/nonexistent/a.png 2>&1", "glyphora: /nonexistent/a.png: No such file or directory\n"},
      {"LANG=ja_JP.UTF-8", "2>&1 >/dev/full", "glyphora: 標準出力: 書き込めません\n"},
      {"LANG=C", "2>&1 >/dev/full", "glyphora: standard output: cannot be written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
    const Process_Result run = Run_Program(c.arguments, unset + "export " + c.environment + "; ");
    EXPECT_EQ(run.out.rfind(c.expected_start, 0), 0u) << run.out;
  }
  EXPECT_EQ(Run_Program("-c 5 -n", unset + "export LANG=ja_JP.UTF-8; ").out, In_Process({"-c", "5", "-n"}));
}

}  // namespace
}  // namespace glyphora::cli
