// The progress line of a run of several pictures: one line on standard error,
// redrawn in place ("\r", the line, erase to its end), as many pictures done
// as there are, the time left and the name of the picture the output waits
// for, cut to the terminal's width; cleared before anything else is written
// to the terminal and at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_sink.h"

namespace glyphora::cli {

// The columns a text takes on a terminal: two for East Asian wide and
// full-width characters, none for combining marks, one for the rest.
int Display_Width(std::string_view utf8);

// The line's text for `columns` columns, at most columns - 1 of them (the
// last is left free, where a terminal would wrap): "3/40, 0:12 left: cat.jpg".
// Control characters and bytes that are not UTF-8 in the name are shown as
// "?", so that a file's name cannot move the cursor or reach the terminal's
// escape sequences.
std::string Progress_Text(size_t done, size_t total, std::optional<double> seconds_left, std::string_view name,
                          int columns);

class Progress_Line {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Draws nothing unless `shown`.
  Progress_Line(Byte_Sink& err, size_t total, bool shown, Clock clock = std::chrono::steady_clock::now);
  ~Progress_Line() { Clear(); }

  // Draws the line afresh; more often than ten times a second only when the
  // count has changed.
  void Show(size_t done, std::string_view name);
  // Takes the line away, until the next Show.
  void Clear();

 private:
  Byte_Sink& err_;
  size_t total_;
  bool shown_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_, last_drawn_;
  size_t last_done_ = SIZE_MAX;
  bool on_screen_ = false;
};

}  // namespace glyphora::cli
