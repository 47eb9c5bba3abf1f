// Reading a picture file whole and choosing its decoder by its signature.
#include "cli/picture_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glyphora::cli {

namespace {

// Far beyond any picture the program can hold; guards memory against a
// stream that never ends.
constexpr size_t Max_File_Bytes = size_t{1} << 30;

// The length is compared first, so memcmp does not read past a short file. A signature written as
// a literal must hold no zero byte, which would end it early.
bool Starts_With(std::span<const uint8_t> bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

}  // namespace

Decode_Result Decode_Picture(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Decode_Result::Failure("the file is empty");
  if (Starts_With(bytes, "BM")) return Decode_Bmp(bytes);
  if (Starts_With(bytes, "GIF87a") || Starts_With(bytes, "GIF89a")) return Decode_Gif(bytes);
  if (Starts_With(bytes, "\xFF\xD8\xFF")) return Decode_Jpeg(bytes);
  if (Starts_With(bytes, "\x89PNG\r\n\x1A\n")) return Decode_Png(bytes);
  return Decode_Result::Failure("not a BMP, GIF, JPEG or PNG picture");
}

namespace {

Read_Result Read_Whole_Descriptor(int fd) {
  Read_Result result;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before data arrived; this is no failure, so it is tried
      // again.
      if (errno == EINTR) continue;
      result.error = std::strerror(errno);
      result.bytes.clear();
      return result;
    }
    if (got == 0) return result;
    // Tested before the block is added, so the limit itself is still accepted and the vector does
    // not grow past it.
    if (result.bytes.size() + static_cast<size_t>(got) > Max_File_Bytes) {
      result.error = "the file is too large to be a picture";
      result.bytes.clear();
      return result;
    }
    result.bytes.insert(result.bytes.end(), buffer, buffer + got);
  }
}

}  // namespace

Read_Result Read_Whole_Stream(std::istream& in) {
  Read_Result result;
  char buffer[65536];
  // The last block is usually short: read then fails but gcount is above zero, and its bytes must
  // still be kept.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (result.bytes.size() + static_cast<size_t>(in.gcount()) > Max_File_Bytes) {
      return {{}, "the input is too large to be a picture"};
    }
    result.bytes.insert(result.bytes.end(), buffer, buffer + in.gcount());
  }
  // Reaching the end also stops the loop, so only bad() tells a real read error from it.
  if (in.bad()) return {{}, "the input cannot be read"};
  return result;
}

Read_Result Read_Whole_File(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, std::strerror(errno)};
  struct stat info {};
  Read_Result result;
  // A folder can be opened for reading and would fail only at the first read, so it is told apart
  // here. Asking the open descriptor rather than the path describes the very file that will be
  // read.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    result.error = "is a folder, not a picture";
  } else {
    result = Read_Whole_Descriptor(fd);
  }
  ::close(fd);
  return result;
}

}  // namespace glyphora::cli
