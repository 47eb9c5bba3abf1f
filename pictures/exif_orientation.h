// The orientation a JPEG's Exif block gives its picture: how the stored rows
// and columns are to be turned and mirrored to show it upright, as cameras
// and phones record it instead of turning the pixels, and as browsers follow
// it. Pure byte reading, with no decoder behind it, so that any JPEG reader
// can ask.
#pragma once

#include <cstdint>
#include <span>

namespace glyphora::pictures {

// The eight orientations, as Exif numbers them, each named by where the
// stored picture's first row and first column are to be shown.
inline constexpr int Orientation_As_Stored = 1;   // first row at the top, first column on the left
inline constexpr int Orientation_Mirrored = 2;    // top, right
inline constexpr int Orientation_Half_Turn = 3;   // bottom, right
inline constexpr int Orientation_Flipped = 4;     // bottom, left
inline constexpr int Orientation_Transposed = 5;  // left, top
inline constexpr int Orientation_Turn_Right = 6;  // right, top: shown a quarter turn clockwise
inline constexpr int Orientation_Transversed = 7; // right, bottom
inline constexpr int Orientation_Turn_Left = 8;   // left, bottom: shown a quarter turn anticlockwise

// Whether an APP1 segment's payload (what follows its length) is an Exif
// block: it starts "Exif" and two zero bytes.
bool Is_Exif_Payload(std::span<const uint8_t> app1_payload);

// The orientation (1 to 8) that the Exif block in an APP1 payload records in
// its first directory (tag 0x0112, one SHORT), in either byte order. Anything
// else gives 1, the picture as stored: a payload that is not Exif, a block
// cut short or pointing outside itself, no such tag, a tag of another type or
// count, or a value outside 1 to 8. Only the first directory is read, so
// directories that point at each other cannot make it loop.
int Exif_Orientation(std::span<const uint8_t> app1_payload);

// Whether the orientation shows the stored rows as columns (5 to 8), so that
// the picture's upright width is its stored height.
constexpr bool Swaps_Sides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace glyphora::pictures
