// The command line of glyphora:
//   glyphora [options] [PICTURE]
// Without PICTURE the built-in sample is converted; "-" reads standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/setting_ranges.h"

namespace glyphora::cli {

enum class Encoding { Utf8, Cp932 };

struct Cli_Options {
  std::optional<std::string> picture;  // absent: the built-in sample
  int width = Line_Width_Default;
  bool width_fits_terminal = false;  // -w auto: `width` is then set from the terminal
  int correction = Correction_Default;
  bool negative = false;
  std::optional<std::string> output;  // absent: standard output
  Encoding encoding = Encoding::Utf8;
  uint32_t seed = Seed_Default;
  bool fine = false;                // fine text art from measured ink (--fine, or --font)
  std::optional<std::string> font;  // the font the text will be read in; absent: the built-in palette
  bool help = false;
  bool version = false;
};

struct Parse_Result {
  Cli_Options options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name.
Parse_Result Parse_Cli_Options(const std::vector<std::string>& args);

// The text of --help, in the user's language.
std::string Usage_Text();

// The line width of -w auto for a terminal of `columns` columns (nothing:
// standard output is not a terminal). A full-width character takes two.
int Width_For_Terminal(std::optional<int> columns);

}  // namespace glyphora::cli
