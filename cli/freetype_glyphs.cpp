#include "cli/freetype_glyphs.h"

#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cerrno>
#include <cmath>
#include <unordered_map>

namespace glyphora::cli {

namespace {

// Rendered glyphs are kept for the characters met again; an art uses a few
// hundred, and past this many bytes the keep starts afresh.
constexpr size_t Kept_Bytes_Max = size_t{64} << 20;

std::optional<fine::Font_Error> File_Problem(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return errno == ENOENT ? fine::Font_Error::No_Such_File : fine::Font_Error::Unreadable;
  }
  if (S_ISDIR(status.st_mode)) return fine::Font_Error::Is_A_Folder;
  return std::nullopt;
}

// The share of the em above the baseline. The OS/2 table's typographic
// ascender and descender bound the ideographic em box in Japanese fonts
// (0.88 and 0.12 of the em); without them, the font's line ascent and
// descent, as a text editor lays out a line.
double Ascent_Share(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0) {
    const double height = os2->sTypoAscender - static_cast<double>(os2->sTypoDescender);
    return os2->sTypoAscender / height;
  }
  const double ascent = face->ascender;
  const double descent = -static_cast<double>(face->descender);
  return ascent > 0 && descent >= 0 ? ascent / (ascent + descent) : 0.88;
}

int Advance_Pixels(const FT_GlyphSlot slot) {
  return static_cast<int>(std::lround(static_cast<double>(slot->advance.x) / 64.0));
}

png_art::Glyph_Image Copy_Bitmap(const FT_GlyphSlot slot) {
  png_art::Glyph_Image image;
  image.advance = Advance_Pixels(slot);
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return image;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  image.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 1u;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      image.coverage[row * bitmap.width + column] = static_cast<uint8_t>((line[column] * 255u + levels / 2) / levels);
    }
  }
  return image;
}

}  // namespace

// FreeType's library, the face and the glyphs drawn so far.
struct Freetype_Glyphs::Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unordered_map<char16_t, png_art::Glyph_Image> kept;
  size_t kept_bytes = 0;

  ~Font() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Whether FreeType reads the file as a font or a collection of them, the
  // way it answers for a face number of -1.
  bool Holds_Fonts(const std::string& path) const {
    FT_Face probe = nullptr;
    if (FT_New_Face(library, path.c_str(), -1, &probe) != 0) return false;
    FT_Done_Face(probe);
    return true;
  }

  std::optional<fine::Font_Error> Open(const fine::Font_Choice& choice, int cell_pixels) {
    if (auto problem = File_Problem(choice.path)) return problem;
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      return fine::Font_Error::Freetype_Cannot_Start;
    }
    if (FT_New_Face(library, choice.path.c_str(), choice.face, &face) != 0) {
      face = nullptr;
      return choice.face > 0 && Holds_Fonts(choice.path) ? fine::Font_Error::No_Such_Face
                                                         : fine::Font_Error::Not_A_Font_File;
    }
    if (!FT_IS_SCALABLE(face)) return fine::Font_Error::Not_Outline;
    const auto pixels = static_cast<FT_UInt>(cell_pixels);
    if (FT_Set_Pixel_Sizes(face, pixels, pixels) != 0) return fine::Font_Error::Cannot_Be_Drawn;
    if (FT_Get_Char_Index(face, u'\u3042') == 0 || FT_Get_Char_Index(face, u'\u4E00') == 0) {
      return fine::Font_Error::Not_Japanese;
    }
    return std::nullopt;
  }

  png_art::Glyph_Image Render(char16_t c) const {
    constexpr FT_Int32 Flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0) {
      // The missing-glyph box is not drawn; the pen still moves past it.
      png_art::Glyph_Image missing;
      if (FT_Load_Glyph(face, 0, Flags) == 0) missing.advance = Advance_Pixels(face->glyph);
      return missing;
    }
    if (FT_Load_Glyph(face, index, Flags | FT_LOAD_RENDER) != 0) return {};
    return Copy_Bitmap(face->glyph);
  }
};

Opened_Glyphs Freetype_Glyphs::Open(const fine::Font_Choice& font, int cell_pixels) {
  auto opened = std::make_unique<Font>();
  if (auto error = opened->Open(font, cell_pixels)) return {nullptr, error};
  return {std::unique_ptr<Freetype_Glyphs>(new Freetype_Glyphs(std::move(opened), cell_pixels)), std::nullopt};
}

Freetype_Glyphs::Freetype_Glyphs(std::unique_ptr<Font> font, int cell_pixels)
    : font_(std::move(font)), baseline_(static_cast<int>(std::lround(Ascent_Share(font_->face) * cell_pixels))) {}

Freetype_Glyphs::~Freetype_Glyphs() = default;

const png_art::Glyph_Image& Freetype_Glyphs::Glyph(char16_t c) {
  if (const auto found = font_->kept.find(c); found != font_->kept.end()) return found->second;
  png_art::Glyph_Image image = font_->Render(c);
  if (font_->kept_bytes + image.coverage.size() > Kept_Bytes_Max) {
    font_->kept.clear();
    font_->kept_bytes = 0;
  }
  font_->kept_bytes += image.coverage.size() + sizeof image;
  return font_->kept.emplace(c, std::move(image)).first->second;
}

}  // namespace glyphora::cli
