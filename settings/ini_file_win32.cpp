// The settings file over GetPrivateProfileStringA and WritePrivateProfileStringA,
// or their W twins on NT.
#include "settings/ini_file_win32.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "settings/ini_rules.h"

namespace glyphora {

namespace {

class System_Profile_Access final : public Profile_Access {
 public:
  DWORD Read_String(const char* section, const char* key, const char* fallback, char* buffer,
                    DWORD size, const char* file) override {
    return GetPrivateProfileStringA(section, key, fallback, buffer, size, file);
  }
  bool Write_String(const char* section, const char* key, const char* value,
                    const char* file) override {
    return WritePrivateProfileStringA(section, key, value, file) != 0;
  }
  // The W functions are looked up, not imported: the program imports only
  // what Windows 95 has.
  DWORD Read_String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                    wchar_t* buffer, DWORD size, const wchar_t* file) override {
    using Read = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD, LPCWSTR);
    const auto read = Kernel_Function<Read>("GetPrivateProfileStringW");
    return read ? read(section, key, fallback, buffer, size, file) : 0;
  }
  bool Write_String(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                    const wchar_t* file) override {
    using Write = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);
    const auto write = Kernel_Function<Write>("WritePrivateProfileStringW");
    return write && write(section, key, value, file) != 0;
  }

 private:
  template <typename Function>
  static Function Kernel_Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
  }
};

std::wstring Wide(Text_View text) { return std::wstring(text.begin(), text.end()); }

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
              Profile_Access& profile, bool wide) {
  if (wide) {
    std::array<wchar_t, INI_Read_Size + 1> buffer{};
    const DWORD count = profile.Read_String(Wide(section).c_str(), Wide(key).c_str(), L"",
                                            buffer.data(), INI_Read_Size, Wide(file).c_str());
    if (count > 0) {
      const size_t length = std::min<size_t>(count, INI_Read_Size);
      return Cut_As_Ansi_Read(Text(buffer.data(), buffer.data() + length));
    }
    if (mode != 0) Report_Missing(file, section, key, mode);
    return Text();
  }
  // All zeros, one more byte than the system may fill. When a value is cut
  // inside a double-byte character, Wine puts the NUL at the end but leaves the
  // byte before it untouched; from a zeroed buffer that byte ends the text
  // there instead of leaving whatever was in the buffer before.
  std::array<char, INI_Read_Size + 1> buffer{};
  const std::string ansi_file = To_Ansi(file);
  const std::string ansi_section = To_Ansi(section);
  const std::string ansi_key = To_Ansi(key);
  const DWORD count = profile.Read_String(ansi_section.c_str(), ansi_key.c_str(), "",
                                          buffer.data(), INI_Read_Size, ansi_file.c_str());
  if (count > 0) return From_Ansi_Buffer(buffer.data(), buffer.size());
  if (mode != 0) Report_Missing(file, section, key, mode);
  return Text();
}

Text App_INI_Read(Text_View key, std::int16_t mode, Profile_Access& profile, bool wide) {
  const App_INI_Location ini = This_Program_INI();
  return INI_Read(ini.file, ini.section, key, mode, profile, wide);
}

void App_INI_Write(Text_View key, Text_View value, Profile_Access& profile, bool wide) {
  const App_INI_Location ini = This_Program_INI();
  if (wide) {
    profile.Write_String(Wide(ini.section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                         Wide(ini.file).c_str());
    return;
  }
  const std::string ansi_file = To_Ansi(ini.file);
  const std::string ansi_section = To_Ansi(ini.section);
  const std::string ansi_key = To_Ansi(key);
  const std::string ansi_value = To_Ansi(value);
  profile.Write_String(ansi_section.c_str(), ansi_key.c_str(), ansi_value.c_str(),
                       ansi_file.c_str());
}

}  // namespace glyphora
