// The DC reader of progressive JPEGs: which files and sizes it takes, what
// it gives against libjpeg's 1/8 decode, libjpeg reading the rest byte for
// byte (from a stream too, its header read twice), and files it refuses.
#include "pictures/jpeg_dc_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pictures/picture_decode.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;

// A colourful picture that differs from block to block.
Bytes Progressive(int width, int height, int h = 2, int v = 2, int restart = 0, bool grey = false) {
  return testing::Make_Jpeg_With(
      width, height, grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& info) {
        info.comp_info[0].h_samp_factor = h;
        info.comp_info[0].v_samp_factor = v;
        info.restart_interval = static_cast<unsigned>(restart);
        jpeg_simple_progression(&info);
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width * (grey ? 1 : 3); ++x) row[x] = static_cast<JSAMPLE>((x * 7 + y * 3 + (x / 11) * (y / 9) * 5) % 256);
      });
}

struct Read_Back {
  Decode_Result result;
  bool dc = false;  // read from the DC coefficients
};

// The picture as a reader preferring at least min_width x min_height gives it.
Read_Back Read_Preferring(Byte_Input& input, int min_width, int min_height) {
  Read_Back back;
  Open_Result opened = Open_Jpeg(input);
  if (!opened.source) {
    back.result.error = opened.error;
    return back;
  }
  opened.source->Prefer_Reduced(min_width, min_height);
  const auto* dc = dynamic_cast<const Jpeg_Dc_Source*>(opened.source.get());
  back.dc = dc != nullptr && dc->Reads_Dc();
  back.result = Read_Whole_Picture(*opened.source);
  return back;
}

Read_Back Read_Preferring(const Bytes& bytes, int min_width, int min_height) {
  Byte_Input input = Byte_Input::From_Memory(bytes);
  return Read_Preferring(input, min_width, min_height);
}

TEST(Jpeg_Dc, SameAsLibjpegsEighthWhereLibjpegReadsOnlyTheDcToo) {
  // Channels at full resolution, or halved across only, libjpeg gives at 1/8
  // from their DC terms alone: the same pixels, byte for byte.
  struct Case {
    int width, height, h, v, restart;
    bool grey;
  };
  for (const Case c : {Case{640, 480, 1, 1, 0, false}, Case{517, 389, 1, 1, 5, false}, Case{333, 201, 2, 1, 0, false},
                       Case{129, 67, 2, 1, 1, false}, Case{250, 170, 1, 1, 0, true}, Case{73, 1001, 2, 2, 3, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.h) + "x" +
                 std::to_string(c.v) + " restart " + std::to_string(c.restart));
    const Bytes jpeg = Progressive(c.width, c.height, c.h, c.v, c.restart, c.grey);
    const Read_Back back = Read_Preferring(jpeg, 1, 1);
    ASSERT_TRUE(back.result.Ok()) << back.result.error;
    EXPECT_TRUE(back.dc);
    const Picture reference = testing::Decode_Jpeg_With_Libjpeg(jpeg, 8);
    ASSERT_EQ(back.result.picture.width, Eighth_Of(c.width));
    ASSERT_EQ(back.result.picture.height, Eighth_Of(c.height));
    EXPECT_TRUE(back.result.picture.pixels == reference.pixels);
  }
}

// Smooth colour, whose colour channels keep only their lowest AC
// coefficients at quality 90, over the progression `script` (libjpeg's simple
// one when empty).
Bytes Smooth_420(int width, int height, const std::vector<jpeg_scan_info>& script) {
  return testing::Make_Jpeg_With(
      width, height, 3, JCS_RGB,
      [&](jpeg_compress_struct& info) {
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 2;
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_simple_progression(&info);
        if (!script.empty()) {
          info.scan_info = script.data();
          info.num_scans = static_cast<int>(script.size());
        }
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
          row[3 * x] = static_cast<JSAMPLE>(255 * x / width);
          row[3 * x + 1] = static_cast<JSAMPLE>(255 * y / height);
          row[3 * x + 2] = static_cast<JSAMPLE>(255 - 255 * (x + y) / (width + height));
        }
      });
}

