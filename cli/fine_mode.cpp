// Fine mode's steps, each a thin use of the fine core (fine/).
#include "cli/fine_mode.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "cli/font_name.h"
#include "fine/builtin_palette.h"
#include "fine/fine_art.h"
#include "fine/light.h"
#include "fine/palette_cache.h"
#include "messages/messages.h"

namespace glyphora::cli {

using messages::_;
using messages::N_;
using pictures::Row_Source;
using pictures::Stored_Row;

namespace {

// Source pixels per quarter-cell, at the least, that a reduced picture keeps:
// two a side, so that area sampling still takes the mean of each block.
constexpr int Pixels_Per_Quarter = 2;

bool Names_A_File(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

const char* Font_Error_Message(fine::Font_Error error) {
  using enum fine::Font_Error;
  switch (error) {
    case No_Such_File:
      return N_("no such file");
    case Unreadable:
      return N_("cannot be read");
    case Is_A_Folder:
      return N_("is a folder, not a font file");
    case Freetype_Cannot_Start:
      return N_("FreeType cannot start");
    case Not_A_Font_File:
      return N_("not a font file FreeType can read");
    case No_Such_Face:
      return N_("the file holds no font of that number (counted from 0)");
    case Not_Outline:
      return N_("not an outline font");
    case Cannot_Be_Drawn:
      return N_("the font cannot be drawn at the size it is measured at");
    case Not_Japanese:
      return N_("not a Japanese font (it has no kana or kanji)");
  }
  std::abort();  // every reason has its case above
}

Fine_Palette Palette_For(const Cli_Options& options, const std::string& cache_folder) {
  Fine_Palette result;
  if (!options.font) {
    result.palette = fine::Ink_Palette::Of_Sorted(fine::Builtin_Glyphs());
    return result;
  }
  fine::Font_Choice font = fine::Parse_Font_Choice(*options.font);
  std::string subject = *options.font;
  if (Looks_Like_Font_Name(*options.font, Names_A_File(font.path))) {
    const Font_Lookup found = Find_Font_By_Name(*options.font);
    if (!found.font) {
      result.error = found.error;
      return result;
    }
    font = *found.font;
    subject += " (" + font.path + ")";
  }
  fine::Palette_Load load = fine::Load_Font_Palette(font, cache_folder);
  result.palette = std::move(load.palette);
  if (load.error) result.error = subject + ": " + _(Font_Error_Message(*load.error));
  return result;
}

fine::Tone_Grid Sample_Picture(Row_Source& source, const Grid_Size& grid, std::string& error) {
  source.Prefer_Reduced(2 * Pixels_Per_Quarter * grid.columns, 2 * Pixels_Per_Quarter * grid.rows);
  fine::Tone_Grid tones(source.Width(), source.Height(), grid.columns, grid.rows);
  // Each row in the form the picture stores it, so that a pixel's light is
  // worked out from its bytes, or once for each palette colour.
  std::vector<float> palette_light;
  error = source.Read_Stored([&](int y, const Stored_Row& row) {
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
    }
  });
  return tones;
}

bool Write_Fine_Art(const fine::Tone_Grid& tones, const fine::Ink_Palette& palette, const Text& picture_file,
                    const Cli_Options& options, Output_Channel& channel) {
  const auto correction = static_cast<int16_t>(options.correction);
  const Text header = Header_Line(picture_file, tones.Columns(), tones.Rows(), correction, options.negative) +
                      Text(Fine_Header_Mark);
  if (!channel.Write_Header(header)) return false;
  return fine::Write_Fine_Rows(tones, palette, {correction, options.negative},
                               [&channel](Text_View row) { return channel.Write_Line(row); });
}

}  // namespace glyphora::cli
