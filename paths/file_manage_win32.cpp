// File helpers on Windows: the path rules with their messages and the existence
// tests over the runtime's directory listing and input files.
#include "paths/file_manage_win32.h"

#include "platform/runtime.h"
#include "platform/text_file.h"

namespace glyphora {

Text Get_Dir_or_Name(Text_View path, Text_View mode) {
  const std::optional<Path_Part> part = Path_Part_From_Mode(mode);
  if (!part) {
    // No caller passes another mode; the message names the procedure so that
    // the mistake is found, and the program goes on with the empty text.
    Message_Box(u"Error Get_Dir_or_Name$/" + Text(mode));
    return Text();
  }
  return Path_Part_Of(path, *part);
}

Text Get_Chg_Filename_Ext(Text_View name, Text_View ext) {
  if (!Is_Valid_Extension(ext)) {
    Message_Box(u"拡張子指定ｴﾗｰ『" + Text(ext) + u"』", Message_Buttons::Ok,
                u"Get_Chg_Filename_Ext$");
    End_At_Once();
  }
  return Change_Extension(name, ext);
}

bool Path_Exists(Text_View path) {
  if (path.empty()) return false;
  return !First_Directory_Entry(path, Entry_Directory).empty();
}

bool File_Exists(Text_View path) {
  if (path.empty()) return false;
  return Can_Open_For_Input(path);
}

}  // namespace glyphora
