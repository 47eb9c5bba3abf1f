/*
 * Splits a font argument at its last colon into a path and a face number, keeping it whole when
 * the tail is not a number or the whole text names something on disk.
 */
#include "fine/font_choice.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

namespace glyphora::fine {

namespace {

// A collection holds a handful of fonts; more digits belong to a name.
constexpr size_t Most_Face_Digits = 3;

bool Is_Face_Number(std::string_view text) {
  return !text.empty() && text.size() <= Most_Face_Digits && text.find_first_not_of("0123456789") == text.npos;
}

// True for a folder too; a stat that fails for whatever reason counts as no entry.
bool Names_An_Entry(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

}  // namespace

Font_Choice Parse_Font_Choice(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return {text, 0};
  const std::string_view number = std::string_view(text).substr(colon + 1);
  if (!Is_Face_Number(number) || Names_An_Entry(text)) return {text, 0};
  int face = 0;
  // The result needs no check: one to three digits fit an int.
  std::from_chars(number.data(), number.data() + number.size(), face);
  return {text.substr(0, colon), face};
}

}  // namespace glyphora::fine
