// The whole front end as one function over streams, so that tests can run it
// without a process: parses the command line, reads and decodes the picture,
// scales it to the grid and writes the header and the rows.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/byte_sink.h"
#include "pictures/byte_input.h"

namespace glyphora::cli {

enum Exit_Code : int {
  Exit_Ok = 0,
  Exit_Failed = 1,  // the picture could not be read, or the output not written
  Exit_Usage = 2,   // a mistake on the command line
};

// `args` are the arguments after the program name; `in` is read only for the
// picture "-".
int Run_Glyphora(const std::vector<std::string>& args, pictures::Byte_Input& in, Byte_Sink& out, Byte_Sink& err);
// The same over C++ streams.
int Run_Glyphora(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace glyphora::cli
