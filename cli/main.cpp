// glyphora: picture to Japanese text art on the command line. See glyphora_cli.h.
// Standard input and output are used through their descriptors, not through
// the C++ streams (see byte_sink.h).
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"
#include "cli/program_catalogue.h"

int main(int argc, char** argv) {
  glyphora::cli::Use_Catalogue_Of_Environment();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  glyphora::pictures::Byte_Input in = glyphora::pictures::Byte_Input::From_Descriptor(0);
  glyphora::cli::Descriptor_Sink out(1), err(2);
  return glyphora::cli::Run_Glyphora(args, in, out, err);
}