TEST(Jpeg_Dc, HalvedColourAsLibjpegsTwoByTwoTransformGivesIt) {
  // libjpeg gives a channel at half the resolution both ways 2 x 2 samples a
  // block at 1/8, from its DC and lowest AC coefficients: the colour
  // channels' AC scans are read for them, whatever their bands and bits.
  const std::vector<jpeg_scan_info> split_bands = {
      {3, {0, 1, 2}, 0, 0, 0, 1},  {1, {0}, 1, 63, 0, 0},   {1, {1}, 1, 2, 0, 2}, {1, {1}, 3, 63, 0, 2},
      {1, {2}, 1, 5, 0, 3},        {1, {2}, 6, 63, 0, 1},   {3, {0, 1, 2}, 0, 0, 1, 0},
      {1, {1}, 1, 63, 2, 1},       {1, {1}, 1, 63, 1, 0},   {1, {2}, 1, 5, 3, 2},
      {1, {2}, 1, 5, 2, 1},        {1, {2}, 1, 63, 1, 0}};
  struct Case {
    std::string name;
    int width, height;
    std::vector<jpeg_scan_info> script;
  };
  const std::vector<Case> cases = {{"simple progression", 640, 480, {}},
                                   {"odd size", 333, 217, {}},
                                   {"bands split, several refinements", 400, 304, split_bands}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes jpeg = Smooth_420(c.width, c.height, c.script);
    const Read_Back back = Read_Preferring(jpeg, 1, 1);
    ASSERT_TRUE(back.result.Ok()) << back.result.error;
    EXPECT_TRUE(back.dc);
    const Picture reference = testing::Decode_Jpeg_With_Libjpeg(jpeg, 8);
    ASSERT_EQ(back.result.picture.width, reference.width);
    EXPECT_TRUE(back.result.picture.pixels == reference.pixels);
    // The colour is not one value a chroma block: the AC coefficients count.
    int differing = 0;
    for (int y = 0; y + 1 < reference.height; y += 2) {
      for (int x = 0; x + 1 < reference.width; x += 2) differing += reference.At(x, y) != reference.At(x + 1, y + 1);
    }
    EXPECT_GT(differing, reference.width * reference.height / 8);
  }
}

TEST(Jpeg_Dc, CmykAndYcckAsLibjpegGivesThem) {
  const auto inks = [](int x, int y) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x + y),
                                  static_cast<uint8_t>((x * y) % 200)};
  };
  for (const J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    const Bytes jpeg = testing::Make_Jpeg_With(
        90, 70, 4, JCS_CMYK,
        [&](jpeg_compress_struct& info) {
          jpeg_set_colorspace(&info, stored);
          for (int c = 0; c < 4; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
          jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
          for (int x = 0; x < 90; ++x) {
            const auto ink = inks(x, y);
            for (int c = 0; c < 4; ++c) row[4 * x + c] = static_cast<JSAMPLE>(255 - ink[static_cast<size_t>(c)]);
          }
        });
    const Read_Back back = Read_Preferring(jpeg, 1, 1);
    ASSERT_TRUE(back.result.Ok()) << back.result.error;
    EXPECT_TRUE(back.dc);
    EXPECT_TRUE(back.result.picture.pixels == testing::Decode_Jpeg_With_Libjpeg(jpeg, 8).pixels) << stored;
  }
}

