// The frames of an animated GIF as they are shown: each composed frame checked
// against the same frames composed here, plainly, pixel by pixel; the delays
// and the loop count; what a still picture gives; and files cut short.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pictures/animation.h"
#include "pictures/picture_decode.h"
#include "pictures/tests/files_under.h"
#include "pictures/tests/gif_reference.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;
using testing::Canvas;
using testing::Gif_Frame;
using testing::Reference_Frames;
using testing::Rgba;

// A frame of `width` x `height` whose pixel (x, y) is index(x, y).
Gif_Frame Frame_Of(int width, int height, int (*index)(int x, int y), Gif_Frame settings = {}) {
  // `settings` is a copy, so one set of settings can serve several frames. Its place, disposal,
  // transparency and colour table are kept, while its size and indexes are replaced here, the
  // indexes row by row from the top.
  settings.width = width;
  settings.height = height;
  settings.indexes.clear();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) settings.indexes.push_back(static_cast<uint8_t>(index(x, y)));
  }
  return settings;
}

// Index 0 is black here, so a pixel wrongly drawn where index 0 is transparent shows as opaque
// black instead of what lies beneath.
const std::vector<GifColorType> Four = {{0, 0, 0}, {255, 0, 0}, {0, 200, 0}, {20, 40, 250}};
// As many entries as `Four` but no colour in common, so a frame drawn through the wrong table
// differs at every pixel.
const std::vector<GifColorType> Local = {{9, 9, 9}, {250, 250, 0}, {100, 0, 100}, {1, 120, 130}};

// Copies the canvas, four bytes a pixel, so that it can still be compared after a later Next has
// changed it. Only for an animation that has a canvas: that of a still picture is null, and would
// be read through here.
Canvas Composed_Canvas(const Animation& animation) {
  const uint8_t* rgba = animation.Canvas();
  Canvas canvas(static_cast<size_t>(animation.Width() * animation.Height()));
  for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
  return canvas;
}

// The frame's rows as the art reads them: transparent is white paper.
Picture Frame_Picture(Animation& animation) {
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
  // function returns a picture. After a failed read the caller still gets `read.picture` and
  // compares it.
  const Decode_Result read = Read_Whole_Picture(animation.Frame());
  EXPECT_TRUE(read.Ok()) << read.error;
  return read.picture;
}

struct Composition_Case {
  const char* name;
  int width;
  int height;
  std::vector<Gif_Frame> frames;
};

