// The cache file is written under a temporary name and renamed into place, so
// that a run that is stopped, or two runs at once, never leave half a palette
// where the next run would read it; a cache file that does not read as a
// palette is measured over.
#include "fine/palette_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fine/glyph_measure.h"
#include "fine/ink_measures.h"

namespace glyphora::fine {

namespace {

// Raised whenever measuring gives other numbers for the same font, or the
// cache file keeps them otherwise: it goes into the cache file's name, so a
// file of an earlier measure is never read (the versions: docs/fine-mode.md).
constexpr const char* Measure_Version = "measure 6";

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[4096];
  if (!getcwd(here, sizeof here)) return path;
  return std::string(here) + "/" + path;
}

// The cache file's name for the font as it is now; empty when it has no
// status to tell its versions apart.
std::string Cache_File_Name(const Font_Choice& font) {
  struct stat status {};
  if (stat(font.path.c_str(), &status) != 0) return {};
  std::ostringstream key;
  key << Absolute(font.path) << '\n'
      << font.face << '\n'
      << status.st_size << '\n'
      << status.st_mtim.tv_sec << '.' << status.st_mtim.tv_nsec << '\n'
      << Measure_Version;
  char name[40];
  std::snprintf(name, sizeof name, "palette-%016llx.txt", static_cast<unsigned long long>(Fnv1a(key.str())));
  return name;
}

std::optional<Ink_Palette> Read_Palette(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Ink_Palette::Parse(text.str());
}

// Every folder of `path` made, as mkdir -p does.
bool Make_Folders(const std::string& path) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

void Store_Palette(const Ink_Palette& palette, const std::string& folder, const std::string& name) {
  if (!Make_Folders(folder)) return;
  const std::string final_path = folder + "/" + name;
  const std::string temporary = final_path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << palette.Serialize();
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), final_path.c_str()) != 0) std::remove(temporary.c_str());
}

}  // namespace

std::string Cache_Folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/glyphora";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/glyphora";
  return {};
}

Palette_Load Load_Font_Palette(const Font_Choice& font, const std::string& cache_folder) {
  Palette_Load load;
  struct stat status {};
  if (stat(font.path.c_str(), &status) != 0) {
    load.error = errno == ENOENT ? Font_Error::No_Such_File : Font_Error::Unreadable;
    return load;
  }
  if (S_ISDIR(status.st_mode)) {
    load.error = Font_Error::Is_A_Folder;
    return load;
  }
  const std::string name = cache_folder.empty() ? std::string() : Cache_File_Name(font);
  if (!name.empty()) {
    if (auto cached = Read_Palette(cache_folder + "/" + name)) {
      load.palette = std::move(cached);
      load.from_cache = true;
      return load;
    }
  }
  Font_Measure measured = Measure_Font(font.path, font.face);
  if (measured.error) {
    load.error = measured.error;
    return load;
  }
  load.palette = Font_Palette(std::move(measured.glyphs));
  if (load.palette && !name.empty()) Store_Palette(*load.palette, cache_folder, name);
  return load;
}

}  // namespace glyphora::fine
