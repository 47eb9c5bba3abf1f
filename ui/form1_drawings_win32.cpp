// Pixel maps of the window's drawings and their conversion into an icon, a
// bitmap and a cursor. Letters name colours of the 16-colour system palette:
//   .  transparent (icons and cursor)   k  black   s  silver   r  red
//   y  yellow                           w  white
#include "ui/form1_drawings_win32.h"

#include <array>
#include <string_view>
#include <vector>

namespace glyphora {

namespace {

using Pixel_Map = std::vector<std::string_view>;

// Each row is a view of a string literal, so no pixels are copied and the text stays valid for the
// whole run. The vector itself is filled during static initialisation, so a Form1_Drawings must
// not be built by a global in another source file, which could run before these rows exist.
const Pixel_Map Face_32 = {
    ".............kkkkkk.............",
    "..........kkkkkkkkkkkk..........",
    "........kkkkyyyyyyyykkkk........",
    "......kkkkyyyyyyyyyyyykkkk......",
    ".....kkkyyyyyyyyyyyyyyyykkk.....",
    "....kkkyyyyyyyyyyyyyyyyyykkk....",
    "...kkkyyyyyyyyyyyyyyyyyyyykkk...",
    "...kkyyyyyyyyyyyyyyyyyyyyyykk...",
    "..kkyyyyyyyyyyyyyyyyyyyyyyyykk..",
    "..kkyyyyyyyyyyyyyyyyyyyyyyyykk..",
    ".kkyyyyyyykkkyyyyyykkkyyyyyyykk.",
    ".kkyyyyyykkkkkyyyykkkkkyyyyyykk.",
    ".kyyyyyyykkwkkyyyykkwkkyyyyyyyk.",
    "kkyyyyyyyykkkyyyyyykkkyyyyyyyykk",
    "kkyyyyyyyyyyyyyyyyyyyyyyyyyyyykk",
    "kkyyyyyyyyyyyyyyyyyyyyyyyyyyyykk",
    "kkyyyyyyyyyyyyyyyyyyyyyyyyyyyykk",
    "kkyyyyyyyyyyyyyyyyyyyyyyyyyyyykk",
    "kkyyyykkkyyyyyyyyyyyyyykkkyyyykk",
    ".kyyyyykkyyyyyyyyyyyyyykkyyyyyk.",
    ".kkyyyykkkyyyyyyyyyyyykkkyyyykk.",
    ".kkyyyyykkyyyyyyyyyyyykkyyyyykk.",
    "..kkyyyykkkkyyyyyyyykkkkyyyykk..",
    "..kkyyyyykkkkkyyyykkkkkyyyyykk..",
    "...kkyyyyyykkkkkkkkkkyyyyyykk...",
    "...kkkyyyyyyykkkkkkyyyyyyykkk...",
    "....kkkyyyyyyyyyyyyyyyyyykkk....",
    ".....kkkyyyyyyyyyyyyyyyykkk.....",
    "......kkkkyyyyyyyyyyyykkkk......",
    "........kkkkyyyyyyyykkkk........",
    "..........kkkkkkkkkkkk..........",
    ".............kkkkkk.............",
};

// A drawing of its own, not Face_32 scaled down: the eyes have no white pixel and the mouth takes
// four rows instead of eight.
const Pixel_Map Face_16 = {
    "......kkkk......",
    "....kkkkkkkk....",
    "..kkkyyyyyykkk..",
    "..kyyyyyyyyyyk..",
    ".kkyyyyyyyyyykk.",
    ".kyyykkyykkyyyk.",
    "kkyyykkyykkyyykk",
    "kkyyyyyyyyyyyykk",
    "kkyyyyyyyyyyyykk",
    "kkykkyyyyyykkykk",
    ".kyykkyyyykkyyk.",
    ".kkyykkkkkkyykk.",
    "..kyyykkkkyyyk..",
    "..kkkyyyyyykkk..",
    "....kkkkkkkk....",
    "......kkkk......",
};

// A square red seal with a stylised character cut into it.
const Pixel_Map Seal_15x19 = {
    "sssssssssssssss",
    "sssssssssssssss",
    "ssrrrrrrrrrrrss",
    "ssrrrrrrrrrrrss",
    "ssrrsssssssrrss",
    "ssrrsrrrrrsrrss",
    "ssrrsrsssrsrrss",
    "ssrrsrrrrrsrrss",
    "ssrrsssrsssrrss",
    "ssrrsrrrrrsrrss",
    "ssrrsssrsssrrss",
    "ssrrsrsrsrsrrss",
    "ssrrsrsrsrsrrss",
    "ssrrsssssssrrss",
    "ssrrrrrrrrrrrss",
    "ssrrrrrrrrrrrss",
    "sssssssssssssss",
    "sssssssssssssss",
    "sssssssssssssss",
};

// The lens is centred on (6, 6), the hot spot; the handle runs down to the right.
const Pixel_Map Magnifier_32 = {
    "....kkkkk.......................",
    "..kkkkkkkkk.....................",
    ".kkkwwwwwkkk....................",
    ".kkwwwwwwwkk....................",
    "kkwwwwwwwwwkk...................",
    "kkwwwwwwwwwkk...................",
    "kkwwwwwwwwwkk...................",
    "kkwwwwwwwwwkk...................",
    "kkwwwwwwwwwkk...................",
    ".kkwwwwwwwkk....................",
    ".kkkwwwwwkkk....................",
    "..kkkkkkkkkkkk..................",
    "....kkkkk..kkkk.................",
    "...........kkkkk................",
    "............kkkkk...............",
    ".............kkkkk..............",
    "..............kkkkk.............",
    "...............kkkkk............",
    "................kkkk............",
    ".................kkk............",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The 16-colour system palette, in its usual order.
constexpr std::array<RGBQUAD, 16> Palette_16 = {{
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
}};

// Palette index of a map letter; transparent pixels take black under their mask.
BYTE Palette_Index(char letter) {
  // The numbers are positions in Palette_16 and must change with it. An RGBQUAD lists blue, green,
  // red, so entry 9, {0x00, 0x00, 0xFF}, is red and entry 11, {0x00, 0xFF, 0xFF}, is yellow.
  switch (letter) {
    case 's': return 7;
    case 'r': return 9;
    case 'y': return 11;
    case 'w': return 15;
    // Takes 'k' and '.', but also a mistyped letter, which shows up as a black pixel and not as an
    // error.
    default: return 0;
  }
}

// The first row sets the width of the whole map, so a map needs at least one row and all its rows
// must be equally long. The loops that fill the bitmaps run to the end of each row itself: a
// longer row could spill into the next one or, at the bottom, past the buffer.
int Width_Of(const Pixel_Map& map) { return static_cast<int>(map.front().size()); }
int Height_Of(const Pixel_Map& map) { return static_cast<int>(map.size()); }

// A 4-bit top-down DIB section holding the map in the 16-colour palette.
HBITMAP Make_16_Colour_Bitmap(const Pixel_Map& map) {
  // BITMAPINFO declares room for one colour only; this struct puts all 16 right behind the header,
  // where CreateDIBSection looks for them.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
  } info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = Width_Of(map);
  // A negative height puts the top row first in memory, so row y of the map is row y of the bits.
  // A positive height would turn the drawing upside down.
  info.header.biHeight = -Height_Of(map);
  info.header.biPlanes = 1;
  info.header.biBitCount = 4;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 16;
  for (size_t i = 0; i < Palette_16.size(); ++i) info.colours[i] = Palette_16[i];

  void* bits = nullptr;
  // The system allocates the pixel memory along with the bitmap and frees it with the bitmap, so
  // `bits` must not be freed on its own or used after the bitmap is gone.
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // Rows of a DIB are padded to whole groups of 4 bytes. The 15-pixel seal needs 60 bits a row:
  // (60 + 31) / 32 * 4 = 8 bytes, the last half byte unused.
  const size_t stride = static_cast<size_t>((Width_Of(map) * 4 + 31) / 32 * 4);
  auto* rows = static_cast<BYTE*>(bits);
  for (size_t y = 0; y < map.size(); ++y) {
    for (size_t x = 0; x < map[y].size(); ++x) {
      BYTE& pair = rows[y * stride + x / 2];
      const BYTE index = Palette_Index(map[y][x]);
      // Two pixels share a byte, the left one in the high half, and each write keeps the other
      // half. The letters "sr" give 0x70 first and then 0x79.
      pair = static_cast<BYTE>(x % 2 == 0 ? (pair & 0x0F) | (index << 4) : (pair & 0xF0) | index);
    }
  }
  GdiFlush();
  return bitmap;
}

// One-bit rows, word aligned as CreateBitmap and CreateCursor want them, with a
// bit set wherever `is_set` holds for the map letter.
template <typename Test>
std::vector<BYTE> Bit_Plane(const Pixel_Map& map, Test is_set) {
  // These rows are padded to 2 bytes, not to the 4 of a DIB, so the two strides are not
  // interchangeable: 32 pixels give (32 + 15) / 16 * 2 = 4 bytes here and 16 there.
  const size_t stride = static_cast<size_t>((Width_Of(map) + 15) / 16 * 2);
  std::vector<BYTE> plane(stride * map.size(), 0);
  for (size_t y = 0; y < map.size(); ++y) {
    for (size_t x = 0; x < map[y].size(); ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in the second byte of
      // the row.
      if (is_set(map[y][x])) plane[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  }
  return plane;
}

bool Is_Transparent(char letter) { return letter == '.'; }

// Drawing keeps the screen where the mask bit is 1 and then combines the colour by XOR. A
// transparent pixel therefore needs mask 1 and colour black; another colour there would tint the
// background. The result is null when either bitmap could not be made.
HICON Make_Icon(const Pixel_Map& map) {
  const Bitmap_Handle colour(Make_16_Colour_Bitmap(map));
  const std::vector<BYTE> mask_bits = Bit_Plane(map, Is_Transparent);
  const Bitmap_Handle mask(CreateBitmap(Width_Of(map), Height_Of(map), 1, 1, mask_bits.data()));
  if (!colour || !mask) return nullptr;
  ICONINFO parts{};
  parts.fIcon = TRUE;
  parts.hbmMask = mask.Get();
  parts.hbmColor = colour.Get();
  return CreateIconIndirect(&parts);  // copies both bitmaps
}

// Black and white pixels are opaque; white is the one drawn with the XOR plane.
HCURSOR Make_Cursor(HINSTANCE instance, const Pixel_Map& map, POINT hot_spot) {
  // The two planes together choose the pixel: '.' gives AND 1, XOR 0 and leaves the screen; 'k'
  // gives 0, 0 and draws black; 'w' gives 0, 1 and draws white. Other letters would come out
  // black.
  const std::vector<BYTE> and_plane = Bit_Plane(map, Is_Transparent);
  const std::vector<BYTE> xor_plane = Bit_Plane(map, [](char letter) { return letter == 'w'; });
  return CreateCursor(instance, hot_spot.x, hot_spot.y, Width_Of(map), Height_Of(map),
                      and_plane.data(), xor_plane.data());
}

}  // namespace

// A drawing that cannot be made leaves a null handle, and the others are still built. The seal
// needs no mask because its map has no transparent letter: its border is opaque silver.
Form1_Drawings::Form1_Drawings(HINSTANCE instance)
    : large_icon_(Make_Icon(Face_32)),
      small_icon_(Make_Icon(Face_16)),
      seal_(Make_16_Colour_Bitmap(Seal_15x19)),
      magnifier_(Make_Cursor(instance, Magnifier_32, Magnifier_Hot_Spot)) {}

}  // namespace glyphora
