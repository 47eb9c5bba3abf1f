// Test pictures of every layout the readers know, BMP, GIF, JPEG, PNG and WebP,
// each showing the same scene: smooth shades with fine detail, no two
// neighbouring pixels alike, so that a pixel taken from the wrong row or
// column shows.
#pragma once

#include <string>
#include <vector>

#include "pictures/tests/picture_writers.h"

namespace glyphora::pictures::testing {

struct Picture_Case {
  std::string name;
  Bytes bytes;
};

// Sizes that shrink on both axes at every line width of the front end
// (20 to 160 characters), and some that are enlarged (rows and columns taken
// more than once), one of a single row.
std::vector<Picture_Case> Scene_Pictures();

}  // namespace glyphora::pictures::testing
