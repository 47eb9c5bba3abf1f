// The page's fine art in a palette built from measures, made natively: what
// the page's module must give for the same measures (web/browser-tests).
//
//   page_palette_art MEASURES WIDTH [PICTURE]
//
// MEASURES holds the flat array of fine/ink_measures.h as little-endian
// doubles, as the page keeps it; the art of PICTURE (the built-in one when
// none is named) goes to standard output in UTF-8, its header naming the
// file as the page does.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fine/ink_measures.h"
#include "web/page_conversion.h"

namespace {

std::string File_Bytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: page_palette_art MEASURES WIDTH [PICTURE]\n";
    return 2;
  }
  const std::string bytes = File_Bytes(argv[1]);
  std::vector<double> measures(bytes.size() / sizeof(double));
  std::memcpy(measures.data(), bytes.data(), measures.size() * sizeof(double));
  const auto built = glyphora::fine::Palette_Of_Measures(glyphora::fine::Full_Width_Characters(), measures);
  if (!built.palette || bytes.size() % sizeof(double) != 0) {
    std::cerr << "page_palette_art: " << argv[1] << ": not measures of a Japanese font\n";
    return 1;
  }
  std::string picture, name;
  if (argc == 4) {
    picture = File_Bytes(argv[3]);
    name = argv[3];
    name = name.substr(name.find_last_of('/') + 1);
  }
  const glyphora::web::Page_Settings settings{std::stoi(argv[2]), 0, false, true, false, &*built.palette};
  const auto art = glyphora::web::Convert_For_Page(
      {reinterpret_cast<const uint8_t*>(picture.data()), picture.size()}, name, settings);
  if (!art.error.empty()) {
    std::cerr << "page_palette_art: " << art.error << "\n";
    return 1;
  }
  std::fwrite(art.utf8.data(), 1, art.utf8.size(), stdout);
  return 0;
}
