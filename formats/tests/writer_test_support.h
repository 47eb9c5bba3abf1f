// What the writers' tests share: an output that keeps the bytes, and rows
// with and without colours.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art_sink.h"
#include "formats/byte_output.h"

namespace glyphora::formats {

inline constexpr engine::Rgb Red{255, 0, 0};
inline constexpr engine::Rgb Blue{0, 0, 255};

// A Byte_Output that adds everything to `bytes`.
inline Byte_Output Into(std::string& bytes) {
  return [&bytes](std::string_view more) {
    bytes += more;
    return true;
  };
}

// A Byte_Output that takes nothing.
inline Byte_Output Refusing() {
  return [](std::string_view) { return false; };
}

// The header, each row (with its colours, when `colours` has them for it)
// and the end, through `writer`; each step must be taken.
inline void Feed(engine::Art_Sink& writer, Text_View header, const std::vector<Text>& rows,
                 const std::vector<std::vector<engine::Rgb>>& colours) {
  EXPECT_TRUE(writer.Header(header));
  for (size_t row = 0; row < rows.size(); ++row) {
    const auto row_colours =
        row < colours.size() ? std::span<const engine::Rgb>(colours[row]) : std::span<const engine::Rgb>();
    EXPECT_TRUE(writer.Row(rows[row], row_colours));
  }
  EXPECT_TRUE(writer.Finish());
}

}  // namespace glyphora::formats
