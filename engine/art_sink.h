// Where the art goes when it is written in some format (text with or without
// colour, HTML, SVG, PNG): the header line, then each row of characters with
// the colour of each character. The writers of formats/ take it; the plain
// text of every front end goes through the row loop's Output_Channel instead.
#pragma once

#include <cstdint>
#include <span>

#include "platform/text.h"

namespace glyphora::engine {

// A character's colour as it is shown, on the sRGB scale.
struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Art_Sink {
 public:
  virtual ~Art_Sink() = default;
  virtual bool Header(Text_View header) = 0;
  // One row of characters; `colours` holds the colour of each when the art
  // was read in colour, and is empty when it was not.
  virtual bool Row(Text_View characters, std::span<const Rgb> colours) = 0;
  // Ends the art (a file's closing tags, a picture's last rows); false when
  // it could not be completed.
  virtual bool Finish() = 0;
};

}  // namespace glyphora::engine
