// Fine art's steps, each a thin use of the fine core (fine/).
#include "engine/fine_picture.h"

#include <vector>

#include "fine/fine_art.h"
#include "fine/light.h"

namespace glyphora::engine {

using pictures::Row_Source;
using pictures::Stored_Row;

namespace {

// Source pixels per quarter-cell, at the least, that a reduced picture keeps:
// two a side, so that area sampling still takes the mean of each block.
constexpr int Pixels_Per_Quarter = 2;

}  // namespace

fine::Tone_Grid Sample_Picture(Row_Source& source, const Grid_Size& grid, std::string& error,
                               std::optional<Colour_Grid>* colours) {
  source.Prefer_Reduced(2 * Pixels_Per_Quarter * grid.columns, 2 * Pixels_Per_Quarter * grid.rows);
  fine::Tone_Grid tones(source.Width(), source.Height(), grid.columns, grid.rows);
  if (colours) colours->emplace(source.Width(), source.Height(), grid.columns, grid.rows);
  // Each row in the form the picture stores it, so that a pixel's light is
  // worked out from its bytes, or once for each palette colour.
  std::vector<float> palette_light;
  error = source.Read_Stored([&](int y, const Stored_Row& row) {
    if (colours) (*colours)->Add_Row(y, row);
    switch (row.form) {
      case Stored_Row::Form::Colours:
        tones.Add_Row(y, row.colours);
        break;
      case Stored_Row::Form::Bgr:
        tones.Add_Bgr_Row(y, row.bytes, row.step);
        break;
      case Stored_Row::Form::Indexes:
        if (palette_light.empty()) {
          for (size_t i = 0; i < 256; ++i) palette_light.push_back(fine::Linear_Luminance(row.palette[i]));
        }
        tones.Add_Indexed_Row(y, row.bytes, palette_light.data());
        break;
      case Stored_Row::Form::Spaced:
        tones.Add_Spaced_Row(y, row.colours, row.first, row.spacing, row.count);
        break;
    }
  });
  return tones;
}

bool Write_Fine_Art(const fine::Tone_Grid& tones, const fine::Ink_Palette& palette, const Text& picture_file,
                    int16_t correction, bool negative, Output_Channel& channel) {
  const Text header =
      Header_Line(picture_file, tones.Columns(), tones.Rows(), correction, negative) + Text(Fine_Header_Mark);
  if (!channel.Write_Header(header)) return false;
  return fine::Write_Fine_Rows(tones, palette, {correction, negative},
                               [&channel](Text_View row) { return channel.Write_Line(row); });
}

}  // namespace glyphora::engine
