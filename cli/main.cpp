// glyphora: picture to Japanese text art on the command line. See glyphora_cli.h.
#include <iostream>
#include <string>
#include <vector>

#include "cli/glyphora_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return glyphora::cli::Run_Glyphora(args, std::cin, std::cout, std::cerr);
}
