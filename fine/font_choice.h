// A font named on the command line as FILE or FILE:N, N picking one font of a
// collection (.ttc). The program's --font and the tool that makes the built-in
// palette read it alike.
#pragma once

#include <string>

namespace glyphora::fine {

struct Font_Choice {
  std::string path;
  int face = 0;  // counted from 0
};

// "file.ttc:1" names the second font of file.ttc when no file has the whole
// name: a path may hold colons of its own, and a file that is there is taken
// as named. N is one to three digits; anything else after the last colon
// ("a:b.ttf", "dir:1/a.ttf", "a.ttc:", "a.ttc:x", "a.ttc:1000") belongs to
// the path, which names the first font.
Font_Choice Parse_Font_Choice(const std::string& text);

}  // namespace glyphora::fine
