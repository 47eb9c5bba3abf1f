// An output channel that keeps every line it is given, header first, for tests
// that compare what a row loop wrote.
#pragma once

#include <vector>

#include "conversion/conversion_run.h"

namespace glyphora::testing {

class Collecting_Channel : public Output_Channel {
 public:
  bool Write_Header(Text_View header) override { return Take(header); }
  bool Write_Line(Text_View line) override { return Take(line); }
  bool Finish() override { return true; }
  Text Failure() const override { return {}; }
  std::vector<Text> lines;

 private:
  bool Take(Text_View line) {
    lines.emplace_back(line);
    return true;
  }
};

}  // namespace glyphora::testing
