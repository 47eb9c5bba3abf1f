// The short name of the running Windows version ("95", "98", "NT4.0", ...),
// from which the Notepad channel learns how Notepad spells its own name in its
// caption. The naming rule is a pure function of the version numbers; the
// query itself sits behind Os_Version_Query so the one-time cache can be
// checked without a Windows system.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace glyphora {

// The numbers of the version record that the name is made from.
struct Os_Version {
  int32_t platform_id = 0;  // read as signed: 0 Win32s, 1 Windows 9x, 2 NT
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;       // on Windows 9x the high word repeats the version
};

// The name for a version:
//   platform 0                        => "Win32s"
//   platform 1, minor not 0           => "98"        (98 and Me alike)
//   platform 1, minor 0, build > 1000 => "95OSR2"    (low 16 bits of the build)
//   platform 1, minor 0, otherwise    => "95"
//   platform 2, 4.0                   => "NT4.0"     (3.51 => "NT3.51")
//   platform 3                        => "dwPlatformId= 3"   (-1 => "dwPlatformId=-1")
Text Os_Name_For(const Os_Version& version);

// The version of an NT system, as its name writes it.
struct Nt_Version {
  uint32_t major = 0;
  uint32_t minor = 0;
  friend auto operator<=>(const Nt_Version&, const Nt_Version&) = default;
};

// The version in a name of the NT form, "NT" + major + "." + minor in plain
// decimal: "NT6.2" => 6.2, "NT3.51" => 3.51. Nothing for any other name
// ("98", "Win32s", "nt5.0", "NT5", "NT5.1 ").
std::optional<Nt_Version> Nt_Version_Of(Text_View os_name);

// Whether the name is that of an NT system of `version` or later.
bool Is_Nt_From(Text_View os_name, Nt_Version version);

// Where the version comes from: the system, or a test's stand-in.
class Os_Version_Query {
 public:
  virtual ~Os_Version_Query() = default;
  virtual Os_Version Ask() = 0;
};

// The name worked out on the first call and kept for the rest of the run: the
// system is asked once.
class Os_Name_Cache {
 public:
  Text Get(Os_Version_Query& query);

 private:
  Text name_;
};

}  // namespace glyphora
