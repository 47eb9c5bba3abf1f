// The program on a terminal, as a process on a pseudo-terminal: the progress
// line of a run of several pictures (only on a terminal, never with -q), and
// art fitted to the rows: --height, and -w fit for a terminal of a set size.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "cli/progress_line.h"
#include "cli/terminal_fit.h"
#include "cli/tests/picture_helpers.h"
#include "cli/tests/run_in_process.h"

namespace glyphora::cli {
namespace {

using pictures::Rgb;
using testing::Bytes;
using testing::Glyphora;
using testing::Run_Output;
using testing::Scratch_Folder;

Bytes Grey_Bmp(int width, int height) {
  testing::Bmp_Layout layout{.width = width, .height = height, .bits = 24};
  layout.pixel = [](int x, int y) { return static_cast<uint32_t>(Rgb((x * 7 + y * 3) % 256, 128, 90)); };
  return testing::Make_Bmp(layout);
}

struct Terminal_Run {
  int exit_code = -1;
  std::string shown;  // what reached the terminal
};

// Runs the program with `args` on a pseudo-terminal of `columns` x `rows`;
// standard output goes to `output_file` instead when one is named.
Terminal_Run Run_On_Terminal(unsigned short columns, unsigned short rows, const std::vector<std::string>& args,
                             const std::string& output_file = {}) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  int terminal = -1;
  Terminal_Run run;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return run;
  if (child == 0) {
    if (!output_file.empty()) {
      const int fd = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
    }
    ::setenv("LANG", "C", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANGUAGE");
    std::vector<char*> argv = {const_cast<char*>(GLYPHORA_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(GLYPHORA_PROGRAM, argv.data());
    ::_exit(127);
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(terminal, buffer, sizeof buffer)) > 0) run.shown.append(buffer, static_cast<size_t>(got));
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The lines the progress drew: each between "\r" and the erase to its end.
std::vector<std::string> Progress_Drawings(const std::string& shown) {
  std::vector<std::string> lines;
  for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r', at + 1)) {
    const size_t erase = shown.find("\x1b[K", at);
    if (erase != std::string::npos && shown.find('\r', at + 1) >= erase) {
      lines.push_back(shown.substr(at + 1, erase - at - 1));
    }
  }
  return lines;
}

class Terminal_Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The third name is long, in full-width characters, with an escape sequence.
    for (const std::string name : {"one.bmp", "two.bmp", "写真の名前がとても長い画像\x1b[31m.bmp"}) {
      pictures_.push_back(folder_.Path(name));
      testing::Write_File(pictures_.back(), Grey_Bmp(300, 200));
    }
  }
  std::vector<std::string> With(std::vector<std::string> args) const {
    args.insert(args.end(), pictures_.begin(), pictures_.end());
    return args;
  }
  Scratch_Folder folder_;
  std::vector<std::string> pictures_;
};

TEST_F(Terminal_Pictures, ProgressLineOnlyOnATerminalCutToItsWidth) {
  const std::string out = folder_.Path("art.txt");
  const Terminal_Run run = Run_On_Terminal(30, 24, With({"-j", "2"}), out);
  EXPECT_EQ(run.exit_code, 0) << run.shown;
  const std::vector<std::string> drawn = Progress_Drawings(run.shown);
  ASSERT_GE(drawn.size(), 2u) << run.shown;
  EXPECT_EQ(drawn.front().rfind("0/3: ", 0), 0u) << drawn.front();
  for (const std::string& line : drawn) {
    EXPECT_LE(Display_Width(line), 29) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;  // the name's escape sequence is not passed on
  }
  // Cleared at the end: nothing of it stays on the terminal.
  EXPECT_EQ(run.shown.substr(run.shown.size() - 4), "\r\x1b[K");
  // The art went out whole, as without a terminal.
  const Run_Output plain = Glyphora(With({}));
  const Bytes written = testing::Read_File(out);
  EXPECT_EQ(std::string(written.begin(), written.end()), plain.out);

  // -q: no progress; one picture: none either.
  EXPECT_EQ(Run_On_Terminal(30, 24, With({"-q"}), out).shown, "");
  EXPECT_EQ(Run_On_Terminal(30, 24, {pictures_[0]}, out).shown, "");
  // -q keeps the messages the user needs.
  const Terminal_Run failed = Run_On_Terminal(80, 24, With({"-q", folder_.Path("missing.bmp")}), out);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.shown, "glyphora: " + folder_.Path("missing.bmp") + ": No such file or directory\r\n");
}

TEST_F(Terminal_Pictures, NoProgressLineWhenStandardErrorIsNoTerminal) {
  const std::string command = "'" + std::string(GLYPHORA_PROGRAM) + "' -j 2 '" + pictures_[0] + "' '" + pictures_[1] +
                              "' 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string err;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) err.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(err, "");
}

