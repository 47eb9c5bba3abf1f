// Writes the built-in palette of fine text art as C++ source, from the
// characters that agree across the fonts named on the command line:
//   make_builtin_palette OUTPUT.cpp FONT[:FACE] FONT[:FACE] ...
// Run at build time, so that the table always comes from the fonts as
// measured, never by hand.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fine/font_choice.h"
#include "fine/glyph_measure.h"
#include "fine/palette_builder.h"

namespace {

// The reason in English: the tool runs in the build, where messages are not
// translated.
const char* Reason(glyphora::fine::Font_Error error) {
  using enum glyphora::fine::Font_Error;
  switch (error) {
    case No_Such_File:
      return "no such file";
    case Unreadable:
      return "cannot be read";
    case Is_A_Folder:
      return "is a folder, not a font file";
    case Freetype_Cannot_Start:
      return "FreeType cannot start";
    case Not_A_Font_File:
      return "not a font file FreeType can read";
    case No_Such_Face:
      return "the file holds no font of that number (counted from 0)";
    case Not_Outline:
      return "not an outline font";
    case Cannot_Be_Drawn:
      return "the font cannot be drawn at the size it is measured at";
    case Not_Japanese:
      return "not a Japanese font (it has no kana or kanji)";
  }
  std::abort();  // every reason has its case above
}

std::string Source_Of(const glyphora::fine::Ink_Palette& palette, const std::vector<std::string>& families) {
  std::string source =
      "// Made at build time by fine/tools/make_builtin_palette.cpp; do not edit.\n"
      "// The characters whose ink agrees in:";
  for (const auto& family : families) source += " " + family + ";";
  source +=
      "\n#include \"fine/builtin_palette.h\"\n\n"
      "namespace glyphora::fine {\n\n"
      "namespace {\n\n"
      "const Glyph_Ink Glyphs[] = {\n";
  char line[160];
  for (const auto& g : palette.Glyphs()) {
    std::snprintf(line, sizeof line, "    {0x%04X, %#.9gf, {%#.9gf, %#.9gf, %#.9gf, %#.9gf}, %#.9gf},\n",
                  static_cast<unsigned>(g.code), static_cast<double>(g.ink), static_cast<double>(g.quarters[0]),
                  static_cast<double>(g.quarters[1]), static_cast<double>(g.quarters[2]),
                  static_cast<double>(g.quarters[3]), static_cast<double>(g.grain));
    source += line;
  }
  source +=
      "};\n\n"
      "}  // namespace\n\n"
      "std::span<const Glyph_Ink> Builtin_Glyphs() { return Glyphs; }\n\n"
      "}  // namespace glyphora::fine\n";
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_builtin_palette OUTPUT.cpp FONT[:FACE] FONT[:FACE] ...\n";
    return 2;
  }
  std::vector<std::vector<glyphora::fine::Glyph_Ink>> fonts;
  std::vector<std::string> families;
  for (int i = 2; i < argc; ++i) {
    const glyphora::fine::Font_Choice font = glyphora::fine::Parse_Font_Choice(argv[i]);
    auto measured = glyphora::fine::Measure_Font(font.path, font.face);
    if (measured.error) {
      std::cerr << "make_builtin_palette: " << argv[i] << ": " << Reason(*measured.error) << "\n";
      return 1;
    }
    fonts.push_back(std::move(measured.glyphs));
    families.push_back(measured.family);
  }
  const auto palette = glyphora::fine::Ink_Palette::From_Glyphs(
      glyphora::fine::Without_Dark_Outliers(glyphora::fine::Agreeing_Glyphs(fonts)));
  if (!palette || palette->Glyphs().size() < 100) {
    std::cerr << "make_builtin_palette: the fonts agree on too few characters\n";
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << Source_Of(*palette, families);
  out.close();
  if (!out) {
    std::cerr << "make_builtin_palette: " << argv[1] << ": cannot be written\n";
    return 1;
  }
  std::cerr << "make_builtin_palette: " << palette->Glyphs().size() << " characters\n";
  return 0;
}
