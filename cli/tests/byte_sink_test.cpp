// The descriptor sink: bytes reach the descriptor whole and in order, however
// the writes fall against its buffer, and a descriptor that refuses them makes
// every later call report the failure.
#include "cli/byte_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/picture_helpers.h"

namespace glyphora::cli {
namespace {

std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// `size` bytes that differ from those of any other write in the sequence.
std::string Bytes_Of_Write(size_t number, size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (number * 7 + i) % 26);
  return bytes;
}

TEST(Descriptor_Sink, WritesEverythingInOrder) {
  const struct {
    const char* name;
    std::vector<size_t> sizes;
  } cases[] = {
      {"nothing", {}},
      {"one line", {482}},
      {"lines past the buffer many times", std::vector<size_t>(300, 482)},
      {"one byte under, at and over 16 KiB", {16383, 1, 16384, 16385, 5}},
      {"a large write between small ones", {10, 100000, 10, 20000, 3}},
      {"empty writes", {0, 7, 0, 0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Scratch_Folder folder;
    const std::string path = folder.Path("out.txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
      Descriptor_Sink sink(fd);
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        const std::string bytes = Bytes_Of_Write(i, c.sizes[i]);
        expected += bytes;
        ASSERT_TRUE(sink.Write(bytes));
      }
      ASSERT_TRUE(sink.Flush());
      // A flush with nothing pending changes nothing.
      ASSERT_TRUE(sink.Flush());
    }
    ::close(fd);
    EXPECT_EQ(Read_File(path), expected);
  }
}

TEST(Descriptor_Sink, PendingBytesAreWrittenWhenTheSinkEnds) {
  testing::Scratch_Folder folder;
  const std::string path = folder.Path("out.txt");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  { Descriptor_Sink(fd).Write("■　文字数 60×56\r\n"); }
  ::close(fd);
  EXPECT_EQ(Read_File(path), "■　文字数 60×56\r\n");
}

TEST(Descriptor_Sink, ARefusedWriteFailsEveryLaterCall) {
  testing::Scratch_Folder folder;
  const std::string path = folder.Path("read-only.txt");
  std::ofstream(path) << "x";
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  Descriptor_Sink sink(fd);
  EXPECT_TRUE(sink.Write("short")) << "held in the buffer, not yet written";
  EXPECT_FALSE(sink.Flush());
  EXPECT_FALSE(sink.Write("more"));
  EXPECT_FALSE(sink.Write(std::string(100000, 'x')));
  EXPECT_FALSE(sink.Flush());
  ::close(fd);
  EXPECT_EQ(Read_File(path), "x");
}

}  // namespace
}  // namespace glyphora::cli
