// The front end run in this process as its main would run it, with the exit
// code and what it writes to its output and error streams.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/glyphora_cli.h"
#include "cli/tests/picture_helpers.h"

namespace glyphora::cli::testing {

struct Run_Output {
  int exit_code;
  std::string out;
  std::string err;
};

inline Run_Output Glyphora(const std::vector<std::string>& args, std::string_view input = {}) {
  std::istringstream in{std::string(input)};
  std::ostringstream out, err;
  const int code = Run_Glyphora(args, in, out, err);
  return {code, out.str(), err.str()};
}

inline Run_Output Glyphora(const std::vector<std::string>& args, const Bytes& input) {
  return Glyphora(args, std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
}

}  // namespace glyphora::cli::testing
