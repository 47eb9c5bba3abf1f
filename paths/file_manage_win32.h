// The file helpers as the rest of the Windows program calls them: the path
// rules of file_manage.h with their programming-error messages, and the two
// existence tests, which ask the file system in two different ways (a directory
// listing, and opening the file for reading).
#pragma once

#include "paths/file_manage.h"
#include "platform/text.h"

namespace glyphora {

// The folder ("D") or the name ("F") of a path; the mode ignores case. Any other
// mode is a programming error: it is shown as "Error Get_Dir_or_Name$/" + mode
// under the application title, and the result is empty.
Text Get_Dir_or_Name(Text_View path, Text_View mode);

// The name with its extension replaced by ext (see Change_Extension). An ext
// holding ".", "\" or "/" is a programming error: it is shown under the caption
// "Get_Chg_Filename_Ext$" and the program then ends at once.
Text Get_Chg_Filename_Ext(Text_View name, Text_View ext);

// True when a directory listing of path (wildcards allowed) yields an entry,
// folders included, hidden and system entries not. A folder named with a
// trailing "\" is true only when it holds something. Every failure is false.
bool Path_Exists(Text_View path);

// True when path names a file that can be opened for reading now; the file is
// closed again before returning. Folders, patterns and locked files are false.
bool File_Exists(Text_View path);

}  // namespace glyphora
