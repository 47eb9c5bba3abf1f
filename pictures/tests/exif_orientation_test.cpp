// The orientation read from an Exif block, in both byte orders, and every
// block that cannot be read or says nothing sensible taken as the picture as
// stored; the JPEG reader giving the first Exif block's orientation, and its
// pixels as stored whatever that says.
#include "pictures/exif_orientation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "pictures/picture_decode.h"
#include "pictures/row_source.h"
#include "pictures/tests/files_under.h"
#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures {
namespace {

using testing::Bytes;
using testing::Exif_Orientation_Entry_End;
using testing::Exif_Orientation_Value_At;
using testing::Exif_Payload;

// Offsets stored inside the block count from this point, not from the start of the payload. A
// directory recorded at offset 8 therefore sits at payload index 14.
constexpr size_t Tiff_At = 6;  // after "Exif" and two zero bytes

// A 16- or 32-bit number into the block at `at`, in the block's byte order.
void Put(Bytes& payload, size_t at, uint32_t value, int size, bool big_endian) {
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (big_endian ? size - 1 - i : i);
    payload[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> shift);
  }
}

TEST(Exif_Orientation, EveryValueInEitherByteOrder) {
  for (const bool big_endian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      EXPECT_EQ(Exif_Orientation(Exif_Payload(orientation, big_endian)), orientation)
          << orientation << (big_endian ? " big-endian" : " little-endian");
    }
  }
}

// Orientations 5 to 8 turn the picture by a quarter, so width and height change places; 1 to 4
// keep them.
TEST(Exif_Orientation, SwapsSidesForTheQuarterTurns) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    EXPECT_EQ(Swaps_Sides(orientation), orientation >= 5) << orientation;
  }
}

// Each case changes a good block recording orientation 6; all of them must
// give 1, the picture as stored.
struct Bad_Block {
  const char* what;
  // Takes the byte order so that numbers are written as the block declares them; otherwise a case
  // could fail for its byte order and not for the fault it names.
  std::function<void(Bytes& payload, bool big_endian)> change;
};

TEST(Exif_Orientation, AnUnreadableOrAbsurdBlockIsThePictureAsStored) {
  // An entry is 12 bytes: tag, type, count and value at 8, 6, 4 and 0 bytes before
  // Exif_Orientation_Value_At. A good orientation has type 3 (SHORT) and count 1. Offsets 64 and
  // 63 go with a TIFF part of 64 bytes: the first starts exactly at the end, the second leaves one
  // byte of the two-byte count. The two offsets near 4 GB would wrap in a 32-bit bounds check:
  // 0xFFFFFFFE + 2 is 0, which looks well inside the block.
  const Bad_Block cases[] = {
      {"value 0", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At, 0, 2, be); }},
      {"value 9", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At, 9, 2, be); }},
      {"value 0xFFFF", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At, 0xFFFF, 2, be); }},
      {"value 6 in the wrong half of a SHORT",
       [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At, 6u << 8, 2, be); }},
      {"type LONG", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At - 6, 4, 2, be); }},
      {"type BYTE", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At - 6, 1, 2, be); }},
      {"count 2", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At - 4, 2, 4, be); }},
      {"count 0", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At - 4, 0, 4, be); }},
      {"another tag", [](Bytes& p, bool be) { Put(p, Exif_Orientation_Value_At - 8, 0x0113, 2, be); }},
      {"no entries", [](Bytes& p, bool be) { Put(p, Tiff_At + 8, 0, 2, be); }},
      {"the orientation past the count", [](Bytes& p, bool be) { Put(p, Tiff_At + 8, 1, 2, be); }},
      {"not Exif", [](Bytes& p, bool) { p[4] = 'X'; }},
      {"no zero after Exif", [](Bytes& p, bool) { p[5] = ' '; }},
      {"mixed byte order", [](Bytes& p, bool) { p[Tiff_At + 1] = p[Tiff_At] == 'I' ? 'M' : 'I'; }},
      {"not TIFF's 42", [](Bytes& p, bool be) { Put(p, Tiff_At + 2, 43, 2, be); }},
      {"directory past the end", [](Bytes& p, bool be) { Put(p, Tiff_At + 4, 64, 4, be); }},
      {"directory's count cut by the end", [](Bytes& p, bool be) { Put(p, Tiff_At + 4, 63, 4, be); }},
      {"directory at 4 GB", [](Bytes& p, bool be) { Put(p, Tiff_At + 4, 0xFFFFFFFF, 4, be); }},
      {"directory just before 4 GB", [](Bytes& p, bool be) { Put(p, Tiff_At + 4, 0xFFFFFFFE, 4, be); }},
      {"the orientation's entry cut by the end", [](Bytes& p, bool) { p.resize(Exif_Orientation_Entry_End - 1); }},
  };
  for (const bool big_endian : {false, true}) {
    for (const Bad_Block& c : cases) {
      // Built afresh for each case, since the change is made in place and must not carry over to
      // the next one.
      Bytes payload = Exif_Payload(6, big_endian);
      c.change(payload, big_endian);
      EXPECT_EQ(Exif_Orientation(payload), 1) << c.what << (big_endian ? ", big-endian" : ", little-endian");
    }
  }
}