// The order matters: RewindGivesTheSameFramesAgain takes the case at index 2, restore to previous,
// by its position. Add new cases at the end or change that index as well.
std::vector<Composition_Case> Composition_Cases() {
  // Runs of two equal pixels, shifted from row to row: (3, 1) gives 3 / 2 + 1 = 2. A frame placed
  // a row off, or an odd number of columns off, shows as a mismatch.
  const auto stripes = [](int x, int y) { return (x / 2 + y) % 4; };
  // Index 0 on every third diagonal, 1 to 3 elsewhere: (1, 2) gives 0 as 1 + 2 divides by 3, and
  // (1, 1) gives 1 + 1 % 3 = 2. With `transparent_zero` the zeros are holes that show what earlier
  // frames left; without it they are painted in the table's first colour.
  const auto holes = [](int x, int y) { return (x + y) % 3 == 0 ? 0 : 1 + (x * y) % 3; };
  const auto solid_blue = [](int, int) { return 3; };
  const auto columns = [](int x, int) { return x % 2 ? 3 : 2; };
  Gif_Frame transparent_zero;
  transparent_zero.transparent_index = 0;
  // Disposal 0 and 1 keep the frame, 2 clears its area and 3 puts back what was there before. It
  // acts once the frame has been shown, so its effect is first seen in the next frame; this is why
  // the cases for 2 and 3 have a frame after the one that is disposed of.
  auto at = [](int left, int top, int disposal, Gif_Frame settings = {}) {
    settings.left = left;
    settings.top = top;
    settings.disposal = disposal;
    return settings;
  };
  // With its 6 x 7 pixels this covers columns 5 to 10 and rows 1 to 7. The frame after it, at (0,
  // 7), overlaps it at (5, 7) and has no table of its own, so it must go back to the global
  // colours.
  Gif_Frame local = at(5, 1, 1);
  local.local_colours = Local;
  // At 9 x 11 pixels the frame has rows in each of the four GIF passes, which start at rows 0, 4,
  // 2 and 1. It is offset and has holes too, so its rows must be put in order before they are laid
  // on the canvas.
  Gif_Frame interlaced = at(2, 2, 0, transparent_zero);
  interlaced.interlaced = true;
  // For the clipped case: the 6 x 6 frame at (7, 5) on a screen of 10 x 8 keeps only columns 7 to
  // 9 and rows 5 to 7, and its disposal must clear no more than that.
  return {
      {"keep (0 and 1) with transparency, smaller and offset",
       12, 10,
       {Frame_Of(12, 10, stripes, at(0, 0, 0)), Frame_Of(6, 5, holes, at(3, 2, 0, transparent_zero)),
        Frame_Of(4, 4, holes, at(7, 5, 1, transparent_zero))}},
      {"restore to background clears to transparent",
       12, 10,
       {Frame_Of(5, 5, solid_blue, at(1, 1, 2)), Frame_Of(4, 3, holes, at(4, 3, 2, transparent_zero)),
        Frame_Of(12, 10, holes, at(0, 0, 0, transparent_zero))}},
      {"restore to previous puts back what was under the frame",
       12, 10,
       {Frame_Of(12, 10, stripes, at(0, 0, 1)), Frame_Of(6, 6, solid_blue, at(2, 2, 3)),
        Frame_Of(5, 4, holes, at(6, 5, 3, transparent_zero)), Frame_Of(3, 3, holes, at(0, 0, 0, transparent_zero))}},
      {"restore to previous on the first frame leaves the canvas empty",
       8, 8,
       {Frame_Of(8, 8, stripes, at(0, 0, 3)), Frame_Of(4, 4, holes, at(2, 2, 1, transparent_zero))}},
      {"a local colour table, then the global one again",
       12, 10,
       {Frame_Of(12, 10, stripes, at(0, 0, 1)), Frame_Of(6, 7, holes, local),
        Frame_Of(6, 3, columns, at(0, 7, 0))}},
      {"frames reaching past the screen are clipped",
       10, 8,
       {Frame_Of(10, 8, holes, at(0, 0, 1)), Frame_Of(6, 6, solid_blue, at(7, 5, 2)),
        Frame_Of(20, 3, stripes, at(4, 6, 0, transparent_zero))}},
      {"an interlaced frame",
       12, 14,
       {Frame_Of(12, 14, stripes, at(0, 0, 1)), Frame_Of(9, 11, holes, interlaced)}},
      {"the first frame alone on a larger screen",
       16, 12,
       {Frame_Of(6, 5, stripes, at(4, 3, 0))}},
  };
}

// The expected canvases are composed from the frames' indexes, not from the GIF bytes, so a
// mistake in reading the file cannot appear on both sides. The canvas is checked before the rows,
// since it also tells transparent from white.
TEST(Gif_Animation, ComposesEachFrameAsTheReferenceDoes) {
  for (const Composition_Case& c : Composition_Cases()) {
    SCOPED_TRACE(c.name);
    const Bytes gif = testing::Make_Gif(c.width, c.height, Four, c.frames);
    Byte_Input input = Byte_Input::From_Memory(gif);
    const Open_Animation_Result opened = Open_Animation(input);
    ASSERT_TRUE(opened.animation) << opened.error;
    Animation& animation = *opened.animation;
    EXPECT_EQ(animation.Width(), c.width);
    EXPECT_EQ(animation.Height(), c.height);
    // An ASSERT, because the loop below calls Next once for each expected canvas.
    ASSERT_EQ(animation.Frame_Count(), static_cast<int>(c.frames.size()));
    const std::vector<Canvas> expected = Reference_Frames(c.width, c.height, Four, c.frames);
    std::string error;
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      // Next has to come before the canvas and rows are looked at: it composes the frame they
      // show. Frames are numbered from 1, and 0 stands for none shown yet.
      ASSERT_TRUE(animation.Next(error)) << error;
      EXPECT_EQ(animation.Frame_Number(), static_cast<int>(i + 1));
      EXPECT_EQ(Composed_Canvas(animation), expected[i]);
      // The rows the art reads: what is transparent is white.
      EXPECT_EQ(Frame_Picture(animation).pixels, testing::Canvas_Picture(expected[i], c.width, c.height).pixels);
    }
    // Next returns false both at the end and on a failure; only the empty error tells that this is
    // the end.
    EXPECT_FALSE(animation.Next(error));
    EXPECT_EQ(error, "");
  }
}

