#include "art/picture_art.h"

#include "art/fine_picture.h"
#include "platform/random.h"

namespace glyphora::art {

Picture_Art::Picture_Art(pictures::Row_Source& source, const Grid_Size& grid, const fine::Ink_Palette* fine_palette,
                         std::string& error)
    : fine_palette_(fine_palette) {
  if (fine_palette_) {
    // Fine art takes every source pixel: each cell is the mean of its area.
    tones_.emplace(Sample_Picture(source, grid, error));
  } else {
    // Only the source pixels the grid takes are read.
    grid_.emplace(source, grid, error);
  }
}

bool Picture_Art::Write(const Text_Art_Settings& settings, uint32_t seed, Output_Channel& channel) const {
  if (fine_palette_) {
    return Write_Fine_Art(*tones_, *fine_palette_, settings.picture_file, settings.correction, settings.negative,
                          channel);
  }
  Random_Source random(seed);
  return Write_Text_Art(*grid_, settings, channel, random);
}

}  // namespace glyphora::art