// Tries every length from an empty block to the whole one. Orientation 8 is used because it cannot
// be mistaken for the fallback of 1. One byte short of the entry's end must still give 1, even
// though the SHORT itself fills only the first half of the four-byte value field.
TEST(Exif_Orientation, CutShortAnywhereBeforeTheEntryIsThePictureAsStored) {
  const Bytes whole = Exif_Payload(8, true);
  for (size_t kept = 0; kept <= whole.size(); ++kept) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
    // The values after the directory are not needed for the orientation.
    EXPECT_EQ(Exif_Orientation(cut), kept >= Exif_Orientation_Entry_End ? 8 : 1) << kept << " bytes";
  }
}

TEST(Exif_Orientation, ReadsTheDirectoryWhereverItIs) {
  // The directory moved 100 bytes on, whatever lies before it.
  Bytes payload = Exif_Payload(3, false);
  payload.insert(payload.begin() + Tiff_At + 8, 100, 0xEE);
  // The directory was at offset 8 from the TIFF header, so 100 bytes inserted before it put it at
  // 108. The 0xEE filler would give no orientation if the reader assumed the usual place.
  Put(payload, Tiff_At + 4, 108, 4, false);
  EXPECT_EQ(Exif_Orientation(payload), 3);
}

TEST(Exif_Orientation, ACountBeyondTheBlockReadsTheEntriesThatAreThere) {
  Bytes payload = Exif_Payload(5, false);
  // 65535 entries of 12 bytes run far beyond the block. The orientation lies before the end, so it
  // must be found and not refused along with the count.
  Put(payload, Tiff_At + 8, 0xFFFF, 2, false);
  EXPECT_EQ(Exif_Orientation(payload), 5);
}

TEST(Exif_Orientation, OnlyTheFirstDirectoryCounts) {
  // The orientation in a second directory, which the first one's link (its
  // last four bytes) leads to, and the second's link back to the first: the
  // tag is not found and nothing loops.
  Bytes payload = Exif_Payload(7, true);
  Put(payload, Exif_Orientation_Value_At - 8, 0x0113, 2, true);  // the first directory loses its orientation
  // Taken from a fresh block, because the tag in `payload` has just been overwritten; this copy
  // still holds orientation 7. The 42 bytes are 2 for the count, 36 for three entries and 4 for
  // the link.
  const Bytes second = [] {
    Bytes entry = Exif_Payload(7, true);
    // Its directory: the count, three entries and the link.
    return Bytes(entry.begin() + Tiff_At + 8, entry.begin() + Tiff_At + 8 + 2 + 36 + 4);
  }();
  // Must be measured before the insert, while the end of the payload is still where the second
  // directory will start.
  const size_t second_at = payload.size() - Tiff_At;
  payload.insert(payload.end(), second.begin(), second.end());
  Put(payload, Tiff_At + 8 + 2 + 36, static_cast<uint32_t>(second_at), 4, true);
  // The appended copy ends with its own link, so the last four bytes point back to offset 8, the
  // first directory. A reader that followed links without a limit would go round for ever once the
  // tag was missing.
  Put(payload, payload.size() - 4, 8, 4, true);
  EXPECT_EQ(Exif_Orientation(payload), 1);
}