TEST(Gif_Animation, RewindGivesTheSameFramesAgain) {
  // Restore to previous, where a frame depends on what was on the canvas before its predecessor.
  // Anything left over from the first showing would change the second.
  const Composition_Case c = Composition_Cases()[2];
  const Bytes gif = testing::Make_Gif(c.width, c.height, Four, c.frames);
  Byte_Input input = Byte_Input::From_Memory(gif);
  const Open_Animation_Result opened = Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  std::string error;
  std::vector<Canvas> first;
  while (opened.animation->Next(error)) first.push_back(Composed_Canvas(*opened.animation));
  // The loop above also stops when Next fails, so the count is what shows that the whole animation
  // was gathered.
  ASSERT_EQ(first.size(), c.frames.size());
  ASSERT_TRUE(opened.animation->Rewind(error)) << error;
  EXPECT_EQ(opened.animation->Frame_Number(), 0);
  for (const Canvas& expected : first) {
    ASSERT_TRUE(opened.animation->Next(error)) << error;
    EXPECT_EQ(Composed_Canvas(*opened.animation), expected);
  }
}

TEST(Gif_Animation, DelaysAndLoopCount) {
  const auto grey = [](int x, int) { return x % 4; };
  const struct {
    int centiseconds;
    // Ten times the stored hundredths, except that 0 and 1 are shown for 100 ms: 2 gives 20, but 1
    // does not give 10. The last, 65535, is the largest delay the file's 16 bits can hold, and
    // must come out as 655350.
    int shown_ms;
  } delays[] = {{0, 100}, {1, 100}, {2, 20}, {7, 70}, {50, 500}, {65535, 655350}};
  std::vector<Gif_Frame> frames;
  for (const auto& d : delays) {
    Gif_Frame settings;
    settings.delay_centiseconds = d.centiseconds;
    frames.push_back(Frame_Of(4, 2, grey, settings));
  }
  const struct {
    int loop_block;  // -1: none
    // How often the animation is shown in all: the block gives the repeats after the first
    // showing, so 1 becomes 2 and 3 becomes 4. No block means once, and 0, endless looping, stays
    // 0.
    int loop_count;
  } loops[] = {{-1, 1}, {0, 0}, {1, 2}, {3, 4}};
  for (const auto& loop : loops) {
    SCOPED_TRACE("loop block " + std::to_string(loop.loop_block));
    const Bytes gif = testing::Make_Gif(4, 2, Four, frames, loop.loop_block);
    Byte_Input input = Byte_Input::From_Memory(gif);
    const Open_Animation_Result opened = Open_Animation(input);
    ASSERT_TRUE(opened.animation) << opened.error;
    EXPECT_EQ(opened.animation->Loop_Count(), loop.loop_count);
    std::string error;
    for (const auto& d : delays) {
      ASSERT_TRUE(opened.animation->Next(error)) << error;
      // The delay belongs to the frame Next has just composed, so it is asked for after Next.
      EXPECT_EQ(opened.animation->Delay_Ms(), d.shown_ms) << d.centiseconds;
    }
  }
}