TEST(Progress_Text, CountTimeLeftAndNameWithinTheColumns) {
  EXPECT_EQ(Progress_Text(0, 40, std::nullopt, "cat.jpg", 80), "0/40: cat.jpg");
  EXPECT_EQ(Progress_Text(3, 40, 72.2, "cat.jpg", 80), "3/40, 1:13 left: cat.jpg");
  EXPECT_EQ(Progress_Text(3, 40, 3725, "cat.jpg", 80), "3/40, 1:02:05 left: cat.jpg");
  EXPECT_EQ(Progress_Text(3, 40, 5, "cat.jpg", 16), "3/40, 0:05 left");
  // Full-width characters take two columns, and are never cut in half.
  EXPECT_EQ(Progress_Text(1, 2, std::nullopt, "写真写真", 12), "1/2: 写真写");
  EXPECT_EQ(Progress_Text(1, 2, std::nullopt, "写真写真", 11), "1/2: 写真");
  EXPECT_EQ(Progress_Text(1, 2, std::nullopt, "a\nb\x1b[2J\xFF.bmp", 80), "1/2: a?b?[2J?.bmp");
  EXPECT_EQ(Display_Width("ab写真ｱ"), 7);
}

// --height: the widest art of at most N rows, the header counted unless it
// is left out, within -w when it is given; 20 when even that is taller.
TEST(Fit_To_Rows, HeightChoosesTheWidthByTheGrid) {
  Scratch_Folder folder;
  const struct {
    int width, height;
    std::vector<std::string> options;
    const char* header;  // the header line the art must have
    size_t lines;
  } cases[] = {
      {60, 56, {"--height", "40"}, "文字数 42×39", 40},
      {60, 56, {"--height", "40", "--no-header"}, "", 40},
      {640, 448, {"--height", "70"}, "文字数 100×69", 70},  // 448 / 640 is held as 0.699999988
      {100, 50, {"--height", "30"}, "文字数 59×29", 30},
      {100, 50, {"--height", "500"}, "文字数 160×80", 81},
      {100, 50, {"--height", "500", "-w", "70"}, "文字数 70×35", 36},
      {10, 100, {"--height", "30"}, "文字数 20×200", 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.options[1]);
    const std::string path = folder.Path("p.bmp");
    testing::Write_File(path, Grey_Bmp(c.width, c.height));
    std::vector<std::string> args = c.options;
    args.push_back(path);
    const Run_Output run = Glyphora(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    size_t lines = 0;
    for (size_t at = run.out.find("\r\n"); at != std::string::npos; at = run.out.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, c.lines);
    if (*c.header) {
      EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "■" + path + "　" + c.header);
    }
    // Standard input too, which is read twice.
    args.back() = "-";
    const Run_Output piped = Glyphora(args, Grey_Bmp(c.width, c.height));
    EXPECT_EQ(piped.out.substr(piped.out.find('\n')), run.out.substr(run.out.find('\n')));
  }
  EXPECT_EQ(Width_For_Rows(60, 56, 2, true, 160), 20);
  EXPECT_EQ(Rows_For_Terminal(30, std::nullopt), 29);
  EXPECT_EQ(Rows_For_Terminal(30, 12), 12);
}

// -w fit: the terminal's width and its rows but one, the header included;
// every picture of several its own width; an error without a terminal.
TEST(Fit_To_Rows, FitTakesTheTerminalBothWays) {
  Scratch_Folder folder;
  const std::string wide = folder.Path("wide.bmp"), tall = folder.Path("tall.bmp");
  testing::Write_File(wide, Grey_Bmp(200, 50));
  testing::Write_File(tall, Grey_Bmp(60, 56));
  // The terminal's own line ends follow the program's CR LF.
  const auto lines_of = [](const std::string& shown) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < shown.size();) {
      size_t end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      std::string line = shown.substr(at, end - at);
      while (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    return lines;
  };
  const struct {
    unsigned short columns, rows;
    std::vector<std::string> args;
    std::vector<std::string> headers;
    size_t lines;
  } cases[] = {
      {100, 30, {"-w", "fit", tall}, {"■" + tall + "　文字数 31×28"}, 29},
      {100, 30, {"-w", "fit", "--no-header", tall}, {}, 29},
      {60, 40, {"-w", "fit", wide}, {"■" + wide + "　文字数 30×7"}, 8},
      // --height lower than the terminal: the lower wins, and 20 is the narrowest.
      {100, 30, {"-w", "fit", "--height", "12", tall}, {"■" + tall + "　文字数 20×18"}, 19},
      {100, 30, {"-w", "fit", "-q", wide, tall},
       {"■" + wide + "　文字数 50×12", "■" + tall + "　文字数 31×28"}, 13 + 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const Terminal_Run run = Run_On_Terminal(c.columns, c.rows, c.args);
    EXPECT_EQ(run.exit_code, 0) << run.shown;
    std::vector<std::string> lines = lines_of(run.shown);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    EXPECT_EQ(lines.size(), c.lines);
    std::vector<std::string> headers;
    for (const std::string& line : lines) {
      if (line.rfind("■", 0) == 0) headers.push_back(line);
    }
    EXPECT_EQ(headers, c.headers);
  }
  const Run_Output piped = Glyphora({"-w", "fit", tall});
  EXPECT_EQ(piped.exit_code, 1);
  EXPECT_EQ(piped.err, "glyphora: standard output: is not a terminal; -w fit needs one (give -w N or --height N)\n");
}

}  // namespace
}  // namespace glyphora::cli
