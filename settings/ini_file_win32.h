// Reading and writing the settings through the system's INI functions. Every
// call goes straight to the file; nothing is cached. The two profile calls sit
// behind Profile_Access so that tests can see exactly what reaches the system.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/text.h"

namespace glyphora {

// The two system calls, with their arguments as the system gets them: ANSI
// for the A functions of Windows 95 and 98, UTF-16 for the W functions of the
// NT family, where the settings file may lie in a folder of any name.
class Profile_Access {
 public:
  virtual ~Profile_Access() = default;
  // GetPrivateProfileStringA: the count of bytes put into buffer.
  virtual DWORD Read_String(const char* section, const char* key, const char* fallback,
                            char* buffer, DWORD size, const char* file) = 0;
  // WritePrivateProfileStringA.
  virtual bool Write_String(const char* section, const char* key, const char* value,
                            const char* file) = 0;
  // GetPrivateProfileStringW: the count of characters put into buffer.
  virtual DWORD Read_String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                            wchar_t* buffer, DWORD size, const wchar_t* file) = 0;
  // WritePrivateProfileStringW.
  virtual bool Write_String(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                            const wchar_t* file) = 0;
};

// The real profile functions of the system.
Profile_Access& System_Profile();

// A value of at most 248 bytes in the ANSI code page; longer ones come back
// cut, through the W functions too, at the same character.
inline constexpr DWORD INI_Read_Size = 249;

// The value of key in section of file; empty when the file, the section or the
// key is missing or the value is empty. Such a missing value is reported in a
// box captioned "INI_Read" unless mode is 0; mode 2 then ends the program at once.
// The W functions serve when Texts_Are_Wide() (platform/system_text_win32.h),
// else the A ones.
Text INI_Read(Text_View file, Text_View section, Text_View key, std::int16_t mode,
              Profile_Access& profile = System_Profile());

// The program's own settings: the file beside the executable, named after it,
// one section named after it. The place is worked out afresh at every call.
Text App_INI_Read(Text_View key, std::int16_t mode, Profile_Access& profile = System_Profile());
// Creates the file, section or key as needed; a failed write is not reported.
void App_INI_Write(Text_View key, Text_View value, Profile_Access& profile = System_Profile());

}  // namespace glyphora
