// Path rules of the program, as pure text functions on Windows-style paths.
// They work character by character on the program's Unicode text, so a
// double-byte character whose code page 932 form holds the byte of "\" (表, ソ)
// is never taken for a separator. "/" is never a separator.
//
// The message-showing forms Get_Dir_or_Name, Get_Chg_Filename_Ext and the
// existence tests live in file_manage_win32.h; everything here builds anywhere.
#pragma once

#include <optional>

#include "platform/text.h"

namespace glyphora {

enum class Path_Part { Folder, Name };

// "D" or "d" gives the folder, "F" or "f" the name; any other mode nothing.
std::optional<Path_Part> Path_Part_From_Mode(Text_View mode);

// The folder part: the text before the last "\"; without one, the text up to
// and including the first ":"; without either, empty.
//   C:\pics\cat.bmp => C:\pics    C:\cat.bmp => C:    C:cat.bmp => C:
Text Path_Folder(Text_View path);

// The name part: the text after the last "\"; without one, the text after the
// first ":"; without either, the whole path.
//   C:\pics\cat.bmp => cat.bmp    C:\pics\ => (empty)    C:/pics/cat.bmp => /pics/cat.bmp
Text Path_Name(Text_View path);

Text Path_Part_Of(Text_View path, Path_Part part);

// An extension may hold no ".", "\" or "/".
bool Is_Valid_Extension(Text_View ext);

// Cuts the name after its last "." and appends ext; a name without "." gets
// "." + ext.   a.b.gif => a.b.txt    cat => cat.txt    C:\pics.old\cat => C:\pics.txt
Text Change_Extension(Text_View name, Text_View ext);

// "+" adds a final "\" when there is none, "-" removes one final "\"; any
// other mode leaves the path as it is.   C:\pics + => C:\pics\    C:\ - => C:
Text Dir_Sep_Adjust(Text_View path, Text_View mode);

}  // namespace glyphora
