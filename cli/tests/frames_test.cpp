// --frame and --play over the whole front end: each frame's art is the art of
// that frame composed here and saved as a BMP; --frame all writes them one
// after another, each header naming its frame; a frame past the last is an
// error naming how many there are; a still picture is one frame, and
// --frame 1 of a GIF whose first frame fills its screen is the art it always
// had. --play is refused off a terminal (it is played on one in play_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tests/picture_helpers.h"
#include "cli/tests/run_in_process.h"
#include "pictures/animation.h"
#include "pictures/tests/gif_reference.h"

namespace glyphora::cli {
namespace {

using pictures::Byte_Input;
using testing::Bytes;
using testing::Glyphora;
using testing::Gif_Frame;
using testing::Run_Output;

const std::vector<GifColorType> Ramp = {{0, 0, 0}, {80, 80, 80}, {160, 40, 40}, {250, 250, 250},
                                        {30, 200, 90}, {10, 10, 120}, {200, 200, 20}, {120, 60, 200}};

Gif_Frame Frame(int left, int top, int width, int height, int disposal, int transparent, int shift,
                std::vector<GifColorType> local = {}) {
  Gif_Frame frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.disposal = disposal;
  frame.transparent_index = transparent;
  frame.delay_centiseconds = 5;
  frame.local_colours = std::move(local);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indexes.push_back(static_cast<uint8_t>((x / 3 + y / 2 + shift) % 8));
  }
  return frame;
}

// Five frames of 64 x 48: every disposal, transparency, frames smaller than
// the screen and offset, one reaching past it, one in its own colours.
std::vector<Gif_Frame> Scene_Frames() {
  return {Frame(0, 0, 64, 48, 1, -1, 0), Frame(10, 8, 30, 20, 2, 3, 1), Frame(30, 20, 40, 40, 3, 0, 2),
          Frame(5, 5, 20, 30, 0, -1, 3, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}, {1, 2, 3}, {4, 5, 6},
                                         {7, 8, 9}, {200, 100, 50}}),
          Frame(0, 24, 64, 24, 1, 5, 4)};
}

const Bytes& Scene_Gif() {
  static const Bytes gif = testing::Make_Gif(64, 48, Ramp, Scene_Frames());
  return gif;
}

// The art of frame `n` (from 1) composed here, as a BMP read from standard input.
Run_Output Reference_Art(int n, const std::vector<std::string>& options) {
  const std::vector<testing::Canvas> frames = testing::Reference_Frames(64, 48, Ramp, Scene_Frames());
  const pictures::Picture picture = testing::Canvas_Picture(frames[static_cast<size_t>(n - 1)], 64, 48);
  const Bytes bmp = testing::Make_Bmp({.width = 64, .height = 48, .pixel = [&](int x, int y) {
                                         return static_cast<uint32_t>(picture.At(x, y));
                                       }});
  std::vector<std::string> args = options;
  args.push_back("-");
  return Glyphora(args, bmp);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

const std::vector<std::vector<std::string>> Option_Sets = {
    {"-w", "30"}, {"-w", "41", "-c", "7", "-n", "--seed", "99"}, {"--fine", "-w", "25"}, {"--color=full", "-w", "20"}};

TEST(Frames, EachFrameIsTheArtOfTheFrameComposed) {
  for (const auto& options : Option_Sets) {
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE(::testing::PrintToString(options) + " frame " + std::to_string(n));
      const Run_Output run = Glyphora(With(options, {"--frame", std::to_string(n), "-"}), Scene_Gif());
      ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
      EXPECT_EQ(run.out, Reference_Art(n, options).out);
      EXPECT_EQ(run.err, "");
    }
  }
  // The frames differ, or the comparison above could not tell them apart.
  EXPECT_NE(Reference_Art(2, Option_Sets[0]).out, Reference_Art(3, Option_Sets[0]).out);
}

// The header of `art` and its rows.
std::pair<std::string, std::string> Header_And_Rows(const std::string& art) {
  const size_t end = art.find("\r\n");
  return {art.substr(0, end), art.substr(end + 2)};
}

