// Where the program keeps its settings and how a missing one is reported, as
// pure text rules: the INI file beside the executable with one section named
// after it, and the text of the missing-value message.
#pragma once

#include "platform/text.h"

namespace glyphora {

struct App_INI_Location {
  Text file;
  Text section;
};

// The settings file and section for an executable in `folder` named `name`
// (without its extension). Only a drive's root ends in "\" already, so the
// file never gets two backslashes:
//   C:\Tools, Sample => C:\Tools\Sample.ini [Sample]    C:\, Sample => C:\Sample.ini
App_INI_Location App_INI_Location_For(Text_View folder, Text_View name);

// ｢file｣ｾｸｼｮﾝ｢section｣ｱｲﾃﾑ｢key｣が未設定です。
Text INI_Missing_Message(Text_View file, Text_View section, Text_View key);

}  // namespace glyphora
