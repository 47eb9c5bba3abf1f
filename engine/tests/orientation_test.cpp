// A JPEG that its Exif block says to show turned or mirrored gives the art of
// the picture shown upright, in both modes, with and without colour: the art
// of a BMP holding the JPEG's pixels turned as Exif describes it
// (Shown_Upright), byte for byte, header included. With the settings keeping
// the pixels as stored, the art of the stored pixels; and an Exif block that
// cannot be read changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/recording_sink.h"
#include "engine/text_art.h"
#include "pictures/picture_decode.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::engine {
namespace {

using pictures::Picture;
using pictures::testing::Bytes;
using pictures::testing::Exif_Payload;
using pictures::testing::Shown_Upright;
using pictures::testing::With_App1;

// Everything the art writes: the header, each row and, in colour, each
// character's colour.
struct Written_Art : glyphora::testing::Recording_Sink {
  int picture_width = 0;
  int picture_height = 0;
  friend bool operator==(const Written_Art& a, const Written_Art& b) {
    return a.lines == b.lines && a.colours == b.colours && a.picture_width == b.picture_width &&
           a.picture_height == b.picture_height;
  }
};

Written_Art Art_Of(const Bytes& bytes, const Art_Settings& settings) {
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(bytes);
  const Read_Result read = Text_Art::Read(input, settings);
  Written_Art written;
  EXPECT_TRUE(read.art) << read.error;
  if (!read.art) return written;
  written.picture_width = read.art->Picture_Width();
  written.picture_height = read.art->Picture_Height();
  EXPECT_TRUE(read.art->Write(written));
  return written;
}

// Smooth shades, a bright corner at the stored top left and a dark bar down
// the stored left side: no turn or mirror of it looks the same.
Picture Asymmetric_Picture(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned level = static_cast<unsigned>(40 + (x * 150) / width + (y * 60) / height);
      if (x < width / 4 && y < height / 4) level = 250;
      if (x >= width / 8 && x < width / 5 && y > height / 3) level = 10;
      picture.Set(x, y, pictures::Rgb(level, 255 - level, (level * 3) % 256));
    }
  }
  return picture;
}

Bytes Bmp_Of(const Picture& picture) {
  return pictures::testing::Make_Bmp({.width = picture.width, .height = picture.height, .bits = 24,
                                      .pixel = [&](int x, int y) { return static_cast<uint32_t>(picture.At(x, y)); }});
}

struct Mode {
  const char* name;
  Art_Settings settings;
};

std::vector<Mode> Modes(int width) {
  std::vector<Mode> modes;
  for (const bool fine : {false, true}) {
    for (const bool colour : {false, true}) {
      Art_Settings settings;
      settings.width = width;
      settings.colour = colour;
      settings.fine_palette = fine ? &Builtin_Fine_Palette() : nullptr;
      modes.push_back({fine ? (colour ? "fine, colour" : "fine") : (colour ? "default, colour" : "default"), settings});
    }
  }
  return modes;
}

TEST(Orientation, EveryOrientationGivesTheArtOfThePictureShownUpright) {
  const Bytes jpeg = pictures::testing::Make_Jpeg(Asymmetric_Picture(97, 61));
  const pictures::Decode_Result stored = pictures::Decode_Jpeg(jpeg);
  ASSERT_TRUE(stored.Ok()) << stored.error;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const Bytes oriented = With_App1(jpeg, Exif_Payload(orientation, orientation % 2 == 0));
    const Bytes upright = Bmp_Of(Shown_Upright(stored.picture, orientation));
    for (const Mode& mode : Modes(23)) {
      SCOPED_TRACE(std::string(mode.name) + ", orientation " + std::to_string(orientation));
      const Written_Art art = Art_Of(oriented, mode.settings);
      EXPECT_TRUE(art == Art_Of(upright, mode.settings));
      const bool swapped = orientation >= 5;
      EXPECT_EQ(art.picture_width, swapped ? 61 : 97);
      EXPECT_EQ(art.picture_height, swapped ? 97 : 61);
      // The stored pixels, when they are asked for.
      Art_Settings as_stored = mode.settings;
      as_stored.as_stored = true;
      EXPECT_TRUE(Art_Of(oriented, as_stored) == Art_Of(Bmp_Of(stored.picture), mode.settings));
    }
  }
}