TEST(Jpeg_Dc, LibjpegReadsWhatTheDcReaderDoesNotTakeByteForByte) {
  const Bytes progressive = Progressive(400, 300);
  const Bytes baseline = testing::Make_Jpeg(Picture(64, 48, 0x336699), false, false);
  const Bytes arithmetic = testing::Make_Jpeg(Picture(200, 120, 0x123456), {.progressive = true, .arithmetic = true});
  struct Case {
    std::string name;
    const Bytes& bytes;
    int min_width, min_height;
    int denominator;  // of libjpeg's decode that must come out
  };
  const std::vector<Case> cases = {
      {"progressive, a quarter wanted", progressive, 51, 1, 4},
      {"progressive, a half wanted", progressive, 1, 76, 2},
      {"progressive, whole", progressive, 400, 300, 1},
      {"baseline at 1/8", baseline, 1, 1, 8},
      {"arithmetic progressive at 1/8", arithmetic, 1, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture expected = testing::Decode_Jpeg_With_Libjpeg(c.bytes, c.denominator);
    const Read_Back from_memory = Read_Preferring(c.bytes, c.min_width, c.min_height);
    ASSERT_TRUE(from_memory.result.Ok()) << from_memory.result.error;
    EXPECT_FALSE(from_memory.dc);
    EXPECT_TRUE(from_memory.result.picture.pixels == expected.pixels);
    // From a stream, read once: libjpeg reads the header the DC reader kept.
    std::istringstream stream(std::string(c.bytes.begin(), c.bytes.end()));
    Byte_Input input = Byte_Input::From_Stream(stream);
    const Read_Back from_stream = Read_Preferring(input, c.min_width, c.min_height);
    ASSERT_TRUE(from_stream.result.Ok()) << from_stream.result.error;
    EXPECT_TRUE(from_stream.result.picture.pixels == expected.pixels);
  }
  // Not asked for less: the whole picture, from libjpeg.
  EXPECT_TRUE(Decode_Jpeg(progressive).picture.pixels == testing::Decode_Jpeg_With_Libjpeg(progressive, 1).pixels);
}

TEST(Jpeg_Dc, TakesTheDcWhereverLibjpegWouldGiveAnEighth) {
  const Bytes jpeg = Progressive(400, 300);
  EXPECT_TRUE(Read_Preferring(jpeg, 50, 38).dc);
  EXPECT_FALSE(Read_Preferring(jpeg, 51, 38).dc);
  EXPECT_FALSE(Read_Preferring(jpeg, 50, 39).dc);
}

TEST(Jpeg_Dc, LeavesAHeaderOfManyMegabytesToLibjpeg) {
  // Colour profiles and previews the header would have to be kept with.
  const Bytes jpeg = Progressive(96, 64);
  Bytes large(jpeg.begin(), jpeg.begin() + 2);
  const Bytes segment_body(65533, 0x5A);
  for (int i = 0; i < 70; ++i) {
    large.insert(large.end(), {0xFF, 0xE2, 0xFF, 0xFF});
    large.insert(large.end(), segment_body.begin(), segment_body.end());
  }
  large.insert(large.end(), jpeg.begin() + 2, jpeg.end());
  const Read_Back back = Read_Preferring(large, 1, 1);
  ASSERT_TRUE(back.result.Ok()) << back.result.error;
  EXPECT_FALSE(back.dc);
  EXPECT_TRUE(back.result.picture.pixels == testing::Decode_Jpeg_With_Libjpeg(jpeg, 8).pixels);
}

TEST(Jpeg_Dc, ReadsFromAStream) {
  const Bytes jpeg = Progressive(300, 200, 2, 2, 4);
  std::istringstream stream(std::string(jpeg.begin(), jpeg.end()));
  Byte_Input input = Byte_Input::From_Stream(stream);
  const Read_Back back = Read_Preferring(input, 1, 1);
  ASSERT_TRUE(back.result.Ok()) << back.result.error;
  EXPECT_TRUE(back.dc);
  EXPECT_TRUE(back.result.picture.pixels == Read_Preferring(jpeg, 1, 1).result.picture.pixels);
}

// The byte offset of the first marker `code` after `from`, or npos.
size_t Find_Marker(const Bytes& bytes, uint8_t code, size_t from = 2) {
  for (size_t i = from; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
  }
  return std::string::npos;
}

// The file without the marker segment at `at`.
Bytes Without_Segment(const Bytes& bytes, size_t at) {
  const size_t length = static_cast<size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
  Bytes out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 2 + length), bytes.end());
  return out;
}

TEST(Jpeg_Dc, RefusesBrokenFilesWithAReason) {
  const Bytes jpeg = Progressive(320, 240, 2, 2, 2);
  const size_t first_scan = Find_Marker(jpeg, 0xDA);
  const size_t second_scan = Find_Marker(jpeg, 0xDA, first_scan + 2);
  ASSERT_NE(second_scan, std::string::npos);
  struct Case {
    std::string name;
    Bytes bytes;
    std::string reason;
  };
  std::vector<Case> cases;
  // Cut short anywhere after the header: in the DC scan, in an AC scan, at the end.
  for (const size_t cut : {first_scan + 20, first_scan + 200, second_scan + 100, (jpeg.size() * 2) / 3, jpeg.size() - 2}) {
    cases.push_back({"cut at " + std::to_string(cut), Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut)),
                     "the file is cut short"});
  }
  // The DC scan ended early by a marker where its data should go on.
  Bytes ended = jpeg;
  ended[first_scan + 60] = 0xFF;
  ended[first_scan + 61] = 0xD9;
  cases.push_back({"DC data ended by a marker", ended, "the file is cut short"});
  // A restart marker out of turn.
  Bytes restart = jpeg;
  const size_t rst0 = Find_Marker(jpeg, 0xD0, first_scan);
  ASSERT_LT(rst0, second_scan);
  restart[rst0 + 1] = 0xD3;
  cases.push_back({"restart out of turn", restart, "damaged"});
  // The quantisation tables gone.
  Bytes no_tables = jpeg;
  for (size_t at = Find_Marker(no_tables, 0xDB); at != std::string::npos; at = Find_Marker(no_tables, 0xDB)) {
    no_tables = Without_Segment(no_tables, at);
  }
  // (libjpeg's reason, as the DC reader leaves a header without them to it.)
  cases.push_back({"no quantisation tables", no_tables, "table"});
  // A Huffman table the DC scan names that no standard one stands in for.
  Bytes other_table = jpeg;
  other_table[first_scan + 6] = 0x30;  // the first channel's DC table, 3
  cases.push_back({"undefined Huffman table", other_table, "table"});
  // More scans than a picture needs: one AC scan again and again.
  const size_t third_scan = Find_Marker(jpeg, 0xDA, second_scan + 2);
  Bytes many(jpeg.begin(), jpeg.end() - 2);
  for (int i = 0; i < 300; ++i) {
    many.insert(many.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(second_scan),
                jpeg.begin() + static_cast<std::ptrdiff_t>(third_scan));
  }
  many.push_back(0xFF);
  many.push_back(0xD9);
  cases.push_back({"too many scans", many, "more scans"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read_Back back = Read_Preferring(c.bytes, 1, 1);
    EXPECT_FALSE(back.result.Ok());
    EXPECT_NE(back.result.error.find(c.reason), std::string::npos) << "[" << back.result.error << "]";
    EXPECT_EQ(back.result.error.rfind("JPEG: ", 0), 0u) << back.result.error;
  }
}

