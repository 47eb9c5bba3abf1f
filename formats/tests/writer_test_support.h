// What the writers' tests share: an output that keeps the bytes, and rows
// with and without colours.
#pragma once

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

}  // namespace glyphora::formats
