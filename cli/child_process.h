// Another program run to its end with its standard output read back: started
// from an argument vector (no shell, so no argument is ever re-read as shell
// text), its standard input and error on /dev/null.
#pragma once

#include <string>
#include <vector>

namespace glyphora::cli {

struct Child_Output {
  bool started = false;  // false: the program could not be run at all
  int start_error = 0;   // errno when it was not started (ENOENT: not installed)
  bool exited = false;   // false: ended by a signal
  int exit_code = -1;
  std::string out;       // everything it wrote to standard output
};

// Runs `argv` (argv[0] looked up in PATH) and waits for it to end.
Child_Output Run_Child(const std::vector<std::string>& argv);

}  // namespace glyphora::cli
