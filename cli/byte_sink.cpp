#include "cli/byte_sink.h"

#include <unistd.h>

#include <cerrno>
#include <ostream>

namespace glyphora::cli {

namespace {

constexpr size_t Buffer_Bytes = 65536;

}  // namespace

bool Descriptor_Sink::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= Buffer_Bytes) return Flush();
  return !failed_;
}

bool Descriptor_Sink::Flush() {
  size_t done = 0;
  while (done < pending_.size() && !failed_) {
    const ssize_t count = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(count);
  }
  pending_.clear();
  return !failed_;
}

bool Stream_Sink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

bool Stream_Sink::Flush() { return static_cast<bool>(out_.flush()); }

}  // namespace glyphora::cli
