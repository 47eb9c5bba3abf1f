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

constexpr Text_View Nt_Prefix = u"NT";

// The digits at the start of `text`, as a number, and the text after them.
// Nothing when no digit leads or the number does not fit in 32 bits.
std::optional<uint32_t> Take_Number(Text_View& text) {
  uint64_t value = 0;
  size_t length = 0;
  while (length < text.size() && text[length] >= u'0' && text[length] <= u'9') {
    value = value * 10 + static_cast<uint64_t>(text[length] - u'0');
    if (value > UINT32_MAX) return std::nullopt;
    ++length;
  }
  if (length == 0) return std::nullopt;
  text.remove_prefix(length);
  return static_cast<uint32_t>(value);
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

std::optional<Nt_Version> Nt_Version_Of(Text_View os_name) {
  if (!os_name.starts_with(Nt_Prefix)) return std::nullopt;
  Text_View rest = os_name.substr(Nt_Prefix.size());
  const std::optional<uint32_t> major = Take_Number(rest);
  if (!major || !rest.starts_with(u'.')) return std::nullopt;
  rest.remove_prefix(1);
  const std::optional<uint32_t> minor = Take_Number(rest);
  if (!minor || !rest.empty()) return std::nullopt;
  return Nt_Version{*major, *minor};
}

bool Is_Nt_From(Text_View os_name, Nt_Version version) {
  const std::optional<Nt_Version> nt = Nt_Version_Of(os_name);
  return nt && *nt >= version;
}

Text Os_Name_Cache::Get(Os_Version_Query& query) {
  if (name_.empty()) name_ = Os_Name_For(query.Ask());
  return name_;
}

}  // namespace glyphora
