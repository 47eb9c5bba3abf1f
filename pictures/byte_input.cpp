// Buffered reading from memory, a file descriptor or a stream.
#include "pictures/byte_input.h"
#include "messages/messages.h"
#include "messages/system_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace glyphora::pictures {

using messages::_;
using messages::System_Error_Text;

namespace {

// Small enough that a reader that seeks from row to row does not read much
// more than it needs; large enough that a reader that takes everything makes
// few system calls.
constexpr size_t Buffer_Bytes = 16384;

}  // namespace

struct Byte_Input::Origin {
  std::span<const uint8_t> memory;  // when reading from memory
  int fd = -1;                       // when reading from a file or descriptor
  bool owned = false;                // closed at the end
  bool seekable = false;
  std::istream* stream = nullptr;  // when reading from a stream

  ~Origin() {
    if (fd >= 0 && owned) ::close(fd);
  }
};

Byte_Input::Byte_Input() : origin_(std::make_unique<Origin>()) {}
Byte_Input::Byte_Input(Byte_Input&&) noexcept = default;
Byte_Input& Byte_Input::operator=(Byte_Input&&) noexcept = default;
Byte_Input::~Byte_Input() = default;

Byte_Input Byte_Input::From_Memory(std::span<const uint8_t> bytes) {
  Byte_Input input;
  input.origin_->memory = bytes;
  input.pending_ = bytes;
  input.size_ = bytes.size();
  return input;
}

Byte_Input Byte_Input::From_Stream(std::istream& in) {
  Byte_Input input;
  input.origin_->stream = &in;
  input.buffer_size_ = Buffer_Bytes;
  return input;
}

Byte_Input Byte_Input::From_Descriptor(int fd) {
  Byte_Input input;
  input.origin_->fd = fd;
  input.buffer_size_ = Buffer_Bytes;
  return input;
}

Byte_Input Byte_Input::From_File(const std::string& path, std::string& error) {
  Byte_Input input;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = System_Error_Text(errno);
    return input;
  }
  input.origin_->fd = fd;
  input.origin_->owned = true;
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error = _("is a folder, not a picture");
      input.origin_ = std::make_unique<Origin>();
      return input;
    }
    if (S_ISREG(info.st_mode)) {
      input.origin_->seekable = true;
      input.size_ = static_cast<uint64_t>(info.st_size);
    }
  }
  input.buffer_size_ = Buffer_Bytes;
  return input;
}

// One read from the file or stream into `dest`: 0 at the end or on an error.
size_t Byte_Input::Read_From_Origin(uint8_t* dest, size_t room) {
  Origin& origin = *origin_;
  if (!error_.empty()) return 0;
  if (origin.stream != nullptr) {
    origin.stream->read(reinterpret_cast<char*>(dest), static_cast<std::streamsize>(room));
    if (origin.stream->bad()) error_ = _("the input cannot be read");
    return static_cast<size_t>(origin.stream->gcount());
  }
  if (origin.fd < 0) return 0;  // memory has no more than it holds
  for (;;) {
    const ssize_t count = ::read(origin.fd, dest, room);
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) {
      error_ = System_Error_Text(errno);
      return 0;
    }
  }
}

// Replaces the empty pending bytes with at least `at_least` more (fewer at the end).
bool Byte_Input::Fill(size_t at_least) {
  if (!pending_.empty()) return true;
  if (buffer_size_ == 0) return false;  // memory holds no more than it had
  const size_t wanted = std::min(std::max(at_least, size_t{1}), buffer_size_);
  size_t got = 0;
  while (got < wanted) {
    const size_t count = Read_From_Origin(Buffer() + got, buffer_size_ - got);
    if (count == 0) break;
    got += count;
  }
  pending_ = std::span<const uint8_t>(Buffer(), got);
  return got > 0;
}

// Taken when first read into: an input that is never read costs nothing.
uint8_t* Byte_Input::Buffer() {
  // Left uninitialised, as make_unique_for_overwrite would leave it (which the
  // web build's C++ library lacks): every byte is read into before it is used.
  if (!buffer_) buffer_ = std::unique_ptr<uint8_t[]>(new uint8_t[buffer_size_]);
  return buffer_.get();
}

size_t Byte_Input::Read(uint8_t* dest, size_t wanted) {
  size_t done = 0;
  while (done < wanted) {
    if (pending_.empty() && buffer_size_ > 0 && wanted - done >= buffer_size_) {
      // As much as the buffer holds or more: straight into `dest`, saving a copy.
      const size_t count = Read_From_Origin(dest + done, wanted - done);
      if (count == 0) break;
      position_ += count;
      done += count;
      continue;
    }
    if (pending_.empty() && !Fill(wanted - done)) break;
    const size_t take = std::min(wanted - done, pending_.size());
    std::memcpy(dest + done, pending_.data(), take);
    pending_ = pending_.subspan(take);
    position_ += take;
    done += take;
  }
  return done;
}

bool Byte_Input::Skip(uint64_t count) {
  if (count <= pending_.size()) {
    pending_ = pending_.subspan(static_cast<size_t>(count));
    position_ += count;
    return true;
  }
  count -= pending_.size();
  position_ += pending_.size();
  pending_ = {};
  Origin& origin = *origin_;
  if (origin.seekable) {
    // A file of known size: past its end is the end of the input.
    if (count > *size_ - std::min(position_, *size_)) {
      position_ = *size_;
      ::lseek(origin.fd, 0, SEEK_END);
      return false;
    }
    if (::lseek(origin.fd, static_cast<off_t>(position_ + count), SEEK_SET) < 0) {
      error_ = System_Error_Text(errno);
      return false;
    }
    position_ += count;
    return true;
  }
  while (count > 0) {
    if (!Fill(1)) return false;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(count, pending_.size()));
    pending_ = pending_.subspan(take);
    position_ += take;
    count -= take;
  }
  return true;
}

std::span<const uint8_t> Byte_Input::Next_Chunk() {
  if (pending_.empty()) Fill(buffer_size_);
  const std::span<const uint8_t> chunk = pending_;
  position_ += chunk.size();
  pending_ = {};
  return chunk;
}

bool Byte_Input::Starts_With(std::string_view signature) {
  const std::span<const uint8_t> front = Peek(signature.size());
  return front.size() == signature.size() && std::memcmp(front.data(), signature.data(), signature.size()) == 0;
}

std::span<const uint8_t> Byte_Input::Peek(size_t count) {
  // Gathers `count` bytes at the front of the buffer.
  if (pending_.size() < count && buffer_size_ != 0) {
    uint8_t* buffer = Buffer();
    if (!pending_.empty()) std::memmove(buffer, pending_.data(), pending_.size());
    size_t got = pending_.size();
    while (got < count) {
      const size_t read = Read_From_Origin(buffer + got, buffer_size_ - got);
      if (read == 0) break;
      got += read;
    }
    pending_ = std::span<const uint8_t>(buffer, got);
  }
  return pending_.first(std::min(count, pending_.size()));
}

}  // namespace glyphora::pictures
