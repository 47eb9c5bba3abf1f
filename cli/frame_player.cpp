// Each frame is drawn over the one before: the cursor goes back up to the
// first line of the last frame, the screen below it is cleared, and the new
// frame is written in one go, so that the terminal shows no half frame. The
// lines of a frame are counted as it is written (every line ends in CR LF).
//
// The signal handlers only note the signal; the player looks between frames,
// and sleeps in short steps so that it answers at once.
#include "cli/frame_player.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "messages/messages.h"

namespace glyphora::cli {

namespace {

volatile std::sig_atomic_t Signal_Caught = 0;

extern "C" void Note_Signal(int signal_number) { Signal_Caught = signal_number; }

constexpr int Handled_Signals[] = {SIGINT, SIGTERM};
constexpr auto Sleep_Step = std::chrono::milliseconds(20);

const std::string_view Hide_Cursor = "\x1b[?25l";
// Colours back to the terminal's own, and the cursor shown.
const std::string_view Restore_Cursor = "\x1b[0m\x1b[?25h";

// The signal handlers while the frames play, and the echo of typed keys off
// on a terminal standard input; both put back as they were when it ends.
class Terminal_State {
 public:
  Terminal_State() {
    Signal_Caught = 0;
    struct sigaction noting {};
    noting.sa_handler = Note_Signal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;  // writes go on; only the sleep is cut short
    for (size_t i = 0; i < std::size(Handled_Signals); ++i) ::sigaction(Handled_Signals[i], &noting, &old_actions_[i]);
    if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &old_modes_) == 0) {
      termios quiet = old_modes_;
      quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON));
      modes_changed_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
  }
  ~Terminal_State() {
    if (modes_changed_) ::tcsetattr(STDIN_FILENO, TCSANOW, &old_modes_);
    for (size_t i = 0; i < std::size(Handled_Signals); ++i) ::sigaction(Handled_Signals[i], &old_actions_[i], nullptr);
  }
  Terminal_State(const Terminal_State&) = delete;
  Terminal_State& operator=(const Terminal_State&) = delete;

 private:
  struct sigaction old_actions_[std::size(Handled_Signals)] {};
  termios old_modes_{};
  bool modes_changed_ = false;
};

// Passes the bytes on, counting the lines.
class Line_Counting_Sink : public Byte_Sink {
 public:
  explicit Line_Counting_Sink(Byte_Sink& out) : out_(out) {}
  bool Write(std::string_view bytes) override {
    lines_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    return out_.Write(bytes);
  }
  bool Flush() override { return out_.Flush(); }
  std::optional<int> Terminal_Columns() const override { return out_.Terminal_Columns(); }
  bool Is_Terminal() const override { return out_.Is_Terminal(); }
  int Lines() const { return lines_; }

 private:
  Byte_Sink& out_;
  int lines_ = 0;
};

// Waits until `until`, or a signal.
void Wait_Until(std::chrono::steady_clock::time_point until) {
  while (Signal_Caught == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, Sleep_Step));
  }
}

}  // namespace

Play_Result Play_Frames(pictures::Animation& animation, const Frame_Writer& write_frame, Byte_Sink& terminal) {
  Play_Result result;
  const Terminal_State state;
  terminal.Write(Hide_Cursor);
  int lines_shown = 0;  // of the frame on the terminal, which the next one replaces
  int passes = 0;
  while (Signal_Caught == 0) {
    std::string error;
    if (!animation.Next(error)) {
      if (!error.empty()) {
        result.error = error;
        break;
      }
      ++passes;
      const bool loops_ended = animation.Loop_Count() != 0 && passes >= animation.Loop_Count();
      if (loops_ended || animation.Frame_Count() <= 1) break;
      if (!animation.Rewind(result.error)) break;
      continue;
    }
    const auto shown_at = std::chrono::steady_clock::now();
    if (lines_shown > 0) terminal.Write("\r\x1b[" + std::to_string(lines_shown) + "A\x1b[J");
    Line_Counting_Sink counted(terminal);
    if (!write_frame(counted, error) || !terminal.Flush()) {
      result.error = error.empty() ? messages::_("cannot be written") : error;
      break;
    }
    lines_shown = counted.Lines();
    Wait_Until(shown_at + std::chrono::milliseconds(animation.Delay_Ms()));
  }
  terminal.Write(Restore_Cursor);
  terminal.Flush();
  result.signal = Signal_Caught;
  return result;
}

}  // namespace glyphora::cli
