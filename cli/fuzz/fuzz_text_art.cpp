// libFuzzer target for the whole front end, from picture bytes to text art.
// Any input must end with the text art (exit 0) or a message (exit 1), never a
// crash and never a command-line mistake.
#include <cstdint>
#include <cstdlib>

#include "cli/fuzz/whole_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glyphora::cli::Whole_Path_Run run = glyphora::cli::Run_Whole_Path(std::span(data, size));
  const bool sound = (run.exit_code == glyphora::cli::Exit_Ok && !run.out.empty()) ||
                     (run.exit_code == glyphora::cli::Exit_Failed && run.out.empty() && !run.err.empty());
  if (!sound) std::abort();
  return 0;
}
