// A picture read for its text art, then written: scaled into the character
// grid for the default mode, or sampled by area into tones for fine mode.
// Every front end that reads picture files makes its art this way. Reading
// comes first and apart, so that a picture that cannot be read is reported
// before any output is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "art/grid_picture.h"
#include "conversion/conversion_run.h"
#include "conversion/grid_geometry.h"
#include "fine/ink_palette.h"
#include "fine/tone_grid.h"
#include "pictures/row_source.h"

namespace glyphora::art {

class Picture_Art {
 public:
  // `fine_palette` is null for the default mode; otherwise fine art in its
  // characters, which must outlive this. On failure `error` says why.
  Picture_Art(pictures::Row_Source& source, const Grid_Size& grid, const fine::Ink_Palette* fine_palette,
              std::string& error);

  // The header and every row into `channel`; `seed` starts the default
  // mode's character generator. False when the channel refused a write.
  bool Write(const Text_Art_Settings& settings, uint32_t seed, Output_Channel& channel) const;

 private:
  const fine::Ink_Palette* fine_palette_;
  std::optional<Grid_Picture> grid_;      // the default mode's
  std::optional<fine::Tone_Grid> tones_;  // fine mode's
};

}  // namespace glyphora::art