TEST(Gif_Animation, FirstFrameBeyondTheScreenWidensIt) {
  // A screen of 0 x 0, and one smaller than its first frame: the canvas takes
  // the first frame whole; later frames are clipped to it.
  const auto stripes = [](int x, int y) { return (x + y) % 4; };
  // The first frame, 6 x 4 at (2, 1), reaches column 8 and row 5, the least canvas that holds it
  // whole.
  Gif_Frame offset;
  offset.left = 2;
  offset.top = 1;
  const std::vector<Gif_Frame> frames = {Frame_Of(6, 4, stripes, offset), Frame_Of(12, 12, stripes)};
  for (const auto& screen : {std::array<int, 2>{0, 0}, std::array<int, 2>{4, 8}}) {
    const Bytes gif = testing::Make_Gif(screen[0], screen[1], Four, frames);
    Byte_Input input = Byte_Input::From_Memory(gif);
    const Open_Animation_Result opened = Open_Animation(input);
    ASSERT_TRUE(opened.animation) << opened.error;
    EXPECT_EQ(opened.animation->Width(), 8);
    // Each side is widened by itself: the 0 x 0 screen becomes 8 x 5, while 4 x 8 becomes 8 x 8,
    // its height being enough already. The second frame, 12 x 12, must not widen either.
    EXPECT_EQ(opened.animation->Height(), std::max(5, screen[1]));
    std::string error;
    EXPECT_TRUE(opened.animation->Next(error) && opened.animation->Next(error)) << error;
  }
}

TEST(Gif_Animation, FramesEndAtTheFirstThatCannotBeRead) {
  const auto stripes = [](int x, int y) { return (x + 2 * y) % 4; };
  const std::vector<Gif_Frame> frames = {Frame_Of(16, 16, stripes), Frame_Of(16, 16, stripes), Frame_Of(16, 16, stripes)};
  const Bytes gif = testing::Make_Gif(16, 16, Four, frames);
  // Cut inside the last frame: two whole frames are left.
  const Bytes cut_in_last(gif.begin(), gif.end() - 8);
  Byte_Input input = Byte_Input::From_Memory(cut_in_last);
  const Open_Animation_Result opened = Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  // The broken frame is already left out of the count on opening, so the two calls of Next below
  // reach the end and no error is reported.
  EXPECT_EQ(opened.animation->Frame_Count(), 2);
  std::string error;
  EXPECT_TRUE(opened.animation->Next(error) && opened.animation->Next(error)) << error;
  EXPECT_FALSE(opened.animation->Next(error));
  EXPECT_EQ(error, "");

  // Cut inside the first: the file cannot be read, as the first frame's reader says.
  Byte_Input cut = Byte_Input::From_Memory(std::span(gif).first(60));
  const Open_Animation_Result refused = Open_Animation(cut);
  EXPECT_FALSE(refused.animation);
  // `rfind` with position 0 finds the text only at the very start, so this checks the prefix and
  // leaves the rest of the reason open.
  EXPECT_EQ(refused.error.rfind("GIF: ", 0), 0u) << refused.error;

  // No frame at all.
  const Bytes empty = testing::Make_Gif(4, 4, Four, {});
  Byte_Input none = Byte_Input::From_Memory(empty);
  EXPECT_EQ(Open_Animation(none).error, "the GIF holds no picture");
}

TEST(Gif_Animation, FramesAreBounded) {
  // One more frame than are composed: the last is left out.
  std::vector<Gif_Frame> frames(static_cast<size_t>(Max_Animation_Frames) + 1,
                                Frame_Of(1, 1, [](int, int) { return 1; }));
  // Frames of a single pixel keep the file small in spite of their number.
  const Bytes gif = testing::Make_Gif(1, 1, Four, frames);
  Byte_Input input = Byte_Input::From_Memory(gif);
  const Open_Animation_Result opened = Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  // A file with too many frames is still opened; it is not refused, only shortened.
  EXPECT_EQ(opened.animation->Frame_Count(), Max_Animation_Frames);
}

