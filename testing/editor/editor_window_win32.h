// The editor's one window: a top-level window captioned like Notepad's, whose
// client area is filled by a multiline edit area in "ＭＳ ゴシック": a direct
// "Edit" child, or in Windows 11's form a "RichEditD2DPT" control (an "Edit"
// under another class name) inside a "NotepadTextBox" child. Kept apart from
// the program's entry point so that tests can create it in-process.
#pragma once

#include <windows.h>

#include "platform/text.h"
#include "testing/editor/editor_form.h"

namespace glyphora {

// The window class of the editor's main window: Notepad's own, which is the
// same in every language, so that the channel's search by class finds it.
inline constexpr char Editor_Window_Class[] = "Notepad";

// Creates the window for a command line (empty: untitled; otherwise the file
// to show) and shows it. quit_on_close: closing the window ends the thread's
// message loop. nullptr when the window cannot be made.
HWND Create_Editor_Window(HINSTANCE instance, Text_View arguments, int show, bool quit_on_close,
                          Editor_Form form = Editor_Form::Classic);

// Makes an untitled editor window the window of the file on a command line:
// its caption and its text. An empty command line leaves it untitled.
void Show_Editor_File(HWND window, Text_View arguments);

// The edit area of an editor window, in either form.
HWND Editor_Edit(HWND window);

}  // namespace glyphora