TEST(Frames, AllFramesOneAfterAnotherEachHeaderNamingItsFrame) {
  testing::Scratch_Folder folder;
  const std::string gif = folder.Path("scene.gif");
  testing::Write_File(gif, Scene_Gif());
  for (const auto& options : Option_Sets) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const Run_Output all = Glyphora(With(options, {"--frame", "all", gif}));
    ASSERT_EQ(all.exit_code, Exit_Ok) << all.err;
    std::string expected;
    for (int n = 1; n <= 5; ++n) {
      const auto [header, rows] = Header_And_Rows(Reference_Art(n, options).out);
      // "■　文字数 30×23" with the picture's name and the frame after the mark.
      const std::string mark = "■" + gif + "　コマ " + std::to_string(n) + "/5";
      expected += mark + header.substr(header.find("■") + std::string("■").size()) + "\r\n" + rows;
    }
    EXPECT_EQ(all.out, expected);
  }
  const Run_Output plain = Glyphora({"-w", "20", "--frame", "all", "-"}, Scene_Gif());
  EXPECT_EQ(plain.out.substr(0, plain.out.find("\r\n")), "■　コマ 1/5　文字数 20×15");

  // Into a file, the same.
  const Run_Output to_file = Glyphora({"-w", "30", "--frame", "all", gif, "-o", folder.Path("all.txt")});
  EXPECT_EQ(to_file.exit_code, Exit_Ok) << to_file.err;
  const Bytes written = testing::Read_File(folder.Path("all.txt"));
  EXPECT_EQ(std::string(written.begin(), written.end()), Glyphora({"-w", "30", "--frame", "all", gif}).out);
}

