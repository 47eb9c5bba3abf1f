// The Notepad text sink: appends text at the caret of an untitled Notepad,
// starting one when there is none or a new one is asked for. Where the ANSI
// code page is 932, each call finds Notepad afresh by its caption, and keeps
// the Notepad started last only when it had to be taken by its class (its
// caption never showed); elsewhere the Notepad started last is always kept.
// A Notepad kept is taken again while it is there (notepad_find.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "conversion/conversion_run.h"
#include "notepad/notepad_find.h"
#include "platform/text.h"

namespace glyphora {

// The edit control of the Notepad showing file_name (an untitled one for an
// empty name), started first when start_new is set or none is open; 0 when
// there is none. Reports an unsupported system and a missing file.
HWND Notepad_Edit_Find(const Text& file_name, int16_t start_new);

// Appends text (+ CR LF when add_line_break is set) to an untitled Notepad,
// a newly started one when start_new is set. Text that finds no Notepad is
// dropped; a Notepad that cannot be started is reported in a message.
void Notepad_Out(Text text, int16_t add_line_break, int16_t start_new);

// Notepad_Out telling what happened, and reporting nothing of a failed start:
// the caller decides how to report that.
Notepad_Status Notepad_Send(Text_View text, bool add_line_break, bool start_new);

// The conversion run's Notepad channel on this system.
std::unique_ptr<Output_Channel> Open_Notepad_Output_Channel();

}  // namespace glyphora
