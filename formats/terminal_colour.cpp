/*
 * Maps 24-bit colours onto xterm's palettes and builds the escape sequences that select them. The
 * nearest entry is the one with the smallest squared distance over the three channels, searched in
 * the 16 standard colours or in the cube and greys. Quantised and Colour_Escape go through the
 * same two searches, which is why equal numbers and equal escapes go together. Auto_Colour_Depth
 * stands apart and works only on the strings it is given.
 */
#include "formats/terminal_colour.h"

#include <array>
#include <cstdlib>

namespace glyphora::formats {

namespace {

using engine::Rgb;

// xterm's values for the 16 standard colours.
constexpr std::array<Rgb, 16> Standard_Colours = {{
    {0x00, 0x00, 0x00},  //  0 black
    {0xcd, 0x00, 0x00},  //  1 red
    {0x00, 0xcd, 0x00},  //  2 green
    {0xcd, 0xcd, 0x00},  //  3 yellow
    {0x00, 0x00, 0xee},  //  4 blue
    {0xcd, 0x00, 0xcd},  //  5 magenta
    {0x00, 0xcd, 0xcd},  //  6 cyan
    {0xe5, 0xe5, 0xe5},  //  7 white
    {0x7f, 0x7f, 0x7f},  //  8 bright black (grey)
    {0xff, 0x00, 0x00},  //  9 bright red
    {0x00, 0xff, 0x00},  // 10 bright green
    {0xff, 0xff, 0x00},  // 11 bright yellow
    {0x5c, 0x5c, 0xff},  // 12 bright blue
    {0xff, 0x00, 0xff},  // 13 bright magenta
    {0x00, 0xff, 0xff},  // 14 bright cyan
    {0xff, 0xff, 0xff},  // 15 bright white
}};

// The levels of each channel in xterm's 6x6x6 cube.
constexpr std::array<int, 6> Cube_Levels = {0, 95, 135, 175, 215, 255};

// The square root is left out because only the order of distances matters. The largest result,
// black against white, is 3 * 255 * 255 = 195075, well within an int.
int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// Returns the level's index (0-5), not its value. A tie keeps the lower level: 115 is 20 away from
// both 95 and 135 and gives index 1.
int Nearest_Cube_Level(int value) {
  int nearest = 0;
  for (int level = 1; level < 6; ++level) {
    if (std::abs(Cube_Levels[level] - value) < std::abs(Cube_Levels[nearest] - value)) nearest = level;
  }
  return nearest;
}

// `step` must be 0 to 23, which gives 8 to 238.
Rgb Grey(int step) {
  const auto value = static_cast<uint8_t>(8 + 10 * step);
  return {value, value, value};
}

// The size test comes first because the subtraction would wrap around for a text shorter than
// `end`.
bool Ends_With(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

int Nearest_Sixteen(Rgb colour) {
  int nearest = 0;
  for (int index = 1; index < 16; ++index) {
    if (Distance(colour, Standard_Colours[index]) < Distance(colour, Standard_Colours[nearest])) nearest = index;
  }
  return nearest;
}

int Nearest_Two_Fifty_Six(Rgb colour) {
  // The cube's nearest is each channel's nearest level; the greys are tried
  // one by one, and a grey wins only when it is strictly nearer.
  const int red = Nearest_Cube_Level(colour.red);
  const int green = Nearest_Cube_Level(colour.green);
  const int blue = Nearest_Cube_Level(colour.blue);
  const Rgb cube{static_cast<uint8_t>(Cube_Levels[red]), static_cast<uint8_t>(Cube_Levels[green]),
                 static_cast<uint8_t>(Cube_Levels[blue])};
  // The levels are digits in base 6 with red the highest: {95, 135, 175} has levels 1, 2, 3 and
  // gives 16 + 36 + 12 + 3 = 67.
  int nearest = 16 + 36 * red + 6 * green + blue;
  int nearest_distance = Distance(colour, cube);
  for (int step = 0; step < 24; ++step) {
    const int distance = Distance(colour, Grey(step));
    // For {128, 128, 128} the cube offers 135 at distance 3 * 49 = 147, then step 12 matches
    // exactly and gives 244.
    if (distance < nearest_distance) {
      nearest = 232 + step;
      nearest_distance = distance;
    }
  }
  return nearest;
}

int Quantised(Rgb colour, Colour_Depth depth) {
  switch (depth) {
    case Colour_Depth::Sixteen:
      return Nearest_Sixteen(colour);
    case Colour_Depth::Two_Fifty_Six:
      return Nearest_Two_Fifty_Six(colour);
    case Colour_Depth::Full:
    case Colour_Depth::None:
      break;
  }
  // Full depth packs the channels into 24 bits, so {1, 2, 3} becomes 0x010203 and no two colours
  // share a number.
  return colour.red << 16 | colour.green << 8 | colour.blue;
}

std::string Colour_Escape(Rgb colour, Colour_Depth depth) {
  switch (depth) {
    case Colour_Depth::None:
      return {};
    case Colour_Depth::Sixteen: {
      const int index = Nearest_Sixteen(colour);
      // Index 7 gives 37, the last normal code, and index 9 gives 90 + 9 - 8 = 91.
      return "\x1b[" + std::to_string(index < 8 ? 30 + index : 90 + index - 8) + "m";
    }
    case Colour_Depth::Two_Fifty_Six:
      return "\x1b[38;5;" + std::to_string(Nearest_Two_Fifty_Six(colour)) + "m";
    case Colour_Depth::Full:
      break;
  }
  return "\x1b[38;2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
         std::to_string(colour.blue) + "m";
}

Colour_Depth Auto_Colour_Depth(bool is_terminal, std::string_view no_color, std::string_view colorterm,
                               std::string_view term) {
  if (!is_terminal || !no_color.empty()) return Colour_Depth::None;
  if (colorterm == "truecolor" || colorterm == "24bit") return Colour_Depth::Full;
  if (Ends_With(term, "256color")) return Colour_Depth::Two_Fifty_Six;
  return Colour_Depth::Sixteen;
}

}  // namespace glyphora::formats
