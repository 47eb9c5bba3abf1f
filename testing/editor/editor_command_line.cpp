// The file name on the editor's command line.
#include "testing/editor/editor_command_line.h"

namespace glyphora {

namespace {

bool Is_Blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

Text Editor_File_Argument(Text_View arguments) {
  size_t first = 0;
  // One past the last character kept; blank text ends with both equal, giving an empty name.
  size_t last = arguments.size();
  while (first < last && Is_Blank(arguments[first])) ++first;
  while (last > first && Is_Blank(arguments[last - 1])) --last;
  Text_View name = arguments.substr(first, last - first);
  // The size check stops a lone quote from counting as both opening and closing one.
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') {
    name = name.substr(1, name.size() - 2);
  }
  return Text(name);
}

}  // namespace glyphora
