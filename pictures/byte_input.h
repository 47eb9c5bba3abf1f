// The bytes of a picture as its reader takes them: from memory, from a file
// (which can be positioned, so that bytes passed over are never read) or from
// a stream such as standard input (read once, front to back, bytes passed
// over read and dropped). Only a small buffer is held, never the whole file.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glyphora::pictures {

class Byte_Input {
 public:
  static Byte_Input From_Memory(std::span<const uint8_t> bytes);
  static Byte_Input From_Stream(std::istream& in);
  // A descriptor that stays open, read as a stream (standard input).
  static Byte_Input From_Descriptor(int fd);
  // A file opened for reading; on failure `error` says why and the input is empty.
  static Byte_Input From_File(const std::string& path, std::string& error);

  Byte_Input(Byte_Input&&) noexcept;
  Byte_Input& operator=(Byte_Input&&) noexcept;
  ~Byte_Input();

  // Up to `wanted` bytes into `dest`; fewer only at the end or on a read
  // error (then Error() is set).
  size_t Read(uint8_t* dest, size_t wanted);
  // Passes over `count` bytes; false when the input ends first.
  bool Skip(uint64_t count);
  // The next buffered bytes, at least one unless the input has ended; they
  // count as read. For readers that take the input chunk by chunk.
  std::span<const uint8_t> Next_Chunk();
  // Whether the bytes still to come start with `signature`; reads nothing.
  bool Starts_With(std::string_view signature);
  // The first `count` of the bytes still to come (fewer only at the end, at
  // most the buffer's size); reads nothing. Valid until the next call.
  std::span<const uint8_t> Peek(size_t count);
  // True when no byte is left.
  bool Ended() { return pending_.empty() && !Fill(1); }

  uint64_t Position() const { return position_; }
  // The whole input's length when it is known before reading (memory, files).
  std::optional<uint64_t> Size() const { return size_; }
  // Why reading stopped early, or empty.
  const std::string& Error() const { return error_; }

 private:
  struct Origin;
  Byte_Input();
  bool Fill(size_t at_least);
  size_t Read_From_Origin(uint8_t* dest, size_t room);

  std::unique_ptr<Origin> origin_;
  uint8_t* Buffer();

  std::unique_ptr<uint8_t[]> buffer_;  // of buffer_size_ bytes; none for memory
  size_t buffer_size_ = 0;
  std::span<const uint8_t> pending_;  // buffered bytes not yet read
  uint64_t position_ = 0;             // of the first pending byte in the input
  std::optional<uint64_t> size_;
  std::string error_;
};

}  // namespace glyphora::pictures
