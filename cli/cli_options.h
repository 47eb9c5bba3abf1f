// The command line of glyphora:
//   glyphora [options] [PICTURE]
// Without PICTURE the built-in sample is converted; "-" reads standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace glyphora::cli {

enum class Encoding { Utf8, Cp932 };

struct Cli_Options {
  std::optional<std::string> picture;  // absent: the built-in sample
  int width = 60;
  int correction = 0;
  bool negative = false;
  std::optional<std::string> output;  // absent: standard output
  Encoding encoding = Encoding::Utf8;
  uint32_t seed = Random_Source::Start_Value;
  bool help = false;
  bool version = false;
};

inline constexpr int Min_Width = 20;
inline constexpr int Max_Width = 160;
inline constexpr int Max_Correction = 30;
inline constexpr uint32_t Max_Seed = 0xFFFFFF;  // the generator keeps 24 bits

struct Parse_Result {
  Cli_Options options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name.
Parse_Result Parse_Cli_Options(const std::vector<std::string>& args);

// The text of --help.
std::string Usage_Text();

}  // namespace glyphora::cli
