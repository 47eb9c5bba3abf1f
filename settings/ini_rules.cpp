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
  // Built by appending: GCC 12 warns falsely about literal + temporary text.
  Text message(u"｢");
  message.append(file).append(u"｣ｾｸｼｮﾝ｢").append(section);
  message.append(u"｣ｱｲﾃﾑ｢").append(key).append(u"｣が未設定です。");
  return message;
}

}  // namespace glyphora
