// The settings file over GetPrivateProfileStringA and WritePrivateProfileStringA,
// or their W twins on NT, as system_text_win32 chooses.
#include "settings/ini_file_win32.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"
#include "settings/ini_rules.h"

namespace glyphora {

namespace {

class System_Profile_Access final : public Profile_Access {
 public:
  DWORD Read_String(const char* section, const char* key, const char* fallback, char* buffer,
                    DWORD size, const char* file) override {
    return Get_Private_Profile_String(section, key, fallback, buffer, size, file);
  }
  bool Write_String(const char* section, const char* key, const char* value,
                    const char* file) override {
    return Write_Private_Profile_String(section, key, value, file);
  }
  DWORD Read_String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                    wchar_t* buffer, DWORD size, const wchar_t* file) override {
    return Get_Private_Profile_String(section, key, fallback, buffer, size, file);
  }
  bool Write_String(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                    const wchar_t* file) override {
    return Write_Private_Profile_String(section, key, value, file);
  }
};

// The value as the A function would have given it: cut to the characters whose
// ANSI form fits the 248 bytes it has room for.
Text Cut_As_Ansi_Read(Text value) {
  size_t bytes = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    bytes += To_Ansi(value.substr(i, 1)).size();
    if (bytes > INI_Read_Size - 1) return value.substr(0, i);
  }
  return value;
}

// The value read into the A buffer, up to its first NUL.
Text Value_Read(const char* buffer, size_t capacity, DWORD) {
  return From_System_Buffer(buffer, capacity);
}
// The value read into the W buffer, cut as the A read would have cut it.
Text Value_Read(const wchar_t* buffer, size_t, DWORD count) {
  const size_t length = std::min<size_t>(count, INI_Read_Size);
  return Cut_As_Ansi_Read(From_System(std::wstring_view(buffer, length)));
}

// The value of key in section of file; nothing when the system read none.
template <typename Char>
std::optional<Text> Read_Value(Profile_Access& profile, Text_View file, Text_View section,
                               Text_View key) {
  // All zeros, one more than the system may fill. When an A value is cut
  // inside a double-byte character, Wine puts the NUL at the end but leaves
  // the byte before it untouched; from a zeroed buffer that byte ends the text
  // there instead of leaving whatever was in the buffer before.
  std::array<Char, INI_Read_Size + 1> buffer{};
  const Char no_fallback[] = {Char()};
  const DWORD count = profile.Read_String(System_String<Char>(section).c_str(),
                                          System_String<Char>(key).c_str(), no_fallback,
                                          buffer.data(), INI_Read_Size,
                                          System_String<Char>(file).c_str());
  if (count == 0) return std::nullopt;
  return Value_Read(buffer.data(), buffer.size(), count);
}

void Report_Missing(Text_View file, Text_View section, Text_View key, std::int16_t mode) {
  Message_Box(INI_Missing_Message(file, section, key), Message_Buttons::Ok, u"INI_Read");
  if (mode == 2) End_At_Once();
}

App_INI_Location This_Program_INI() {
  const Program_Facts& program = Program();
  return App_INI_Location_For(program.folder, program.name);
}

}  // namespace

Profile_Access& System_Profile() {
  static System_Profile_Access access;
  return access;
}

Text INI_Read(Text_View file, Text_View section, Text_View key, std::int16_t mode,
              Profile_Access& profile) {
  const std::optional<Text> value = With_System_Characters([&]<typename Char>(Char) {
    return Read_Value<Char>(profile, file, section, key);
  });
  if (value) return *value;
  if (mode != 0) Report_Missing(file, section, key, mode);
  return Text();
}

Text App_INI_Read(Text_View key, std::int16_t mode, Profile_Access& profile) {
  const App_INI_Location ini = This_Program_INI();
  return INI_Read(ini.file, ini.section, key, mode, profile);
}

void App_INI_Write(Text_View key, Text_View value, Profile_Access& profile) {
  const App_INI_Location ini = This_Program_INI();
  With_System_Characters([&]<typename Char>(Char) {
    profile.Write_String(System_String<Char>(ini.section).c_str(), System_String<Char>(key).c_str(),
                         System_String<Char>(value).c_str(), System_String<Char>(ini.file).c_str());
  });
}

}  // namespace glyphora
