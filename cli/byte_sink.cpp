/*
 * Gathers small writes in memory and hands them to a descriptor with write(2), or passes bytes on
 * to a C++ stream. For a descriptor, Write and Flush both end in Write_All, whose failed_ flag is
 * never cleared: after one failure nothing more is sent and each later Write or Flush returns
 * false.
 */
#include "cli/byte_sink.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

namespace glyphora::cli {

namespace {

// Small enough that a short output touches few pages, large enough that a
// long one takes few system calls.
constexpr size_t Buffer_Bytes = 16384;

}  // namespace

Descriptor_Sink::Descriptor_Sink(int fd) : fd_(fd) { pending_.reserve(Buffer_Bytes); }

bool Descriptor_Sink::Write(std::string_view bytes) {
  // What is held must go out first to keep the order: with 16000 bytes pending, a write of 500
  // empties the buffer and is then buffered itself.
  if (pending_.size() + bytes.size() > Buffer_Bytes) Flush();
  if (bytes.size() >= Buffer_Bytes) return Write_All(bytes);
  pending_.append(bytes);
  return !failed_;
}

std::optional<int> Descriptor_Sink::Terminal_Columns() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

std::optional<int> Descriptor_Sink::Terminal_Rows() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return std::nullopt;
  return size.ws_row;
}

bool Descriptor_Sink::Is_Terminal() const { return ::isatty(fd_) == 1; }

bool Descriptor_Sink::Flush() {
  Write_All(pending_);
  pending_.clear();
  return !failed_;
}

bool Descriptor_Sink::Write_All(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size() && !failed_) {
    const ssize_t count = ::write(fd_, bytes.data() + done, bytes.size() - done);
    // A call interrupted by a signal wrote nothing and is repeated; a short count only moves
    // `done` on.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(count);
  }
  return !failed_;
}

bool Stream_Sink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

bool Stream_Sink::Flush() { return static_cast<bool>(out_.flush()); }

}  // namespace glyphora::cli
