// The colour of each character of the art: the mean colour of the source
// pixels its tone comes from, taken in linear light and shown on the sRGB
// scale. The default mode takes one source pixel a character (the stretch
// rule's), so its colour is that pixel's; fine mode takes the mean of every
// pixel its cell covers, by area, as its tone is.
//
// The settings change the colour as they change the tone: a negative inverts
// it, and each step of brightness correction lightens (or darkens) every
// channel by 1/40 of the scale, as it moves the tone one level of 40.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/art_sink.h"
#include "fine/tone_grid.h"
#include "pictures/row_source.h"

namespace glyphora::engine {

// The colour 0x00BBGGRR as shown at `correction` and `negative`.
Rgb Shown_Colour(int32_t colour, int correction, bool negative);

// Fine mode's colours: each channel's linear light sampled by area over the
// same cells as the tone grid.
class Colour_Grid {
 public:
  Colour_Grid(int source_width, int source_height, int columns, int rows);

  // Source row y, in whichever form the picture stores it (each row once, or
  // for a spaced row each pixel once).
  void Add_Row(int y, const pictures::Stored_Row& row);

  // Row y's mean colours 0x00BBGGRR into `colours`, one a column.
  void Read_Row(int y, std::span<int32_t> colours) const;

 private:
  template <typename Colour_At>
  void Add_Channels(int y, const Colour_At& colour_at);

  std::array<fine::Tone_Grid, 3> channels_;  // red, green, blue
};

}  // namespace glyphora::engine
