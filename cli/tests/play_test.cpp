// --play on a pseudo-terminal: the frames drawn in place, one over the other,
// each header naming its frame; the cursor hidden while they play and shown
// again at the end; the loop count obeyed; and Ctrl+C (SIGINT) or SIGTERM
// ending the playing cleanly with the last frame left in place, exit status
// 128 + the signal, as a shell reports a program the signal ended.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/picture_helpers.h"

namespace glyphora::cli {
namespace {

using testing::Bytes;
using testing::Gif_Frame;

const std::string Hide_Cursor = "\x1b[?25l";
const std::string Show_Cursor = "\x1b[?25h";

// Three frames of 40 x 30, 30 ms each.
Bytes Three_Frames(int loop_count) {
  const std::vector<GifColorType> colours = {{0, 0, 0}, {90, 90, 90}, {180, 180, 180}, {255, 255, 255}};
  std::vector<Gif_Frame> frames;
  for (int shift = 0; shift < 3; ++shift) {
    Gif_Frame frame;
    frame.width = 40;
    frame.height = 30;
    frame.delay_centiseconds = 3;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) frame.indexes.push_back(static_cast<uint8_t>((x / 5 + shift) % 4));
    }
    frames.push_back(frame);
  }
  return testing::Make_Gif(40, 30, colours, frames, loop_count);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

struct Played {
  std::string shown;  // what the program wrote to the terminal
  int status = -1;    // its exit status; -1 when it did not exit
  bool echo = false;  // whether the terminal echoes typed keys once it has ended
};

// Runs the program with `args` on a pseudo-terminal (standard input, output
// and error); once `frames_before_signal` frame headers have been drawn,
// sends it `signal_number` (0: none, it is to end by itself).
Played Play_On_Terminal(const std::vector<std::string>& args, int signal_number = 0, size_t frames_before_signal = 0) {
  winsize size{};
  size.ws_col = 120;
  size.ws_row = 50;
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return {"forkpty failed", -1};
  if (child == 0) {
    std::vector<char*> argv = {const_cast<char*>(GLYPHORA_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(GLYPHORA_PROGRAM, argv.data());
    ::_exit(127);
  }
  Played played;
  bool signalled = false;
  char buffer[4096];
  ssize_t got = 0;
  // Reading the terminal's side fails (EIO) once the program has ended.
  while ((got = ::read(terminal, buffer, sizeof buffer)) > 0) {
    played.shown.append(buffer, static_cast<size_t>(got));
    if (signal_number && !signalled && Count(played.shown, "　コマ ") >= frames_before_signal) {
      ::kill(child, signal_number);
      signalled = true;
    }
  }
  termios modes{};
  played.echo = ::tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) && (modes.c_lflag & ICANON);
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) played.status = WEXITSTATUS(status);
  return played;
}

TEST(Play, DrawsTheFramesInPlaceAsOftenAsTheLoopCountSays) {
  testing::Scratch_Folder folder;
  const std::string gif = folder.Path("three.gif");
  testing::Write_File(gif, Three_Frames(1));  // played twice: once and once again
  const Played played = Play_On_Terminal({"-w", "20", "--play", gif});
  ASSERT_EQ(played.status, 0) << played.shown;
  const std::string& shown = played.shown;
  // The cursor hidden first, shown last, after the last frame.
  EXPECT_EQ(shown.find(Hide_Cursor), 0u) << shown;
  EXPECT_EQ(shown.rfind(Show_Cursor), shown.size() - Show_Cursor.size());
  EXPECT_EQ(Count(shown, Hide_Cursor), 1u);
  EXPECT_EQ(Count(shown, Show_Cursor), 1u);
  // Six frames, each after the first drawn over the one before: up the 16
  // lines of a frame (its header and 15 rows), the rest of the screen cleared.
  EXPECT_EQ(Count(shown, "コマ 1/3　文字数 20×15"), 2u);
  EXPECT_EQ(Count(shown, "コマ 3/3　文字数 20×15"), 2u);
  EXPECT_EQ(Count(shown, "\r\x1b[16A\x1b[J"), 5u);
  EXPECT_LT(shown.find("コマ 1/3"), shown.find("コマ 2/3"));
  // The last frame left in place above the cursor (the terminal turns each
  // line end into CR CR LF).
  const size_t last = shown.rfind("\x1b[J") + 3;
  const std::string last_frame = shown.substr(last, shown.size() - Show_Cursor.size() - 4 - last);
  EXPECT_NE(last_frame.find("■" + gif + "　コマ 3/3　文字数 20×15\r\r\n"), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - Show_Cursor.size() - 4, 4), "\x1b[0m");
}

TEST(Play, ASignalEndsItCleanly) {
  testing::Scratch_Folder folder;
  const std::string gif = folder.Path("for-ever.gif");
  testing::Write_File(gif, Three_Frames(0));  // for ever
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    const Played played = Play_On_Terminal({"-w", "20", "--color=256", "--fine", "--play", gif}, signal_number, 4);
    EXPECT_EQ(played.status, 128 + signal_number) << played.shown;
    EXPECT_NE(played.shown.find("\x1b[38;5;"), std::string::npos);  // in colour
    EXPECT_GE(Count(played.shown, "　コマ "), 4u);
    EXPECT_EQ(played.shown.rfind(Show_Cursor), played.shown.size() - Show_Cursor.size());
    EXPECT_TRUE(played.echo);
  }
}

TEST(Play, AStillPictureIsShownOnce) {
  const Played played = Play_On_Terminal({"-w", "20", "--play"});
  EXPECT_EQ(played.status, 0) << played.shown;
  EXPECT_EQ(Count(played.shown, "■　コマ 1/1　文字数 20×18\r\r\n"), 1u);
  EXPECT_EQ(played.shown.rfind(Show_Cursor), played.shown.size() - Show_Cursor.size());
}

}  // namespace
}  // namespace glyphora::cli
