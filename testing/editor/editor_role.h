// The part a started editor plays, chosen through an environment variable that
// the programs a test starts (glyphora.exe, and the editor that one starts)
// inherit, like the editor's form (editor_form.h):
//   unset, or anything else       a Notepad of its own, as always;
//   "resident:NAME"               a resident: it waits, with a hidden window
//                                 named NAME, and opens an editor window for
//                                 every notepad.exe started after it, the
//                                 moment the process appears;
//   "handoff:NAME"                an editor whose window the resident named
//                                 NAME opens: it hands its command line over
//                                 and ends. It never opens a window of its own,
//                                 since its resident may have served it and
//                                 ended before it got going.
// Starting a process and showing its first window is slow in an emulated PC,
// slower than the channel's wait for the Notepad it starts. A resident started
// ahead of time shows a new window in a fraction of that time, while the
// program under test still starts "notepad" and finds the window by its caption.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace glyphora {

inline constexpr char Editor_Role_Variable[] = "GLYPHORA_EDITOR_ROLE";
inline constexpr char Editor_Resident_Class[] = "GlyphoraNotepadResident";

enum class Editor_Role_Kind { Own_Window, Resident, Handoff };

struct Editor_Role {
  Editor_Role_Kind kind = Editor_Role_Kind::Own_Window;
  std::string resident_name;  // the resident's window name, for the other two
};

//   "resident:r1" => {Resident, "r1"}    "handoff:r1" => {Handoff, "r1"}
//   "", "resident:", "other" => {Own_Window, ""}
inline Editor_Role Editor_Role_Of(std::string_view value) {
  for (const auto& [prefix, kind] : {std::pair{std::string_view("resident:"), Editor_Role_Kind::Resident},
                                     std::pair{std::string_view("handoff:"), Editor_Role_Kind::Handoff}}) {
    if (value.size() > prefix.size() && value.substr(0, prefix.size()) == prefix) {
      return {kind, std::string(value.substr(prefix.size()))};
    }
  }
  return {};
}

inline std::string Resident_Role_Value(std::string_view name) {
  return "resident:" + std::string(name);
}

inline std::string Handoff_Role_Value(std::string_view name) {
  return "handoff:" + std::string(name);
}

}  // namespace glyphora
