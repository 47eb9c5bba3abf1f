// The two forms of Notepad the editor can take. Up to Windows 10, Notepad's
// edit area is a direct "Edit" child of its main window; Windows 11's Notepad
// holds its text in a "RichEditD2DPT" control inside a "NotepadTextBox" child.
// A test chooses the form through an environment variable, which the programs
// it starts (glyphora.exe, and the editor that starts) inherit.
#pragma once

#include <string_view>

namespace glyphora {

enum class Editor_Form { Classic, Windows_11 };

inline constexpr char Editor_Form_Variable[] = "GLYPHORA_EDITOR_FORM";
inline constexpr char Windows_11_Form_Value[] = "windows11";

// "windows11" => Windows_11; anything else, an unset variable included => Classic.
inline Editor_Form Editor_Form_Of(std::string_view value) {
  return value == Windows_11_Form_Value ? Editor_Form::Windows_11 : Editor_Form::Classic;
}

}  // namespace glyphora