TEST(Jpeg_Dc, BadHuffmanCodesAreRefusedOrReadButNeverCrash) {
  const Bytes jpeg = Progressive(200, 160);
  const size_t first_scan = Find_Marker(jpeg, 0xDA);
  for (size_t at = first_scan + 14; at < first_scan + 200; at += 7) {
    Bytes broken = jpeg;
    broken[at] = broken[at] == 0xFF ? 0x00 : 0xFE;
    const Read_Back back = Read_Preferring(broken, 1, 1);
    if (back.result.Ok()) {
      EXPECT_EQ(back.result.picture.width, 25);
    } else {
      EXPECT_EQ(back.result.error.rfind("JPEG: ", 0), 0u);
    }
  }
}

TEST(Jpeg_Dc, BrokenColourAcDataIsRefusedOrReadButNeverCrashes) {
  // Bytes changed all over the colour channels' AC scans (libjpeg's simple
  // progression: the fourth and fifth scans, and their refinements).
  const Bytes jpeg = Smooth_420(240, 176, {});
  std::vector<size_t> scans;
  for (size_t at = Find_Marker(jpeg, 0xDA); at != std::string::npos; at = Find_Marker(jpeg, 0xDA, at + 2)) {
    scans.push_back(at);
  }
  ASSERT_EQ(scans.size(), 10u);
  for (const size_t scan : {scans[2], scans[3], scans[7], scans[8]}) {
    const size_t end = Find_Marker(jpeg, 0xDA, scan + 2);
    for (size_t at = scan + 10; at < end; at += 5) {
      for (const uint8_t value : {uint8_t{0xFE}, uint8_t{0x00}, uint8_t{0xFF}}) {
        Bytes broken = jpeg;
        broken[at] = value;
        const Read_Back back = Read_Preferring(broken, 1, 1);
        if (back.result.Ok()) {
          EXPECT_EQ(back.result.picture.width, 30);
        } else {
          EXPECT_EQ(back.result.error.rfind("JPEG: ", 0), 0u) << back.result.error;
        }
      }
    }
    // Cut inside the scan.
    const Read_Back cut = Read_Preferring(Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan + 40)), 1, 1);
    EXPECT_NE(cut.result.error.find("the file is cut short"), std::string::npos) << cut.result.error;
  }
}

TEST(Jpeg_Dc, KeepsTheFirstExifPayload) {
  const Bytes jpeg = Progressive(64, 64);
  const Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
  Bytes with_exif(jpeg.begin(), jpeg.begin() + 2);
  for (const Bytes& body : {payload, Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}}) {
    with_exif.insert(with_exif.end(), {0xFF, 0xE1, 0, static_cast<uint8_t>(body.size() + 2)});
    with_exif.insert(with_exif.end(), body.begin(), body.end());
  }
  with_exif.insert(with_exif.end(), jpeg.begin() + 2, jpeg.end());
  Byte_Input input = Byte_Input::From_Memory(with_exif);
  Open_Result opened = Open_Jpeg(input);
  ASSERT_TRUE(opened.source) << opened.error;
  const auto* dc = dynamic_cast<const Jpeg_Dc_Source*>(opened.source.get());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->Exif_Payload(), payload);
  opened.source->Prefer_Reduced(1, 1);
  EXPECT_TRUE(Read_Whole_Picture(*opened.source).Ok());
}

// A phone's progressive photograph is turned upright whichever reader takes it.
TEST(Jpeg_Dc, GivesTheOrientationOfEitherReader) {
  for (const bool at_an_eighth : {false, true}) {
    SCOPED_TRACE(at_an_eighth ? "DC reader" : "libjpeg");
    const Bytes turned = testing::With_App1(Progressive(64, 64), testing::Exif_Payload(6));
    Byte_Input input = Byte_Input::From_Memory(turned);
    Open_Result opened = Open_Jpeg(input);
    ASSERT_TRUE(opened.source) << opened.error;
    ASSERT_NE(dynamic_cast<const Jpeg_Dc_Source*>(opened.source.get()), nullptr);
    opened.source->Prefer_Reduced(at_an_eighth ? 1 : 64, 1);
    EXPECT_EQ(opened.source->Orientation(), 6);
  }
}

}  // namespace
}  // namespace glyphora::pictures
