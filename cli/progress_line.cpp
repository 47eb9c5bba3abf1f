/*
 * Measures and cuts UTF-8 text by terminal columns and draws a self-overwriting line from it. Show
 * limits how often the line is drawn and estimates the time left, Progress_Text joins the pieces
 * and cuts them to the width, and Clear erases what Show drew. Cutting and measuring share one
 * decoder and one width rule, so they agree on how many columns a text takes.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "messages/messages.h"

namespace glyphora::cli {

using messages::_;
using messages::Format;

namespace {

// The code point of the UTF-8 sequence at `at`, and its length; nothing for a
// byte that starts no valid sequence.
std::optional<char32_t> Next_Code_Point(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  // Leads 0x80 to 0xC1 get 0: continuation bytes, and two that could only begin overlong forms.
  // Leads from 0xF5 up fall into the 3 case here and are refused on the next line.
  const size_t count = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (count == 0 || lead >= 0xF5 || at + count > text.size()) return std::nullopt;
  // Keeps the lead's payload bits: for E3 81 82 the mask is 0x0F, and the loop goes 3, 0xC1,
  // 0x3042.
  char32_t code = lead & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    // length is still 1 here, so the caller steps over one byte and tries again at the next.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses surrogates and overlong forms, such as E0 80 80, which decodes to 0.
  if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) || code < (count == 3 ? 0x800u : count == 4 ? 0x10000u : 0u))
    return std::nullopt;
  length = count;
  return code;
}

bool Is_Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool Is_Combining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x3099 && c <= 0x309A) ||
         (c >= 0xFE00 && c <= 0xFE0F);
}

bool Is_Control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Combining is tested first because 0x3099 and 0x309A also lie in a wide range.
int Width_Of(char32_t c) { return Is_Combining(c) ? 0 : Is_Wide(c) ? 2 : 1; }

// The text with every control character and stray byte made "?", cut to at
// most `columns` columns.
std::string Shown_Within(std::string_view text, int columns) {
  std::string shown;
  int used = 0;
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    const std::optional<char32_t> code = Next_Code_Point(text, at, length);
    const bool plain = code && !Is_Control(*code);
    const int width = plain ? Width_Of(*code) : 1;
    // A wide character is never halved: with 4 of 5 columns used, the text ends at 4.
    if (used + width > columns) break;
    shown += plain ? std::string(text.substr(at, length)) : std::string("?");
    used += width;
    at += length;
  }
  return shown;
}

std::string Clock_Text(double seconds) {
  // Rounded up, so 11.2 seconds shows as 0:12; 3725 gives 1:02:05.
  const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return (hours > 0 ? std::to_string(hours) + ":" + two(minutes) : std::to_string(minutes)) + ":" + two(rest);
}

}  // namespace

int Display_Width(std::string_view utf8) {
  int width = 0;
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 1;
    const std::optional<char32_t> code = Next_Code_Point(utf8, at, length);
    width += code && !Is_Control(*code) ? Width_Of(*code) : 1;
    at += length;
  }
  return width;
}

std::string Progress_Text(size_t done, size_t total, std::optional<double> seconds_left, std::string_view name,
                          int columns) {
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  const std::string head = seconds_left ? Format(_("%s, %s left: "), {count, Clock_Text(*seconds_left)})
                                        : count + ": ";
  return Shown_Within(head + std::string(name), columns - 1);
}

Progress_Line::Progress_Line(Byte_Sink& err, size_t total, bool shown, Clock clock)
    : err_(err), total_(total), shown_(shown), clock_(std::move(clock)), start_(clock_()) {}

void Progress_Line::Show(size_t done, std::string_view name) {
  if (!shown_) return;
  const auto now = clock_();
  // A changed name alone waits out the 100 ms; after Clear the line is redrawn at once.
  if (done == last_done_ && on_screen_ && now - last_drawn_ < std::chrono::milliseconds(100)) return;
  last_done_ = done;
  last_drawn_ = now;
  std::optional<double> left;
  // Nothing done gives no pace to reckon from, and would divide by zero. 3 of 40 done in 6 seconds
  // leaves 6 / 3 * 37 = 74 seconds.
  if (done > 0) {
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    left = elapsed / static_cast<double>(done) * static_cast<double>(total_ - done);
  }
  const int columns = err_.Terminal_Columns().value_or(80);
  err_.Write("\r" + Progress_Text(done, total_, left, name, columns) + "\x1b[K");
  err_.Flush();
  on_screen_ = true;
}

void Progress_Line::Clear() {
  // Makes repeated calls, and the destructor's, write nothing when no line is drawn.
  if (!on_screen_) return;
  err_.Write("\r\x1b[K");
  err_.Flush();
  on_screen_ = false;
}

}  // namespace glyphora::cli
