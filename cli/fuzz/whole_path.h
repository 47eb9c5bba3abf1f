// The whole front end over one buffer of bytes, as the fuzzing target for the
// path from picture bytes to text and the regression test of its findings
// drive it: the first byte chooses the line width (20 to 160) and the
// encoding, the rest is the picture, read as from standard input.
#pragma once

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"

namespace glyphora::cli {

struct Whole_Path_Run {
  int exit_code = 0;
  std::string out;
  std::string err;
};

inline Whole_Path_Run Run_Whole_Path(std::span<const uint8_t> bytes) {
  const uint8_t choice = bytes.empty() ? 0 : bytes[0];
  const std::string picture = bytes.empty() ? std::string() : std::string(bytes.begin() + 1, bytes.end());
  const std::vector<std::string> args = {"-w", std::to_string(20 + choice % 141), "--encoding",
                                         (choice & 0x80) != 0 ? "cp932" : "utf-8", "-"};
  std::istringstream in(picture);
  std::ostringstream out, err;
  Whole_Path_Run run;
  run.exit_code = Run_Glyphora(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace glyphora::cli
