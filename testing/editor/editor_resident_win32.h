// The resident editor and the hand-over to it (editor_role.h): a resident
// opens, in its own already running process, the editor window that a newly
// started editor would have taken seconds to show under emulation. It opens
// an untitled window the moment a new notepad.exe process appears, and makes
// it the window of a file when that process hands over a command line naming one.
#pragma once

#include <windows.h>

#include <string>

#include "testing/editor/editor_form.h"

namespace glyphora {

// Runs the resident named `name` until it is closed (WM_CLOSE to its hidden
// window) or until, after it has opened at least one editor window, the last
// of them is closed. Each window takes `form`. Gives the exit code.
int Run_Resident_Editor(HINSTANCE instance, const std::string& name, Editor_Form form);

// Hands this editor's command line, its show state and its current folder over
// to the resident named `name`; true once the resident holds the window for
// this process. False when there is no such resident or it did not answer.
bool Hand_Over_To_Resident(const std::string& name, const std::string& arguments, int show);

}  // namespace glyphora