TEST(Orientation, TheArtIsNotTheStoredPicturesWhenTurned) {
  // The comparison above would hold for any picture that looks the same
  // turned; this one does not.
  const Bytes jpeg = pictures::testing::Make_Jpeg(Asymmetric_Picture(97, 61));
  const Written_Art stored = Art_Of(jpeg, Modes(23)[0].settings);
  for (int orientation = 2; orientation <= 8; ++orientation) {
    EXPECT_FALSE(Art_Of(With_App1(jpeg, Exif_Payload(orientation)), Modes(23)[0].settings) == stored) << orientation;
  }
}

TEST(Orientation, FineModeReducesAJpegTurnedAQuarterByItsUprightSides) {
  // 320 x 192 shown 192 x 320: 23 characters a line give 38 rows, and fine
  // mode keeps at least 4 pixels a character each way, 92 x 152 upright, so
  // the JPEG is read at a half, 96 x 160 upright (the stored sides would
  // allow no reduction at all).
  const Bytes jpeg = pictures::testing::Make_Jpeg(Asymmetric_Picture(320, 192));
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(jpeg);
  const pictures::Open_Result opened = pictures::Open_Jpeg(input);
  ASSERT_TRUE(opened.source) << opened.error;
  opened.source->Prefer_Reduced(160, 96);
  ASSERT_EQ(opened.source->Width(), 160);
  const pictures::Decode_Result half = pictures::Read_Whole_Picture(*opened.source);
  ASSERT_TRUE(half.Ok()) << half.error;
  for (const int orientation : {6, 8}) {
    const Bytes upright = Bmp_Of(Shown_Upright(half.picture, orientation));
    for (const Mode& mode : Modes(23)) {
      if (!mode.settings.fine_palette) continue;
      SCOPED_TRACE(std::string(mode.name) + ", orientation " + std::to_string(orientation));
      const Written_Art art = Art_Of(With_App1(jpeg, Exif_Payload(orientation)), mode.settings);
      Written_Art expected = Art_Of(upright, mode.settings);
      expected.picture_width = 192;  // the art records the picture's own size
      expected.picture_height = 320;
      EXPECT_TRUE(art == expected);
    }
  }
}

TEST(Orientation, TheGridIsOfTheUprightSize) {
  // A phone's photograph stored 300 x 451, shown 451 x 300.
  const Bytes jpeg = pictures::testing::Make_Jpeg(Asymmetric_Picture(300, 451));
  Art_Settings settings;
  settings.width = 40;
  const Written_Art upright = Art_Of(With_App1(jpeg, Exif_Payload(6)), settings);
  ASSERT_FALSE(upright.lines.empty());
  EXPECT_EQ(upright.lines[0], u"■　文字数 40×26");
  EXPECT_EQ(upright.lines.size(), 27u);
  settings.as_stored = true;
  const Written_Art as_stored = Art_Of(With_App1(jpeg, Exif_Payload(6)), settings);
  ASSERT_FALSE(as_stored.lines.empty());
  EXPECT_EQ(as_stored.lines[0], u"■　文字数 40×60");
}

TEST(Orientation, AnExifBlockThatCannotBeReadChangesNothing) {
  const Bytes jpeg = pictures::testing::Make_Jpeg(Asymmetric_Picture(97, 61));
  std::vector<std::pair<const char*, Bytes>> blocks;
  Bytes absurd = Exif_Payload(6);
  absurd[pictures::testing::Exif_Orientation_Value_At] = 9;
  blocks.emplace_back("value 9", absurd);
  Bytes cut = Exif_Payload(6);
  cut.resize(pictures::testing::Exif_Orientation_Entry_End - 2);
  blocks.emplace_back("cut short", cut);
  Bytes long_type = Exif_Payload(6);
  long_type[pictures::testing::Exif_Orientation_Value_At - 6] = 4;
  blocks.emplace_back("a LONG", long_type);
  Bytes outside = Exif_Payload(6);
  outside[10] = 0x7F;  // the first directory's offset, far past the end
  blocks.emplace_back("directory outside", outside);
  blocks.emplace_back("orientation 1", Exif_Payload(1));
  for (const auto& [what, block] : blocks) {
    for (const Mode& mode : Modes(23)) {
      SCOPED_TRACE(std::string(what) + ", " + mode.name);
      EXPECT_TRUE(Art_Of(With_App1(jpeg, block), mode.settings) == Art_Of(jpeg, mode.settings));
    }
  }
}

}  // namespace
}  // namespace glyphora::engine
