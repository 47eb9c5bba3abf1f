// The glyphora program itself, started as a process: its output and exit codes
// match the front end run in-process, through a pipe and through -o.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cli/glyphora_cli.h"
#include "cli/tests/picture_writers.h"
#include "cli/tests/scratch_folder.h"

namespace glyphora::cli {
namespace {

struct Process_Result {
  int exit_code = -1;
  std::string out;
};

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program with a shell command line suffix (arguments and redirections).
Process_Result Run_Program(const std::string& arguments) {
  const std::string command = Quoted(GLYPHORA_PROGRAM) + " " + arguments;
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

}  // namespace
}  // namespace glyphora::cli