// The inputs kept from fuzzing and the seeds: every frame of each, or a reason.
TEST(Gif_Animation, FuzzingFindingsAndSeedsGetAnAnswer) {
  for (const char* folder : {GLYPHORA_REGRESSION_INPUTS, GLYPHORA_FUZZ_SEEDS}) {
    for (const auto& file : testing::Files_Under(folder)) {
      SCOPED_TRACE(file.string());
      const Bytes bytes = testing::Read_File(file.string());
      Byte_Input input = Byte_Input::From_Memory(bytes);
      const Open_Animation_Result opened = Open_Animation(input);
      if (!opened.animation) {
        EXPECT_NE(opened.error, "");
        continue;
      }
      std::string error;
      int frames = 0;
      // Next may end with an error here, which is accepted: what matters is that it ends, and that
      // the frames it did give have the right size.
      while (opened.animation->Next(error)) {
        ++frames;
        const Decode_Result read = Read_Whole_Picture(opened.animation->Frame());
        if (!read.Ok()) continue;  // a still picture's reason (a cut-short file's)
        EXPECT_EQ(read.picture.pixels.size(),
                  static_cast<size_t>(opened.animation->Width()) * static_cast<size_t>(opened.animation->Height()));
      }
      // At most, not exactly: a frame that was counted may still fail when it is composed.
      EXPECT_LE(frames, opened.animation->Frame_Count());
    }
  }
}

// A still picture goes through the same calls as an animation, but has no canvas: its rows come
// from the reader, and must equal what Decode_Picture gives for the same file.
TEST(Still_Animation, IsOneFrameOfTheReadersOwnRows) {
  Picture picture(7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) picture.Set(x, y, Rgb(x * 30, y * 50, 90));
  }
  const Bytes png = testing::Make_Png(2, 1, {10, 20, 30, 255, 200, 100, 0, 128});
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"BMP", testing::Make_Bmp({.width = 7, .height = 5, .pixel = [&](int x, int y) {
                                   return static_cast<uint32_t>(picture.At(x, y));
                                 }})},
      {"PNG", png},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the animation and so destroyed after it: a reader keeps a reference to its
    // input.
    Byte_Input input = Byte_Input::From_Memory(c.file);
    const Open_Animation_Result opened = Open_Animation(input);
    ASSERT_TRUE(opened.animation) << opened.error;
    EXPECT_EQ(opened.animation->Frame_Count(), 1);
    EXPECT_EQ(opened.animation->Canvas(), nullptr);
    std::string error;
    ASSERT_TRUE(opened.animation->Next(error));
    const Decode_Result whole = Decode_Picture(c.file);
    EXPECT_EQ(Frame_Picture(*opened.animation).pixels, whole.picture.pixels);
    EXPECT_FALSE(opened.animation->Next(error));
    // A still picture cannot be rewound, so callers must be ready for false here.
    EXPECT_FALSE(opened.animation->Rewind(error));
  }
  Byte_Input nothing = Byte_Input::From_Memory({});
  EXPECT_EQ(Open_Animation(nothing).error, "the file is empty");
}

TEST(Rgba_Canvas, PartlyTransparentIsLaidOverWhiteAsAPngIs) {
  // Four pixels: opaque, about half opaque, fully transparent with colour bytes that must not show
  // through, and black at 64, which over white gives 255 - 64 = 191 in each channel.
  const std::vector<uint8_t> rgba = {10, 20, 30, 255, 200, 100, 0, 128, 1, 2, 3, 0, 0, 0, 0, 64};
  // Only a pointer is passed, without a length, so the buffer must hold 2 x 2 x 4 = 16 bytes.
  Rgba_Canvas_Source source(rgba.data(), 2, 2);
  const Picture from_canvas = Read_Whole_Picture(source).picture;
  const Picture from_png = Decode_Png(testing::Make_Png(2, 2, rgba)).picture;
  EXPECT_EQ(from_canvas.pixels, from_png.pixels);
  // Columns asked for, with repeats.
  const int rows[] = {1};
  const int columns[] = {1, 1, 0};
  std::vector<int32_t> got;
  // One colour comes for each column asked for, repeats included, hence three from a picture two
  // pixels wide. They are copied out within the call.
  source.Read(rows, columns, [&](int, const int32_t* colours) { got.assign(colours, colours + 3); });
  EXPECT_EQ(got, (std::vector<int32_t>{from_png.At(1, 1), from_png.At(1, 1), from_png.At(0, 1)}));
}

}  // namespace
}  // namespace glyphora::pictures

namespace glyphora::pictures {
namespace {

std::vector<uint8_t> Solid(int width, int height, Rgba colour) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), colour.begin(), colour.end());
  return rgba;
}

