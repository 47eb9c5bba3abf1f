// An art sink that keeps everything the art writes: the header and each row,
// and in colour each character's colour, for the engine's tests to compare.
#pragma once

#include <span>
#include <vector>

#include "engine/art_sink.h"
#include "platform/text.h"

namespace glyphora::testing {

struct Recording_Sink : engine::Art_Sink {
  bool Header(Text_View header) override {
    lines.emplace_back(header);
    return true;
  }
  bool Row(Text_View characters, std::span<const engine::Rgb> row_colours) override {
    lines.emplace_back(characters);
    colours.emplace_back(row_colours.begin(), row_colours.end());
    return true;
  }
  bool Finish() override { return true; }
  std::vector<Text> lines;  // the header first
  std::vector<std::vector<engine::Rgb>> colours;
};

}  // namespace glyphora::testing
