// One conversion as the web page asks for it: a picture's bytes (or the
// built-in picture) and the window's settings in; the text art out in the two
// forms the page offers, UTF-8 to show, copy and save, and code page 932 for
// Windows. Both end every line in CR LF and are byte for byte what the
// command-line front end writes for the same picture, named the same, and the
// same settings (glyphora -o, --encoding utf-8 or cp932).
//
// With colour the page also gets each character's colour, which it lays under
// the text. The art is kept, so that the HTML and SVG files the page saves
// are written from it on demand, byte for byte what glyphora -f html or
// -f svg (with --color=full when in colour) writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/grid_geometry.h"
#include "engine/setting_ranges.h"
#include "engine/text_art.h"
#include "pictures/animation.h"
#include "pictures/byte_input.h"

namespace glyphora::web {

struct Page_Settings {
  int width = Line_Width_Default;       // characters per line
  int correction = Correction_Default;  // brightness correction
  bool negative = false;           // light and dark swapped
  bool fine = false;               // fine text art
  bool colour = false;             // each character in its picture's colour
  // Fine mode's palette, which must outlive the art; null for the built-in one.
  const fine::Ink_Palette* fine_palette = nullptr;
};

struct Page_Art {
  std::string utf8;
  std::string cp932;
  // With colour, each character's colour, row by row from the top: red,
  // green and blue bytes, columns x rows of them. Empty without colour.
  std::vector<uint8_t> colours;
  std::string error;  // empty on success; then the picture's reason, in the user's language
  Grid_Size size;     // capped: the picture was squeezed into the most rows
  int picture_width = 0;
  int picture_height = 0;
  std::optional<engine::Text_Art> art;  // the art itself, for the files saved from it
  // Of a frame of an animation (Convert_Frame_For_Page): its number from 1 and
  // how long it is shown; 0 for a picture read as it always was.
  int frame = 0;
  int delay_ms = 0;
};

enum class Page_File { Html, Svg };

// The art's whole file in `format`, as the command line writes it.
std::string Art_File(const engine::Text_Art& art, Page_File format);

// `file_name` is what the header records: the name the page was given the
// picture by. Empty bytes and an empty name: the built-in picture. Settings
// outside their ranges are taken to the nearest end.
Page_Art Convert_For_Page(std::span<const uint8_t> picture, std::string_view file_name, const Page_Settings& settings);
// The same from a picture's bytes as they are read, never held whole here.
Page_Art Convert_For_Page(pictures::Byte_Input& picture, std::string_view file_name, const Page_Settings& settings);

// Frame `frame` (from 1) of `animation` as it is shown, composed on its canvas
// from where the animation is (pictures/animation.h): the art of
// glyphora --frame N, named `file_name`.
Page_Art Convert_Frame_For_Page(pictures::Animation& animation, int frame, std::string_view file_name,
                                const Page_Settings& settings);

}  // namespace glyphora::web