TEST(Exif_Orientation, TheFirstEntryOfTheTagDecides) {
  // A second orientation entry after the first: an absurd block, read as
  // browsers read it, by the first.
  Bytes payload = Exif_Payload(6, false);
  // The next entry begins four bytes after the orientation's value starts. Its tag, type (3,
  // SHORT), count (1) and value (2) are rewritten in turn, making it a valid orientation entry
  // that would give 2 if the last one won.
  Put(payload, Exif_Orientation_Value_At + 4, 0x0112, 2, false);  // the resolution's entry
  Put(payload, Exif_Orientation_Value_At + 6, 3, 2, false);
  Put(payload, Exif_Orientation_Value_At + 8, 1, 4, false);
  Put(payload, Exif_Orientation_Value_At + 12, 2, 2, false);
  EXPECT_EQ(Exif_Orientation(payload), 6);
}

TEST(Exif_Orientation, IsExifPayloadNeedsTheWholeSignature) {
  EXPECT_TRUE(Is_Exif_Payload(Exif_Payload(1)));
  EXPECT_TRUE(Is_Exif_Payload(Bytes{'E', 'x', 'i', 'f', 0, 0}));
  EXPECT_FALSE(Is_Exif_Payload(Bytes{'E', 'x', 'i', 'f', 0}));
  EXPECT_FALSE(Is_Exif_Payload(Bytes{}));
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  EXPECT_FALSE(Is_Exif_Payload(Bytes(xmp.begin(), xmp.end())));
}

// The fuzzing target's seeds, each named for the orientation it gives.
TEST(Exif_Orientation, FuzzingSeedsGiveTheOrientationTheirNamesSay) {
  const auto files = testing::Files_Under(GLYPHORA_EXIF_SEEDS);
  // Without this, an empty or misplaced seed directory would let the loop pass with nothing
  // tested.
  ASSERT_GE(files.size(), 4u);
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    ASSERT_EQ(name.rfind("orientation-", 0), 0u);
    // "orientation-" is 12 characters long, so index 12 is the digit that follows it. Only that
    // one digit is read.
    EXPECT_EQ(Exif_Orientation(testing::Read_File(file.string())), name[12] - '0');
  }
}

// --- The JPEG reader --------------------------------------------------------

Picture Small_Picture() {
  // The sides differ so that swapped ones would show, and the largest colour values, 23 * 10 = 230
  // and 15 * 15 = 225, fit in a byte.
  Picture picture(24, 16);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.Set(x, y, Rgb(static_cast<unsigned>(x * 10), static_cast<unsigned>(y * 15), 60));
  }
  return picture;
}

struct Opened_Jpeg {
  // Stays 0 when the file cannot be opened, which is no orientation at all and so differs from the
  // 1 of a picture as stored.
  int orientation = 0;
  int width = 0;
  int height = 0;
  std::string error;
};

Opened_Jpeg Open(const Bytes& bytes) {
  Byte_Input input = Byte_Input::From_Memory(bytes);
  const Open_Result opened = Open_Jpeg(input);
  if (!opened.source) return {0, 0, 0, opened.error};
  return {opened.source->Orientation(), opened.source->Width(), opened.source->Height(), {}};
}

