// The naming rule for Windows versions and the one-time cache.
#include "notepad/os_name.h"

#include "platform/number_text.h"

namespace glyphora {

namespace {

constexpr int32_t Platform_Win32s = 0;
constexpr int32_t Platform_Windows_9x = 1;
constexpr int32_t Platform_NT = 2;

// Windows 95 OSR2 reports builds above 1000 in the low word; the high word
// holds the version number again and must not count.
constexpr uint32_t Low_Word_Mask = 0xFFFF;
constexpr uint32_t Last_Plain_95_Build = 1000;

Text Windows_9x_Name(const Os_Version& version) {
  if (version.minor != 0) return u"98";
  return (version.build & Low_Word_Mask) > Last_Plain_95_Build ? u"95OSR2" : u"95";
}

}  // namespace

Text Os_Name_For(const Os_Version& version) {
  switch (version.platform_id) {
    case Platform_Win32s:
      return u"Win32s";
    case Platform_Windows_9x:
      return Windows_9x_Name(version);
    case Platform_NT:
      return Text(u"NT")
          .append(Number_To_Plain_Text(version.major))
          .append(u".")
          .append(Number_To_Plain_Text(version.minor));
    default:
      return Text(u"dwPlatformId=").append(Number_To_Signed_Text(version.platform_id));
  }
}

Text Os_Name_Cache::Get(Os_Version_Query& query) {
  if (name_.empty()) name_ = Os_Name_For(query.Ask());
  return name_;
}

}  // namespace glyphora
