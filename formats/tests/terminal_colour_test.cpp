// The escape sequences of each depth, the nearest colours they choose, and
// the rule of --color=auto.
#include "formats/terminal_colour.h"

#include <gtest/gtest.h>

namespace glyphora::formats {
namespace {

using engine::Rgb;

// One colour at one depth, with the complete sequence expected for it, from the escape byte to the
// closing "m".
struct Escape_Case {
  Rgb colour;
  Colour_Depth depth;
  const char* escape;
};

// The values between entries show the search at work. {100, 136, 170} is 25 + 1 + 25 = 51 from the
// cube's {95, 135, 175} and so takes index 67. {100, 101, 99} is 77 from the cube's 95s but only
// 14 from grey 98, which is step 9 and index 241.
TEST(Terminal_Colour, Escape_Of_Each_Depth) {
  const Escape_Case cases[] = {
      {{1, 2, 3}, Colour_Depth::Full, "\x1b[38;2;1;2;3m"},
      {{255, 128, 0}, Colour_Depth::Full, "\x1b[38;2;255;128;0m"},
      // 256: the cube's corners and inner levels, and the greys.
      {{0, 0, 0}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;16m"},
      {{255, 255, 255}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;231m"},
      {{255, 0, 0}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;196m"},
      {{95, 135, 175}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;67m"},
      {{100, 136, 170}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;67m"},
      {{128, 128, 128}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;244m"},  // grey 8 + 10 * 12
      {{100, 101, 99}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;241m"},   // grey 98, not the cube's 95
      {{238, 238, 238}, Colour_Depth::Two_Fifty_Six, "\x1b[38;5;255m"},
      // 16: normal colours as 3X, bright ones as 9X.
      {{0, 0, 0}, Colour_Depth::Sixteen, "\x1b[30m"},
      {{205, 0, 0}, Colour_Depth::Sixteen, "\x1b[31m"},
      {{0, 190, 10}, Colour_Depth::Sixteen, "\x1b[32m"},
      {{0, 0, 230}, Colour_Depth::Sixteen, "\x1b[34m"},
      {{229, 229, 229}, Colour_Depth::Sixteen, "\x1b[37m"},
      {{127, 127, 127}, Colour_Depth::Sixteen, "\x1b[90m"},
      {{255, 10, 10}, Colour_Depth::Sixteen, "\x1b[91m"},
      {{92, 92, 255}, Colour_Depth::Sixteen, "\x1b[94m"},
      {{250, 250, 250}, Colour_Depth::Sixteen, "\x1b[97m"},
      {{200, 30, 40}, Colour_Depth::None, ""},
  };
  for (const Escape_Case& c : cases) {
    // The channels are turned into int because a uint8_t would be printed as a character.
    EXPECT_EQ(Colour_Escape(c.colour, c.depth), c.escape)
        << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue) << " depth "
        << static_cast<int>(c.depth);
  }
}

// Steps of 17 run from 0 to 255 exactly, 16 values a channel, so 4096 colours are each compared
// with all 240 entries. The distance and the table are written out again here, so that a mistake
// in the functions under test is not repeated in the check.
TEST(Terminal_Colour, Nearest_Is_Never_Beaten_By_Another_Entry) {
  // Every colour of a coarse lattice: no entry of the table is strictly nearer
  // than the chosen one.
  const auto distance = [](Rgb a, Rgb b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
  };
  // Turns an index back into its colour, for 16 to 255 only. Index 67 leaves 51 after taking off
  // 16: 51 / 36 = 1, 51 / 6 % 6 = 2 and 51 % 6 = 3, which are the levels 95, 135, 175.
  const auto entry_256 = [](int index) {
    if (index >= 232) {
      const auto value = static_cast<uint8_t>(8 + 10 * (index - 232));
      return Rgb{value, value, value};
    }
    static constexpr uint8_t levels[] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return Rgb{levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
  };
  for (int red = 0; red < 256; red += 17) {
    for (int green = 0; green < 256; green += 17) {
      for (int blue = 0; blue < 256; blue += 17) {
        const Rgb colour{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
        const int chosen = Nearest_Two_Fifty_Six(colour);
        // The range is asserted before the index is used, as a number below 16 would read outside
        // `levels`.
        ASSERT_GE(chosen, 16);
        ASSERT_LE(chosen, 255);
        for (int other = 16; other < 256; ++other) {
          // Equal distances pass, so the test does not fix which of two equally near entries is
          // chosen.
          ASSERT_LE(distance(colour, entry_256(chosen)), distance(colour, entry_256(other)))
              << red << "," << green << "," << blue << " chose " << chosen << " over " << other;
        }
      }
    }
  }
}

// The list holds pairs that merge at some depths and not at others: {200, 0, 0} and {210, 5, 5}
// are both index 1 of 16 and index 160 of 256, but differ in full colour. None is left out of the
// depths, because there every escape is empty while the numbers still differ.
TEST(Terminal_Colour, Quantised_Colours_Are_Equal_Exactly_When_Their_Escapes_Are) {
  const Rgb colours[] = {{200, 0, 0}, {210, 5, 5}, {255, 0, 0}, {0, 0, 0}, {3, 3, 3}, {128, 128, 128}, {130, 128, 126}};
  for (const Colour_Depth depth : {Colour_Depth::Sixteen, Colour_Depth::Two_Fifty_Six, Colour_Depth::Full}) {
    for (const Rgb a : colours) {
      for (const Rgb b : colours) {
        EXPECT_EQ(Quantised(a, depth) == Quantised(b, depth), Colour_Escape(a, depth) == Colour_Escape(b, depth));
      }
    }
  }
}

// The inputs of Auto_Colour_Depth in its own order, then the depth expected. An unset variable is
// written as "".
struct Auto_Case {
  bool is_terminal;
  const char* no_color;
  const char* colorterm;
  const char* term;
  Colour_Depth depth;
};

// The cases also pin the order of the rule. A terminal named "dumb" still gets full colour when
// COLORTERM says "24bit", since COLORTERM is looked at before TERM, and an unknown COLORTERM such
// as "yes" is passed over so that TERM decides.
TEST(Terminal_Colour, Auto_Rule) {
  const Auto_Case cases[] = {
      {false, "", "truecolor", "xterm-256color", Colour_Depth::None},  // not a terminal
      {true, "1", "truecolor", "xterm-256color", Colour_Depth::None},  // NO_COLOR set
      {true, "0", "", "xterm", Colour_Depth::None},                    // any non-empty NO_COLOR
      {true, "", "truecolor", "xterm", Colour_Depth::Full},
      {true, "", "24bit", "dumb", Colour_Depth::Full},
      {true, "", "truecolor", "xterm-256color", Colour_Depth::Full},
      {true, "", "yes", "xterm-256color", Colour_Depth::Two_Fifty_Six},
      {true, "", "", "screen-256color", Colour_Depth::Two_Fifty_Six},
      {true, "", "", "xterm-256color-italic", Colour_Depth::Sixteen},  // must end in 256color
      {true, "", "", "xterm", Colour_Depth::Sixteen},
      {true, "", "", "", Colour_Depth::Sixteen},
      {true, "", "TrueColor", "linux", Colour_Depth::Sixteen},  // the values are exact
  };
  for (const Auto_Case& c : cases) {
    EXPECT_EQ(Auto_Colour_Depth(c.is_terminal, c.no_color, c.colorterm, c.term), c.depth)
        << c.is_terminal << " NO_COLOR=" << c.no_color << " COLORTERM=" << c.colorterm << " TERM=" << c.term;
  }
}

}  // namespace
}  // namespace glyphora::formats
