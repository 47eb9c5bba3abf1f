// WebP through the whole front end: the art of a lossless WebP is the art of
// the same pixels as a BMP or PNG, in the default mode and in fine mode,
// opaque, with alpha and as an animation's first frame, from a file and from
// standard input; the static program itself reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/tests/picture_helpers.h"
#include "cli/tests/run_in_process.h"
#include "pictures/picture.h"

namespace glyphora::cli {
namespace {

using pictures::Picture;
using pictures::Rgb;
using testing::Bytes;
using testing::Glyphora;

using Rgba = std::vector<uint8_t>;

// Shades with a disc and edges, and alpha from none to full where `alpha`.
Rgba Test_Rgba(int width, int height, bool alpha) {
  Rgba rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 2, dy = y - height / 2;
      const bool disc = dx * dx + dy * dy < height * height / 9;
      rgba.insert(rgba.end(),
                  {static_cast<uint8_t>(disc ? 30 : 255 - x * 2), static_cast<uint8_t>(disc ? 60 : 255 - y * 3),
                   static_cast<uint8_t>((x * y) % 256), static_cast<uint8_t>(alpha ? (x * 4 + y) % 256 : 255)});
    }
  }
  return rgba;
}

Bytes As_Bmp(int width, int height, const Rgba& rgba) {
  testing::Bmp_Layout layout{.width = width, .height = height, .bits = 24};
  layout.pixel = [&](int x, int y) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return static_cast<uint32_t>(Rgb(p[0], p[1], p[2]));
  };
  return testing::Make_Bmp(layout);
}

TEST(Webp_Art, IsTheArtOfTheSamePixels) {
  const Rgba opaque = Test_Rgba(96, 72, false), alpha = Test_Rgba(96, 72, true);
  // An animation whose first frame is the picture with alpha, the second all black.
  const Bytes animation =
      testing::Make_Animated_Webp(96, 72, {{96, 72, alpha, 0, 0}, {96, 72, Rgba(96 * 72 * 4, 0), 0, 0, 100, false}});
  const struct Case {
    const char* name;
    Bytes webp;
    Bytes reference;
  } cases[] = {
      {"opaque, against a BMP", testing::Make_Webp(96, 72, opaque), As_Bmp(96, 72, opaque)},
      {"with alpha, against a PNG", testing::Make_Webp(96, 72, alpha), testing::Make_Png(96, 72, alpha)},
      {"an animation, against a PNG of its first frame", animation, testing::Make_Png(96, 72, alpha)},
  };
  testing::Scratch_Folder folder;
  for (const Case& c : cases) {
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--seed", "17"}, {"--fine"}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + mode[0]);
      std::vector<std::string> args = mode;
      args.insert(args.end(), {"-w", "33", "-"});
      const testing::Run_Output reference = Glyphora(args, c.reference);
      ASSERT_EQ(reference.exit_code, 0) << reference.err;
      const testing::Run_Output webp = Glyphora(args, c.webp);
      EXPECT_EQ(webp.exit_code, 0) << webp.err;
      EXPECT_EQ(webp.out, reference.out);
      // From a file, which the header names: the rows are the same.
      testing::Write_File(folder.Path("picture.webp"), c.webp);
      args.back() = folder.Path("picture.webp");
      const std::string from_file = Glyphora(args).out;
      EXPECT_EQ(from_file.substr(from_file.find('\n')), reference.out.substr(reference.out.find('\n')));
    }
  }
}

TEST(Webp_Art, ABadWebpIsReportedAndNothingIsWritten) {
  Bytes cut = testing::Make_Webp(40, 30, Test_Rgba(40, 30, true));
  cut.resize(cut.size() / 2);
  const testing::Run_Output run = Glyphora({"-"}, cut);
  EXPECT_EQ(run.exit_code, Exit_Failed);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("WebP: the file is cut short"), std::string::npos) << run.err;
}

// The program as it is built, linked fully static with libwebp, reads a WebP
// file as the front end run in this process does.
TEST(Webp_Art, TheProgramReadsAWebpFile) {
  testing::Scratch_Folder folder;
  const std::string path = folder.Path("picture.webp");
  testing::Write_File(path, testing::Make_Webp(64, 48, Test_Rgba(64, 48, true), false));
  const std::string out = folder.Path("out.txt");
  const std::string command = std::string("'") + GLYPHORA_PROGRAM + "' -w 40 --seed 5 -o '" + out + "' '" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Bytes written = testing::Read_File(out);
  EXPECT_EQ(std::string(written.begin(), written.end()), Glyphora({"-w", "40", "--seed", "5", path}).out);
}

}  // namespace
}  // namespace glyphora::cli
