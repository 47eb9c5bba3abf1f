// The engine's front door: a picture's bytes (or the built-in picture) and the
// settings in; the text art out, the header line and then one line of
// characters a grid row, into any output channel. The command line and the web
// page make their art here and nowhere else.
//
// A picture is read first and apart, so that one that cannot be read is
// reported before any output is opened. For the default mode it is scaled into
// the character grid by the stretch rule, reading only the source pixels the
// grid takes; for fine mode it is sampled by area into tones. The Windows
// program scales with the system's stretch copy instead and runs the same row
// loop (conversion/).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/grid_geometry.h"
#include "engine/art_sink.h"
#include "engine/cell_colours.h"
#include "engine/grid_picture.h"
#include "engine/setting_ranges.h"
#include "fine/ink_palette.h"
#include "fine/tone_grid.h"
#include "pictures/byte_input.h"
#include "pictures/row_source.h"
#include "platform/text.h"

namespace glyphora::engine {

struct Art_Settings {
  int width = Line_Width_Default;       // characters per line
  int correction = Correction_Default;  // brightness correction
  bool negative = false;                // light and dark swapped
  uint32_t seed = Seed_Default;         // starts the default mode's character draw
  // Fine art in this palette's characters, which must outlive the art; null
  // for the default mode.
  const fine::Ink_Palette* fine_palette = nullptr;
  Text picture_name;  // what the header records; empty for none
  // Whether the art is read with the colour of each character, for the
  // writers that show it (Write to an Art_Sink).
  bool colour = false;
  // The picture's pixels as stored, not turned upright as its orientation
  // (a JPEG's Exif block) says to show it.
  bool as_stored = false;
};

// The built-in picture's bytes.
std::span<const uint8_t> Builtin_Picture();

// Fine mode's palette when no font is named, sorted on first use.
const fine::Ink_Palette& Builtin_Fine_Palette();

struct Read_Result;

class Text_Art {
 public:
  // Reads the picture in `input` for its art at `settings`; a width or a
  // correction outside its range is taken to the nearest end.
  static Read_Result Read(pictures::Byte_Input& input, const Art_Settings& settings);
  // The art of a source already open: a reader's, or a frame of an animation
  // (pictures/animation.h). The source is read once, here.
  static Read_Result From_Source(pictures::Row_Source& source, const Art_Settings& settings);
  // The art of frame `frame` (from 1) of the picture in `input` as it is
  // shown, composed on its canvas (engine/frame_art.h).
  static Read_Result Read_Frame(pictures::Byte_Input& input, const Art_Settings& settings, int frame);

  // The grid; `capped` when the picture was squeezed into the most rows.
  // Its size and the picture's are those of the picture shown upright,
  // unless the settings keep it as stored.
  const Grid_Size& Grid() const { return grid_; }
  int Picture_Width() const { return picture_width_; }
  int Picture_Height() const { return picture_height_; }

  // The header and every row into `channel`, the same characters each time.
  // False when the channel refused a write.
  bool Write(Output_Channel& channel) const;
  // The same into `sink`, each row with its characters' colours when the art
  // was read in colour. The sink is not finished.
  bool Write(Art_Sink& sink) const;
  bool Coloured() const { return settings_.colour; }

 private:
  Text_Art(const Art_Settings& settings, const Grid_Size& grid, int picture_width, int picture_height);

  Art_Settings settings_;
  Grid_Size grid_;
  int picture_width_;
  int picture_height_;
  std::optional<Grid_Picture> grid_picture_;  // the default mode's
  std::optional<fine::Tone_Grid> tones_;      // fine mode's
  std::optional<Colour_Grid> colours_;        // fine mode's, when read in colour
};

struct Read_Result {
  std::optional<Text_Art> art;
  std::string error;  // why there is no art, in the user's language
};

}  // namespace glyphora::engine
