// Pictures converted on several threads, their results handed on in the
// order given: whatever the number of threads, what goes out is the same.
//
// Memory stays bounded: `jobs` pictures are converted at once, and a picture
// is started only while it is among the 2 x `jobs` after the last result
// handed on, so that results finished early and waiting for an earlier one
// are never more than that.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace glyphora::cli {

struct Job_Result {
  int exit_code = 0;
  std::string out;  // the art, when it goes to standard output
  std::string err;  // the messages
};

struct Ordered_Run {
  // Converts picture i; called on any thread, at most `jobs` at once.
  std::function<Job_Result(size_t i)> convert;
  // Hands picture i's result on; called on the calling thread, i in order.
  std::function<void(size_t i, Job_Result& result)> deliver;
  // How far the run is: `finished` pictures done, `waiting` the first not yet
  // handed on. Called on the calling thread when either changes, and about
  // every second in between.
  std::function<void(size_t finished, size_t waiting)> progress;
};

// Runs `count` pictures, `jobs` at once (1: on the calling thread alone).
void Run_In_Order(size_t count, int jobs, const Ordered_Run& run);

// The processors this process may run on.
int Processor_Count();

}  // namespace glyphora::cli
