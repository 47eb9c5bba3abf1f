// FreeType renders each glyph at a fixed size without hinting (the reader's
// size is unknown, and unhinted outlines keep the design's proportions); the
// grey levels it gives are the share of each pixel covered, so their sums are
// areas of ink.
#include "fine/glyph_measure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/cp932.h"

namespace glyphora::fine {

namespace {

// Pixels per em: enough that a stroke is several pixels wide, few enough that
// a font named on the command line is measured while its user waits.
constexpr int Cell_Pixels = 48;

// Lead bytes 0xF0 to 0xF9 are the user-defined area: no font agrees on it.
bool Is_Lead_Byte(int byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF) || (byte >= 0xFA && byte <= 0xFC);
}
bool Is_Trail_Byte(int byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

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

// The cell in sixty-fourths, 6 pixels a side: about a stroke and its gap in
// a dense kanji.
constexpr int Grain_Blocks = 8;
constexpr int Block_Pixels = Cell_Pixels / Grain_Blocks;
static_assert(Block_Pixels * Grain_Blocks == Cell_Pixels && Grain_Blocks % 2 == 0);
using Blocks = std::array<std::array<double, Grain_Blocks>, Grain_Blocks>;  // [row][column]

// How far a reader looking closely blurs the page: a Gaussian of a quarter
// of a cell. Strokes and the gaps between them are lost in it, but the
// cell's own pattern is not: a character whose ink gathers in the middle of
// its cell, with paper round it, shows a lattice over an even tone.
constexpr double Close_Blur_Blocks = Grain_Blocks / 4.0;

// The weights of that blur over the cell, at each distance in blocks, with
// the cell repeated on every side as an area of even tone repeats it.
std::array<double, Grain_Blocks> Close_Blur_Weights() {
  std::array<double, Grain_Blocks> weights{};
  double sum = 0;
  for (int d = 0; d < Grain_Blocks; ++d) {
    for (int repeat = -3; repeat <= 3; ++repeat) {
      const double distance = d + repeat * Grain_Blocks;
      weights[static_cast<size_t>(d)] += std::exp(-distance * distance / (2 * Close_Blur_Blocks * Close_Blur_Blocks));
    }
    sum += weights[static_cast<size_t>(d)];
  }
  for (double& weight : weights) weight /= sum;
  return weights;
}

Blocks Close_Blur(const Blocks& in) {
  static const auto weights = Close_Blur_Weights();
  // The block `d` before `i`, round the cell's edge.
  const auto before = [](size_t i, size_t d) { return (i + Grain_Blocks - d) % Grain_Blocks; };
  Blocks across{}, out{};
  for (size_t y = 0; y < Grain_Blocks; ++y) {
    for (size_t x = 0; x < Grain_Blocks; ++x) {
      for (size_t d = 0; d < Grain_Blocks; ++d) across[y][x] += weights[d] * in[y][before(x, d)];
    }
  }
  for (size_t y = 0; y < Grain_Blocks; ++y) {
    for (size_t x = 0; x < Grain_Blocks; ++x) {
      for (size_t d = 0; d < Grain_Blocks; ++d) out[y][x] += weights[d] * across[before(y, d)][x];
    }
  }
  return out;
}

size_t Quarter_Of_Block(int by, int bx) {
  constexpr int Half = Grain_Blocks / 2;
  return static_cast<size_t>((by >= Half ? 2 : 0) + (bx >= Half ? 1 : 0));
}

// The texture a reader looking closely sees that the quarters do not
// account for: the mean square, over the blocks, of the blurred character
// less its quarters' inks blurred alike.
double Visible_Grain(const Blocks& blocks, const std::array<double, Quarter_Count>& quarters) {
  Blocks quarter_blocks{};
  for (int by = 0; by < Grain_Blocks; ++by) {
    for (int bx = 0; bx < Grain_Blocks; ++bx) {
      quarter_blocks[static_cast<size_t>(by)][static_cast<size_t>(bx)] = quarters[Quarter_Of_Block(by, bx)];
    }
  }
  const Blocks seen = Close_Blur(blocks);
  const Blocks seen_quarters = Close_Blur(quarter_blocks);
  double grain = 0;
  for (size_t by = 0; by < Grain_Blocks; ++by) {
    for (size_t bx = 0; bx < Grain_Blocks; ++bx) {
      const double miss = seen[by][bx] - seen_quarters[by][bx];
      grain += miss * miss / (Grain_Blocks * Grain_Blocks);
    }
  }
  return grain;
}

// The ink of the glyph just rendered into `face->glyph`, its pen at the cell's
// left edge on the baseline. Ink outside the cell is not counted.
Glyph_Ink Count_Ink(FT_Face face, int baseline) {
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int left = face->glyph->bitmap_left;
  const int top = baseline - face->glyph->bitmap_top;
  Blocks blocks{};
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
  // Coverage of each block, and of each quarter as the mean of its blocks.
  constexpr double Block_Area = Block_Pixels * Block_Pixels;
  constexpr int Blocks_A_Quarter = Grain_Blocks * Grain_Blocks / Quarter_Count;
  std::array<double, Quarter_Count> quarters{};
  for (int by = 0; by < Grain_Blocks; ++by) {
    for (int bx = 0; bx < Grain_Blocks; ++bx) {
      double& block = blocks[static_cast<size_t>(by)][static_cast<size_t>(bx)];
      block /= Block_Area;
      quarters[Quarter_Of_Block(by, bx)] += block / Blocks_A_Quarter;
    }
  }
  const double grain = Visible_Grain(blocks, quarters);
  Glyph_Ink glyph;
  double total = 0;
  for (size_t q = 0; q < Quarter_Count; ++q) {
    glyph.quarters[q] = static_cast<float>(quarters[q]);
    total += quarters[q];
  }
  glyph.ink = static_cast<float>(total / Quarter_Count);
  glyph.grain = static_cast<float>(grain);
  return glyph;
}

}  // namespace

std::vector<char16_t> Full_Width_Characters() {
  std::set<char16_t> found;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!Is_Lead_Byte(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!Is_Trail_Byte(trail)) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const Text text = From_Cp932(std::string_view(bytes, 2));
      if (text.size() != 1 || text[0] == u'\uFFFD' || text[0] < 0x80) continue;
      if (text[0] >= 0xE000 && text[0] <= 0xF8FF) continue;  // private use
      // Only characters that go back to two bytes: the output is written in
      // code page 932, and a character of one byte would break the grid.
      if (To_Cp932(text).size() != 2) continue;
      found.insert(text[0]);
    }
  }
  return {found.begin(), found.end()};
}

Font_Measure Measure_Font(const std::string& path, int face_index) {
  Font_Measure result;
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
  for (const char16_t code : Full_Width_Characters()) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // The ideographic space draws nothing in any font and is always there.
    if (index == 0 && code != u'\u3000') continue;
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0)
      continue;
    Glyph_Ink glyph = index == 0 ? Glyph_Ink{} : Count_Ink(face, baseline);
    // A character that is not full-width in this font would not fill its cell.
    if (index != 0 && std::abs(static_cast<double>(face->glyph->advance.x) / 64.0 - Cell_Pixels) > Cell_Pixels * 0.1) continue;
    glyph.code = code;
    result.glyphs.push_back(glyph);
  }
  return result;
}

}  // namespace glyphora::fine