TEST(Frames, AFramePastTheLastIsAnError) {
  const struct {
    std::vector<std::string> args;
    Bytes input;
    int exit_code;
    std::string err;
  } cases[] = {
      {{"--frame", "6", "-"}, Scene_Gif(), Exit_Failed,
       "glyphora: standard input: there is no frame 6: the picture has 5 frames\n"},
      {{"--frame", "2", "-"}, testing::Make_Png(1, 1, {1, 2, 3, 255}), Exit_Failed,
       "glyphora: standard input: there is no frame 2: the picture has one frame\n"},
      {{"--frame", "0", "-"}, Scene_Gif(), Exit_Usage,
       "glyphora: --frame must be all or a whole number from 1 to 10000, not '0'\n"
       "Try 'glyphora --help' for more information.\n"},
      {{"--frame", "first", "-"}, Scene_Gif(), Exit_Usage,
       "glyphora: --frame must be all or a whole number from 1 to 10000, not 'first'\n"
       "Try 'glyphora --help' for more information.\n"},
      {{"--frame", "all", "-f", "svg", "-"}, Scene_Gif(), Exit_Usage,
       "glyphora: --frame all is for text only, not for svg (give a frame's number)\n"
       "Try 'glyphora --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Run_Output run = Glyphora(c.args, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Frames, AFrameThatCannotBeReadStopsTheFramesAndLeavesTheFileAlone) {
  // The fourth frame's data garbled: three frames are written, then the reason.
  Bytes broken = Scene_Gif();
  const std::vector<uint8_t> local_table = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  const auto at = std::search(broken.begin(), broken.end(), local_table.begin(), local_table.end());
  ASSERT_NE(at, broken.end());
  const size_t data = static_cast<size_t>(at - broken.begin()) + 8 * 3 + 2;  // past the table and the code size
  for (size_t i = data; i < data + 6; ++i) broken[i] = 0xFF;
  const Run_Output run = Glyphora({"-w", "20", "--frame", "all", "-"}, broken);
  EXPECT_EQ(run.exit_code, Exit_Failed);
  EXPECT_EQ(run.err.rfind("glyphora: standard input: GIF: ", 0), 0u) << run.err;
  EXPECT_NE(run.out.find("コマ 3/5"), std::string::npos);
  EXPECT_EQ(run.out.find("コマ 4/5"), std::string::npos);

  testing::Scratch_Folder folder;
  testing::Write_File(folder.Path("old.txt"), {'o', 'l', 'd'});
  const Run_Output to_file = Glyphora({"--frame", "all", "-", "-o", folder.Path("old.txt")}, broken);
  EXPECT_EQ(to_file.exit_code, Exit_Failed);
  EXPECT_EQ(testing::Read_File(folder.Path("old.txt")), (Bytes{'o', 'l', 'd'}));
}

TEST(Frames, FrameOneIsTheArtItAlwaysWasWhereItFillsTheScreen) {
  const std::string fixtures = GLYPHORA_TEST_PICTURES;
  for (const char* name : {"quad-64x48.gif", "interlaced-64x48.gif", "index-past-table-64x48.gif", "quad-64x48.bmp",
                           "quad-64x48.jpg", "quad-64x48-rle8.bmp"}) {
    for (const auto& options : Option_Sets) {
      SCOPED_TRACE(std::string(name) + " " + ::testing::PrintToString(options));
      const std::string picture = fixtures + "/" + name;
      const Run_Output today = Glyphora(With(options, {picture}));
      ASSERT_EQ(today.exit_code, Exit_Ok) << today.err;
      EXPECT_EQ(Glyphora(With(options, {"--frame", "1", picture})).out, today.out);
    }
  }
  // Without --frame, the first frame alone at its own size; with it, on its screen.
  const std::string framed = fixtures + "/framed-24x12-on-48x40.gif";
  EXPECT_NE(Glyphora({"-w", "24", framed}).out.find("文字数 24×12"), std::string::npos);
  EXPECT_NE(Glyphora({"-w", "24", "--frame", "1", framed}).out.find("文字数 24×19"), std::string::npos);
  // --height fits the frames' screen, not the first frame alone.
  EXPECT_NE(Glyphora({"--height", "20", "--frame", "1", framed}).out.find("文字数 24×19"), std::string::npos);
  EXPECT_EQ(Glyphora({"--height", "20", framed}).out.find("文字数 24×19"), std::string::npos);
}

TEST(Frames, AnAnimatedWebpsFramesAsLibwebpComposesThem) {
  std::vector<testing::Webp_Frame> frames;
  for (int n = 0; n < 3; ++n) {
    testing::Webp_Frame frame{.width = 40, .height = 30, .rgba = {}, .left = 10 * n, .top = 6 * n};
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const auto grey = static_cast<uint8_t>((x * 6 + y * 4 + n * 50) % 256);
        frame.rgba.insert(frame.rgba.end(), {grey, static_cast<uint8_t>(255 - grey), 90, 255});
      }
    }
    frames.push_back(frame);
  }
  const Bytes webp = testing::Make_Animated_Webp(60, 44, frames);
  // Frame 1 is what a WebP has always given; each frame is what the
  // composed canvas gives as a still picture.
  EXPECT_EQ(Glyphora({"-w", "30", "--frame", "1", "-"}, webp).out, Glyphora({"-w", "30", "-"}, webp).out);
  Byte_Input input = Byte_Input::From_Memory(webp);
  pictures::Open_Animation_Result opened = pictures::Open_Animation(input);
  ASSERT_TRUE(opened.animation) << opened.error;
  std::string error;
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(opened.animation->Next(error)) << error;
    const uint8_t* canvas = opened.animation->Canvas();
    const Bytes still = testing::Make_Png(60, 44, std::vector<uint8_t>(canvas, canvas + 60 * 44 * 4));
    EXPECT_EQ(Glyphora({"-w", "30", "--frame", std::to_string(n), "-"}, webp).out,
              Glyphora({"-w", "30", "-"}, still).out) << n;
  }
  const Run_Output all = Glyphora({"-w", "30", "--frame", "all", "-"}, webp);
  EXPECT_NE(all.out.find("■　コマ 3/3　文字数 30×22"), std::string::npos);
  EXPECT_EQ(Glyphora({"--frame", "4", "-"}, webp).err,
            "glyphora: standard input: there is no frame 4: the picture has 3 frames\n");
}

TEST(Frames, PlayIsRefusedOffATerminal) {
  testing::Scratch_Folder folder;
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--play", "-"}, "glyphora: --play needs standard output to be a terminal\n"},
      {{"--play", "-", "-o", folder.Path("a.txt")},
       "glyphora: --play shows the frames on the terminal; it writes no file (-o)\n"
       "Try 'glyphora --help' for more information.\n"},
      {{"--play", "-f", "html", "-"},
       "glyphora: --play is for text only, not for html\nTry 'glyphora --help' for more information.\n"},
      {{"--play", "--frame", "2", "-"},
       "glyphora: --play shows every frame; it takes no --frame\nTry 'glyphora --help' for more information.\n"},
      {{"--play", "a.gif", "b.gif"},
       "glyphora: --play plays one picture's frames; give one picture\nTry 'glyphora --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Run_Output run = Glyphora(c.args, Scene_Gif());
    EXPECT_EQ(run.exit_code, Exit_Usage);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("a.txt")));
}

}  // namespace
}  // namespace glyphora::cli
