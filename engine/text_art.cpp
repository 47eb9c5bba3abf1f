#include "engine/text_art.h"

#include <algorithm>

#include "engine/fine_picture.h"
#include "engine/sample_picture.h"
#include "fine/builtin_palette.h"
#include "pictures/row_source.h"
#include "platform/random.h"

namespace glyphora::engine {

namespace {

Art_Settings Within_Ranges(Art_Settings settings) {
  settings.width = std::clamp(settings.width, Line_Width_Min, Line_Width_Max);
  settings.correction = std::clamp(settings.correction, Correction_Min, Correction_Max);
  return settings;
}

}  // namespace

std::span<const uint8_t> Builtin_Picture() { return Sample_Picture_Bytes(); }

const fine::Ink_Palette& Builtin_Fine_Palette() {
  static const fine::Ink_Palette palette = fine::Ink_Palette::Of_Sorted(fine::Builtin_Glyphs());
  return palette;
}

Text_Art::Text_Art(const Art_Settings& settings, const Grid_Size& grid, int picture_width, int picture_height)
    : settings_(settings), grid_(grid), picture_width_(picture_width), picture_height_(picture_height) {}

Read_Result Text_Art::Read(pictures::Byte_Input& input, const Art_Settings& settings) {
  Read_Result result;
  const pictures::Open_Result opened = pictures::Open_Picture(input);
  if (!opened.source) {
    result.error = opened.error;
    return result;
  }
  pictures::Row_Source& source = *opened.source;
  const Art_Settings kept = Within_Ranges(settings);
  Text_Art art(kept, Grid_For(source.Width(), source.Height(), kept.width), source.Width(), source.Height());
  if (kept.fine_palette) {
    // Fine art takes every source pixel: each cell is the mean of its area.
    art.tones_.emplace(Sample_Picture(source, art.grid_, result.error));
  } else {
    // Only the source pixels the grid takes are read.
    art.grid_picture_.emplace(source, art.grid_, result.error);
  }
  if (result.error.empty()) result.art.emplace(std::move(art));
  return result;
}

bool Text_Art::Write(Output_Channel& channel) const {
  const auto correction = static_cast<int16_t>(settings_.correction);
  if (settings_.fine_palette) {
    return Write_Fine_Art(*tones_, *settings_.fine_palette, settings_.picture_name, correction, settings_.negative,
                          channel);
  }
  Random_Source random(settings_.seed);
  return Write_Text_Art(*grid_picture_, {settings_.picture_name, correction, settings_.negative}, channel, random);
}

}  // namespace glyphora::engine