TEST(Jpeg_Orientation, IsTheFirstExifBlocksAmongTheApp1Segments) {
  const Bytes jpeg = testing::Make_Jpeg(Small_Picture());
  constexpr char Xmp[] = "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>";
  // The text has a zero byte in its middle, so its length comes from the array's size, less the
  // closing zero; a C string length would stop at the signature.
  const Bytes xmp(Xmp, Xmp + sizeof Xmp - 1);
  struct Case {
    const char* what;
    Bytes file;
    int orientation;
  };
  // With_App1 puts its segment ahead of those already there, so the outermost call gives the first
  // segment in the file. An unreadable first Exif block still decides: the result is 1, not the 2
  // of the good block after it.
  const Case cases[] = {
      {"no APP1", jpeg, 1},
      {"Exif, little-endian", testing::With_App1(jpeg, Exif_Payload(6)), 6},
      {"Exif, big-endian", testing::With_App1(jpeg, Exif_Payload(8, true)), 8},
      {"XMP alone", testing::With_App1(jpeg, xmp), 1},
      {"XMP, then Exif", testing::With_App1(testing::With_App1(jpeg, Exif_Payload(3)), xmp), 3},
      {"Exif, then XMP", testing::With_App1(testing::With_App1(jpeg, xmp), Exif_Payload(5)), 5},
      {"two Exif blocks: the first", testing::With_App1(testing::With_App1(jpeg, Exif_Payload(2)), Exif_Payload(7)), 7},
      {"an unreadable Exif block, then a good one: the first",
       testing::With_App1(testing::With_App1(jpeg, Exif_Payload(2)), Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}), 1},
      {"an empty APP1", testing::With_App1(jpeg, {}), 1},
      {"an APP1 of a few bytes", testing::With_App1(testing::With_App1(jpeg, Exif_Payload(4)), Bytes{'E', 'x'}), 4},
      {"the largest APP1", testing::With_App1(jpeg, [] {
         Bytes payload = Exif_Payload(6);
         // A JPEG segment's 16-bit length counts its own two bytes, which leaves 65533 for the
         // payload.
         payload.resize(0xFFFF - 2, 0xAB);
         return payload;
       }()), 6},
  };
  for (const Case& c : cases) {
    const Opened_Jpeg opened = Open(c.file);
    EXPECT_EQ(opened.error, "") << c.what;
    EXPECT_EQ(opened.orientation, c.orientation) << c.what;
    // The reader gives the picture as stored.
    EXPECT_EQ(opened.width, 24) << c.what;
    EXPECT_EQ(opened.height, 16) << c.what;
    EXPECT_EQ(Decode_Jpeg(c.file).picture.pixels, Decode_Jpeg(jpeg).picture.pixels) << c.what;
  }
}

TEST(Jpeg_Orientation, AFileEndingInsideTheExifBlockIsCutShort) {
  const Bytes file = testing::With_App1(testing::Make_Jpeg(Small_Picture()), Exif_Payload(6));
  // All three cuts fall before the segment's end: the payload has at least 56 bytes, and the start
  // marker, segment marker and length add 6, making 62. A cut file is an error at opening, unlike
  // a complete segment with a short Exif block, which merely gives 1.
  for (const size_t kept : {size_t{8}, size_t{30}, size_t{60}}) {
    EXPECT_EQ(Open(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept))).error,
              "JPEG: the file is cut short")
        << kept;
  }
}

TEST(Jpeg_Orientation, AStreamIsReadAsMemoryIs) {
  const Bytes file = testing::With_App1(testing::Make_Jpeg(Small_Picture()), Exif_Payload(6, true));
  std::istringstream stream(std::string(file.begin(), file.end()));
  Byte_Input input = Byte_Input::From_Stream(stream);
  const Open_Result opened = Open_Jpeg(input);
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_EQ(opened.source->Orientation(), 6);
}

TEST(Row_Source, OtherReadersGiveThePictureAsStored) {
  const Bytes bmp = testing::Make_Bmp({.width = 3, .height = 2, .bits = 24, .pixel = [](int, int) { return 0u; }});
  Byte_Input input = Byte_Input::From_Memory(bmp);
  const Open_Result opened = Open_Picture(input);
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_EQ(opened.source->Orientation(), 1);
}

}  // namespace
}  // namespace glyphora::pictures
