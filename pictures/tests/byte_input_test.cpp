// Reading picture bytes from memory, a file and a stream: the same bytes and
// positions from each, across the buffer's refills, with skips that a file
// answers by positioning and a stream by reading past.
#include "pictures/byte_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/tests/picture_writers.h"
#include "pictures/tests/scratch_folder.h"

namespace glyphora::pictures {
namespace {

TEST(Byte_Input, SameBytesFromMemoryFileAndStream) {
  testing::Bytes bytes(40000);
  // `i * 7` alone would repeat every 256 bytes; `i / 251` shifts it, so byte 0 is 0 but byte 256
  // is 1. Bytes taken from the wrong part of the buffer then do not pass for the right ones.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  testing::Scratch_Folder folder;
  testing::Write_File(folder.Path("bytes"), bytes);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  std::string error;
  std::vector<std::pair<std::string, Byte_Input>> inputs;
  inputs.emplace_back("memory", Byte_Input::From_Memory(bytes));
  inputs.emplace_back("file", Byte_Input::From_File(folder.Path("bytes"), error));
  inputs.emplace_back("stream", Byte_Input::From_Stream(stream));
  ASSERT_EQ(error, "");

  // `at` is where the input should stand before the read. A failed ASSERT leaves only this lambda,
  // so the checks after the call still run.
  const auto expect_read = [&](Byte_Input& input, size_t at, size_t count) {
    std::vector<uint8_t> got(count);
    ASSERT_EQ(input.Read(got.data(), count), count);
    EXPECT_EQ(got, std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + count)));
    EXPECT_EQ(input.Position(), at + count);
  };
  for (auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    // Built from iterators because the first byte is 0, which would end a C string at once.
    const std::string start(bytes.begin(), bytes.begin() + 3);
    EXPECT_TRUE(input.Starts_With(start));
    // The first two bytes match and the third is 14, not '?', so a comparison that stops early is
    // caught.
    EXPECT_FALSE(input.Starts_With(start.substr(0, 2) + "?"));
    const std::span<const uint8_t> front = input.Peek(12);
    EXPECT_TRUE(std::equal(front.begin(), front.end(), bytes.begin()) && front.size() == 12);
    EXPECT_EQ(input.Position(), 0u) << "a look at the start reads nothing";
    expect_read(input, 0, 10);
    ASSERT_TRUE(input.Skip(20000));  // past the first refill
    expect_read(input, 20010, 17000);  // across the next ones
    // Lands exactly on the end: 10 + 20000 + 17000 + 2990 = 40000. Ended must then be true without
    // a read having failed first.
    ASSERT_TRUE(input.Skip(2990));
    EXPECT_TRUE(input.Ended());
    EXPECT_TRUE(input.Peek(12).empty());
    EXPECT_FALSE(input.Skip(1));
    uint8_t byte = 0;
    EXPECT_EQ(input.Read(&byte, 1), 0u);
    // Asking for more at the end gives false or a count of 0, and is not an error; callers have to
    // look at the count.
    EXPECT_EQ(input.Error(), "");
  }
}

// Reads as large as the buffer or larger, some after part of a buffer, one
// running past the end: the bytes, positions and counts of small ones.
TEST(Byte_Input, LargeReadsGiveTheSameBytes) {
  testing::Bytes bytes(70000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 257);
  testing::Scratch_Folder folder;
  testing::Write_File(folder.Path("bytes"), bytes);
  for (const std::string kind : {"memory", "file", "stream"}) {
    SCOPED_TRACE(kind);
    // Made anew for each kind, so the stream starts at its first byte.
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    std::string error;
    Byte_Input input = kind == "memory" ? Byte_Input::From_Memory(bytes)
                       : kind == "file" ? Byte_Input::From_File(folder.Path("bytes"), error)
                                        : Byte_Input::From_Stream(stream);
    ASSERT_EQ(error, "");
    size_t at = 0;
    // Together 66397 bytes, which leaves 3603 of the 70000 for the last read.
    for (const size_t count : {size_t{10}, size_t{30000}, size_t{16384}, size_t{3}, size_t{20000}}) {
      std::vector<uint8_t> got(count);
      ASSERT_EQ(input.Read(got.data(), count), count);
      EXPECT_EQ(got, std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at + count)));
      at += count;
      EXPECT_EQ(input.Position(), at);
    }
    std::vector<uint8_t> rest(20000);
    // Asks for 20000 and gets the 3603 that are left: a short count, with the position at the end
    // and no error.
    ASSERT_EQ(input.Read(rest.data(), rest.size()), bytes.size() - at);
    // Compares only as many bytes as the file had left; the remainder of `rest` was not filled.
    EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), rest.begin()));
    EXPECT_EQ(input.Position(), bytes.size());
    EXPECT_TRUE(input.Ended());
    EXPECT_EQ(input.Error(), "");
  }
}

TEST(Byte_Input, SkipPastTheEndFails) {
  const testing::Bytes bytes(100, 0x5A);
  testing::Scratch_Folder folder;
  testing::Write_File(folder.Path("bytes"), bytes);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  std::string error;
  Byte_Input file = Byte_Input::From_File(folder.Path("bytes"), error);
  Byte_Input from_stream = Byte_Input::From_Stream(stream);
  Byte_Input memory = Byte_Input::From_Memory(bytes);
  for (Byte_Input* input : {&file, &from_stream, &memory}) {
    EXPECT_TRUE(input->Skip(60));
    // 60 + 41 is one byte too many. The skip fails, yet the input then stands at its end and not
    // back at 60, and this holds for all three kinds.
    EXPECT_FALSE(input->Skip(41));
    EXPECT_TRUE(input->Ended());
  }
}

TEST(Byte_Input, FolderAndMissingFileAreRefused) {
  testing::Scratch_Folder folder;
  std::string error;
  // The input returned is dropped, as the reason in `error` is the only thing checked.
  Byte_Input::From_File(folder.Path(""), error);
  EXPECT_EQ(error, "is a folder, not a picture");
  // Emptied so that the next message can only come from the second call.
  error.clear();
  Byte_Input::From_File(folder.Path("missing"), error);
  // The system's own wording for a missing file, so this line depends on the platform.
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace glyphora::pictures
