// The art of an animation's frames: frame N composed from wherever the
// animation is, forwards or from the start again, is the same art; a frame
// past the last names how many there are; the frame's mark after the name.
#include "engine/frame_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_art.h"
#include "pictures/tests/picture_writers.h"
#include "testing/support/collecting_channel.h"

namespace glyphora::engine {
namespace {

using pictures::testing::Gif_Frame;

// Four frames of 30 x 20, each its own pattern; some smaller and offset.
std::vector<uint8_t> Four_Frames() {
  const std::vector<GifColorType> colours = {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}};
  std::vector<Gif_Frame> frames;
  for (int n = 0; n < 4; ++n) {
    Gif_Frame frame;
    frame.width = n % 2 ? 16 : 30;
    frame.height = n % 2 ? 10 : 20;
    frame.left = n % 2 ? 7 : 0;
    frame.top = n % 2 ? 5 : 0;
    frame.disposal = n;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) frame.indexes.push_back(static_cast<uint8_t>((x / 3 + y / 2 + n) % 4));
    }
    frames.push_back(frame);
  }
  return pictures::testing::Make_Gif(30, 20, colours, frames);
}

std::vector<Text> Lines_Of(const Text_Art& art) {
  testing::Collecting_Channel channel;
  EXPECT_TRUE(art.Write(channel));
  return channel.lines;  // the header first
}

Art_Settings Width_20() {
  Art_Settings settings;
  settings.width = 20;
  return settings;
}

std::vector<Text> Art_Of_Frame(const std::vector<uint8_t>& gif, int frame) {
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(gif);
  const Read_Result read = Text_Art::Read_Frame(input, Width_20(), frame);
  EXPECT_TRUE(read.art) << read.error;
  return read.art ? Lines_Of(*read.art) : std::vector<Text>{};
}

TEST(Frame_Art, AnyFrameFromWhereverTheAnimationIs) {
  const std::vector<uint8_t> gif = Four_Frames();
  std::vector<std::vector<Text>> alone;
  for (int n = 1; n <= 4; ++n) alone.push_back(Art_Of_Frame(gif, n));
  EXPECT_NE(alone[0], alone[1]);
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(gif);
  const pictures::Open_Animation_Result opened = pictures::Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  for (const int n : {2, 3, 1, 4, 4, 2}) {  // forwards, back to the start, the same again
    SCOPED_TRACE(n);
    ASSERT_EQ(Compose_Frame(*opened.animation, n), "");
    EXPECT_EQ(opened.animation->Frame_Number(), n);
    const Read_Result read = Text_Art::From_Source(opened.animation->Frame(), Width_20());
    ASSERT_TRUE(read.art) << read.error;
    EXPECT_EQ(Lines_Of(*read.art), alone[static_cast<size_t>(n - 1)]);
  }
  EXPECT_EQ(Compose_Frame(*opened.animation, 5), "there is no frame 5: the picture has 4 frames");
  EXPECT_EQ(Compose_Frame(*opened.animation, 0), "there is no frame 0: the picture has 4 frames");
}

TEST(Frame_Art, TheFramesMarkFollowsTheName) {
  EXPECT_EQ(Name_With_Frame(u"cat.gif", 2, 10), u"cat.gif　コマ 2/10");
  EXPECT_EQ(Name_With_Frame(u"", 1, 1), u"　コマ 1/1");
}

}  // namespace
}  // namespace glyphora::engine
