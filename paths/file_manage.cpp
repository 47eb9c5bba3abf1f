/*
 * Splits and edits paths purely as text, without asking the file system. The folder and name
 * functions look for the same separator, the last backslash or else the first colon, so the two
 * parts always belong to one cut. A mode letter is first turned into a Path_Part, which then picks
 * one of them.
 */
#include "paths/file_manage.h"

namespace glyphora {

std::optional<Path_Part> Path_Part_From_Mode(Text_View mode) {
  if (Text_Equal_No_Case(mode, u"D")) return Path_Part::Folder;
  if (Text_Equal_No_Case(mode, u"F")) return Path_Part::Name;
  return std::nullopt;
}

Text Path_Folder(Text_View path) {
  const size_t backslash = path.rfind(u'\\');
  if (backslash != Text_View::npos) return Text(path.substr(0, backslash));
  const size_t colon = path.find(u':');
  // The colon stays with the folder: "a:b:c" gives "a:", and Path_Name gives the rest, "b:c".
  if (colon != Text_View::npos) return Text(path.substr(0, colon + 1));
  return Text();
}

Text Path_Name(Text_View path) {
  const size_t backslash = path.rfind(u'\\');
  if (backslash != Text_View::npos) return Text(path.substr(backslash + 1));
  const size_t colon = path.find(u':');
  if (colon != Text_View::npos) return Text(path.substr(colon + 1));
  return Text(path);
}

Text Path_Part_Of(Text_View path, Path_Part part) {
  return part == Path_Part::Folder ? Path_Folder(path) : Path_Name(path);
}

bool Is_Valid_Extension(Text_View ext) {
  return ext.find_first_of(u".\\/") == Text_View::npos;
}

Text Change_Extension(Text_View name, Text_View ext) {
  const size_t dot = name.rfind(u'.');
  if (dot == Text_View::npos) return Text(name) + u"." + Text(ext);
  return Text(name.substr(0, dot + 1)) + Text(ext);
}

Text Dir_Sep_Adjust(Text_View path, Text_View mode) {
  // The empty test must come first, because back() on an empty view is undefined.
  const bool ends_in_separator = !path.empty() && path.back() == u'\\';
  if (mode == u"+" && !ends_in_separator) return Text(path) + u"\\";
  if (mode == u"-" && ends_in_separator) return Text(path.substr(0, path.size() - 1));
  return Text(path);
}

}  // namespace glyphora