TEST(Webp_Animation, ComposedFramesDelaysAndLoops) {
  // A red canvas; a blue square put in place at (2, 2) and cleared after; a
  // half-transparent green one laid over what is left.
  std::vector<testing::Webp_Frame> frames(3);
  // A duration of 5 ms is expected back as 100, much as very short GIF delays are.
  frames[0] = {.width = 8, .height = 6, .rgba = Solid(8, 6, {255, 0, 0, 255}), .duration_ms = 5};
  // Covers columns 2 to 5 and rows 2 to 3. The frame after it, at (4, 2), covers only the right
  // half of that area, so the left half shows whether the blue was cleared.
  frames[1] = {.width = 4, .height = 2, .rgba = Solid(4, 2, {0, 0, 255, 255}), .left = 2, .top = 2,
               .duration_ms = 70, .blend = false, .dispose = true};
  frames[2] = {.width = 2, .height = 2, .rgba = Solid(2, 2, {0, 255, 0, 255}), .left = 4, .top = 2,
               .duration_ms = 300};
  const Bytes webp = testing::Make_Animated_Webp(8, 6, frames, 3);
  Byte_Input input = Byte_Input::From_Memory(webp);
  const Open_Animation_Result opened = Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  Animation& animation = *opened.animation;
  EXPECT_EQ(animation.Width(), 8);
  EXPECT_EQ(animation.Height(), 6);
  EXPECT_EQ(animation.Frame_Count(), 3);
  // The loop count comes back as it was written, unlike that of a GIF, where a block of 3 gives 4.
  EXPECT_EQ(animation.Loop_Count(), 3);
  const struct {
    int delay_ms;
    // Pixels chosen at the edges: (5, 3) is the last blue one and (6, 3) the first beside it, so a
    // square one column too wide or too narrow is noticed.
    std::vector<std::pair<std::array<int, 2>, int32_t>> pixels;  // (x, y) and its colour
  } expected[] = {
      {100, {{{0, 0}, Rgb(255, 0, 0)}, {{3, 3}, Rgb(255, 0, 0)}}},
      {70, {{{0, 0}, Rgb(255, 0, 0)}, {{2, 2}, Rgb(0, 0, 255)}, {{5, 3}, Rgb(0, 0, 255)}, {{6, 3}, Rgb(255, 0, 0)}}},
      // The blue square cleared to transparent (white paper), the green laid in.
      {300, {{{0, 0}, Rgb(255, 0, 0)}, {{2, 2}, White_Pixel}, {{4, 2}, Rgb(0, 255, 0)}, {{6, 3}, Rgb(255, 0, 0)}}},
  };
  std::string error;
  // The second pass runs on the rewound animation and must give the same delays and pixels.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& frame : expected) {
      ASSERT_TRUE(animation.Next(error)) << error;
      EXPECT_EQ(animation.Delay_Ms(), frame.delay_ms);
      const Picture shown = Frame_Picture(animation);
      for (const auto& [at, colour] : frame.pixels) EXPECT_EQ(shown.At(at[0], at[1]), colour) << at[0] << "," << at[1];
    }
    EXPECT_FALSE(animation.Next(error));
    EXPECT_EQ(error, "");
    ASSERT_TRUE(animation.Rewind(error));
  }
}

TEST(Webp_Animation, AStillWebpIsItsReadersOneFrame) {
  // Opacities of 255, 128 and 0 are all present, so the laying over white is compared as well.
  const Bytes webp = testing::Make_Webp(3, 2, {1, 2, 3, 255, 40, 50, 60, 128, 7, 8, 9, 0, 1, 1, 1, 255, 2, 2, 2, 255, 200, 100, 50, 255});
  Byte_Input input = Byte_Input::From_Memory(webp);
  const Open_Animation_Result opened = Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  EXPECT_EQ(opened.animation->Frame_Count(), 1);
  EXPECT_EQ(opened.animation->Canvas(), nullptr);  // the still reader's rows
  std::string error;
  ASSERT_TRUE(opened.animation->Next(error));
  EXPECT_EQ(Frame_Picture(*opened.animation).pixels, Decode_Picture(webp).picture.pixels);
}

}  // namespace
}  // namespace glyphora::pictures
