// Text rules of the settings file: its location and the missing-value message.
#include "settings/ini_rules.h"

namespace glyphora {

App_INI_Location App_INI_Location_For(Text_View folder, Text_View name) {
  Text file(folder);
  if (file.empty() || file.back() != u'\\') file += u'\\';
  file += name;
  file += u".ini";
  return {file, Text(name)};
}

Text INI_Missing_Message(Text_View file, Text_View section, Text_View key) {
  return u"｢" + Text(file) + u"｣ｾｸｼｮﾝ｢" + Text(section) + u"｣ｱｲﾃﾑ｢" + Text(key) +
         u"｣が未設定です。";
}

}  // namespace glyphora
