// FreeType renders each glyph at a fixed size without hinting (the reader's
// size is unknown, and unhinted outlines keep the design's proportions); the
// grey levels it gives are the share of each pixel covered, so their sums are
// areas of ink.
#include "fine/glyph_measure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace glyphora::fine {

namespace {

// Pixels per em: enough that a stroke is several pixels wide, few enough that
// a font named on the command line is measured while its user waits.
constexpr int Cell_Pixels = 48;

// Owns FreeType's library and one face, freed on every path.
class Font_Face {
 public:
  Font_Face(const std::string& path, int face, std::optional<Font_Error>& error) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      error = Font_Error::Freetype_Cannot_Start;
      return;
    }
    if (FT_New_Face(library_, path.c_str(), face, &face_) != 0) {
      face_ = nullptr;
      error = face > 0 && Holds_Fonts(path) ? Font_Error::No_Such_Face : Font_Error::Not_A_Font_File;
    } else if (!FT_IS_SCALABLE(face_)) {
      error = Font_Error::Not_Outline;
    } else if (FT_Set_Pixel_Sizes(face_, Cell_Pixels, Cell_Pixels) != 0) {
      error = Font_Error::Cannot_Be_Drawn;
    }
  }
  ~Font_Face() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  Font_Face(const Font_Face&) = delete;
  Font_Face& operator=(const Font_Face&) = delete;

  FT_Face Face() const { return face_; }

 private:
  // Whether FreeType reads the file as a font or a collection of them, the
  // way it answers for a face number of -1.
  bool Holds_Fonts(const std::string& path) const {
    FT_Face probe = nullptr;
    if (FT_New_Face(library_, path.c_str(), -1, &probe) != 0) return false;
    FT_Done_Face(probe);
    return true;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The baseline's distance from the top of the cell: the ascent's share of the
// font's height (ascent plus descent) of one em, as text editors lay out a line.
int Baseline_From_Top(FT_Face face) {
  const double ascent = face->ascender;
  const double descent = -static_cast<double>(face->descender);
  const double share = ascent + descent > 0 ? ascent / (ascent + descent) : 0.88;
  return static_cast<int>(std::lround(share * Cell_Pixels));
}

constexpr int Block_Pixels = Cell_Pixels / Grain_Blocks;
static_assert(Block_Pixels * Grain_Blocks == Cell_Pixels);

// The coverage of each block of the cell by the glyph just rendered into
// `face->glyph`, its pen at the cell's left edge on the baseline. Ink
// outside the cell is not counted.
Ink_Blocks Count_Blocks(FT_Face face, int baseline) {
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int left = face->glyph->bitmap_left;
  const int top = baseline - face->glyph->bitmap_top;
  Ink_Blocks blocks{};
  const double levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= Cell_Pixels) continue;
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = left + static_cast<int>(column);
      if (x < 0 || x >= Cell_Pixels || line[column] == 0) continue;
      blocks[static_cast<size_t>(y / Block_Pixels)][static_cast<size_t>(x / Block_Pixels)] += line[column] / levels;
    }
  }
  constexpr double Block_Area = Block_Pixels * Block_Pixels;
  for (auto& block_row : blocks) {
    for (double& block : block_row) block /= Block_Area;
  }
  return blocks;
}

}  // namespace

Font_Cells Measure_Font_Cells(const std::string& path, int face_index) {
  Font_Cells result;
  Font_Face font(path, face_index, result.error);
  if (result.error) return result;
  FT_Face face = font.Face();
  if (face->family_name) result.family = face->family_name;
  // A font without kana and kanji is not a Japanese font: its few full-width
  // symbols would make art of boxes.
  if (FT_Get_Char_Index(face, u'\u3042') == 0 || FT_Get_Char_Index(face, u'\u4E00') == 0) {
    result.error = Font_Error::Not_Japanese;
    return result;
  }
  const int baseline = Baseline_From_Top(face);
  const std::vector<char16_t> characters = Full_Width_Characters();
  result.measures.assign(characters.size() * Numbers_A_Character, 0.0);
  for (size_t i = 0; i < characters.size(); ++i) {
    const char16_t code = characters[i];
    double* numbers = result.measures.data() + i * Numbers_A_Character;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // The ideographic space draws nothing in any font and is always there.
    if (index == 0) {
      if (code == u'\u3000') numbers[0] = 1.0;
      continue;  // not drawn: an advance of 0
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0) continue;
    numbers[0] = static_cast<double>(face->glyph->advance.x) / 64.0 / Cell_Pixels;
    const Ink_Blocks blocks = Count_Blocks(face, baseline);
    for (size_t b = 0; b < Grain_Blocks * Grain_Blocks; ++b) numbers[1 + b] = blocks[b / Grain_Blocks][b % Grain_Blocks];
  }
  return result;
}

Font_Measure Measure_Font(const std::string& path, int face_index) {
  Font_Cells cells = Measure_Font_Cells(path, face_index);
  Font_Measure result;
  result.family = std::move(cells.family);
  result.error = cells.error;
  if (!result.error) result.glyphs = Glyphs_Of_Measures(Full_Width_Characters(), cells.measures);
  return result;
}

}  // namespace glyphora::fine
