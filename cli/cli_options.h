// The command line of glyphora:
//   glyphora [options] [PICTURE...]
// Without PICTURE the built-in sample is converted; "-" reads standard input.
// Several pictures, folders (-r) and a folder of outputs (-O) are run by
// many_pictures.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/png_output.h"
#include "engine/setting_ranges.h"

namespace glyphora::cli {

enum class Encoding { Utf8, Cp932 };

// --frame all, as Cli_Options::frame holds it.
inline constexpr int All_Frames = 0;

// --color[=WHEN]: auto (the bare --color) leaves it to the output (colour on
// a terminal that can show it); the others name a terminal's colour depth.
enum class Colour_Choice { Auto, None, Sixteen, Two_Fifty_Six, Full };

// -f: the kind of file the art is written as.
enum class Output_Format { Text, Html, Svg, Png };

struct Cli_Options {
  std::optional<std::string> picture;  // absent: the built-in sample; the first of `pictures`
  std::vector<std::string> pictures;   // every picture (or folder, with -r) given, in order
  int width = Line_Width_Default;
  bool width_fits_terminal = false;  // -w auto: `width` is then set from the terminal
  bool width_given = false;          // -w was given: --height then stays within it
  bool height_fits_terminal = false;  // -w fit: auto, and the rows of the terminal too
  std::optional<int> height;         // --height: the widest art of at most this many rows
  int correction = Correction_Default;
  bool negative = false;
  std::optional<std::string> output;  // absent: standard output
  Encoding encoding = Encoding::Utf8;
  std::optional<Colour_Choice> colour;  // absent: no --color, the plain text
  std::optional<Output_Format> format;  // absent: from the output file's name (Format_Of)
  bool header = true;                   // --no-header leaves the header line out
  bool rotate = true;                   // --no-rotate keeps a JPEG's pixels as stored
  std::optional<int> cell_pixels;       // --cell; absent: Cell_Pixels_Default
  uint32_t seed = Seed_Default;
  bool fine = false;                // fine text art from measured ink (--fine, or --font)
  std::optional<std::string> font;  // the font the text will be read in; absent: the built-in palette
  std::optional<std::string> output_dir;  // -O: each picture's art into a file of its own there
  bool recursive = false;                 // -r: the pictures under the folders given
  std::optional<int> jobs;                // -j; absent: one a processor
  bool quiet = false;                     // -q: no progress line
  std::optional<int> frame;  // --frame N (from 1), or All_Frames; absent: the picture as it always was read
  bool play = false;         // --play: the frames in place on the terminal
  bool help = false;
  bool version = false;

  // More than one picture may be converted: several given, or folders.
  bool Many() const { return pictures.size() > 1 || recursive || output_dir.has_value(); }
};

// The most pictures converted at once (-j).
inline constexpr int Jobs_Max = 256;
// --height's range: a header and one row at the least.
inline constexpr int Height_Min = 2;
inline constexpr int Height_Max = 32766;

struct Parse_Result {
  Cli_Options options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name.
Parse_Result Parse_Cli_Options(const std::vector<std::string>& args);

// The format the art is written in: -f, or else the extension of -o's file
// (.html or .htm, .svg, .png, in any case); text otherwise.
Output_Format Format_Of(const Cli_Options& options);
// The format's name as -f takes it: text, html, svg or png.
const char* Format_Name(Output_Format format);

// The text of --help, in the user's language.
std::string Usage_Text();

// The line width of -w auto for a terminal of `columns` columns (nothing:
// standard output is not a terminal). A full-width character takes two.
int Width_For_Terminal(std::optional<int> columns);

}  // namespace glyphora::cli
