// The file name on the editor's command line: everything after the program
// name, blanks around it removed and a pair of quotes around it taken off.
// Notepad is started as "notepad " + the name without quotes, so a name that
// holds blanks arrives as several words and is taken whole.
#pragma once

#include "platform/text.h"

namespace glyphora {

//   ""                        => ""
//   "  C:\My Files\a.txt "    => "C:\My Files\a.txt"
//   "\"C:\My Files\a.txt\""   => "C:\My Files\a.txt"
Text Editor_File_Argument(Text_View arguments);

}  // namespace glyphora
