// Starts_As_Picture, which tells the front end's folder walk which files are
// pictures, says yes to every file a reader opens (the fuzzing seeds of every
// format, the regression inputs) and no to other bytes, reading nothing.
#include <gtest/gtest.h>

#include <string_view>

#include "pictures/byte_input.h"
#include "pictures/row_source.h"
#include "pictures/tests/files_under.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

TEST(Starts_As_Picture, EveryFileAReaderOpens) {
  size_t opened = 0;
  for (const char* folder : {GLYPHORA_FUZZ_SEEDS, GLYPHORA_REGRESSION_INPUTS}) {
    for (const auto& file : testing::Files_Under(folder)) {
      SCOPED_TRACE(file.string());
      const testing::Bytes bytes = testing::Read_File(file.string());
      Byte_Input for_signature = Byte_Input::From_Memory(bytes);
      const bool starts_as_picture = Starts_As_Picture(for_signature);
      EXPECT_EQ(for_signature.Position(), 0u);
      Byte_Input for_reader = Byte_Input::From_Memory(bytes);
      if (Open_Picture(for_reader).source) {
        ++opened;
        EXPECT_TRUE(starts_as_picture);
      }
    }
  }
  EXPECT_GT(opened, 10u);
  for (const std::string_view other :
       {std::string_view(""), std::string_view("B"), std::string_view("hello"), std::string_view("GIF88a"),
        std::string_view("\x89PNG\r\n"), std::string_view("\xFF\xD8"), std::string_view("RIFF\4\0\0\0WAVE", 12),
        std::string_view("RIFF\4\0\0\0WEB", 11)}) {
    Byte_Input input = Byte_Input::From_Memory({reinterpret_cast<const uint8_t*>(other.data()), other.size()});
    EXPECT_FALSE(Starts_As_Picture(input)) << other;
  }
}

}  // namespace
}  // namespace glyphora::pictures
