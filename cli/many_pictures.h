// A run of several pictures: those named and, with -r, every picture under
// the folders named (picture_list.h), each converted as it would be alone,
// with the same settings and seed, several at once (-j, parallel_run.h).
// Their art goes to standard output in the order given, each with its header,
// or each into a file of its own below -O's folder (output_names.h,
// output_tree.h). A picture that cannot be read is reported, naming it, and
// the others still go out; the exit status is then 1.
#pragma once

#include "cli/byte_sink.h"
#include "cli/cli_options.h"
#include "pictures/byte_input.h"

namespace glyphora::cli {

int Run_Many_Pictures(const Cli_Options& options, pictures::Byte_Input& in, Byte_Sink& out, Byte_Sink& err);

}  // namespace glyphora::cli
