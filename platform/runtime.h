// The services the program takes from Windows: message boxes, ending at once,
// pending events, starting programs, facts about the running program, the
// current drive and directory, directory listings and the Documents folder. Texts cross into Win32
// through system_text_win32.h: as UTF-16 on the NT family, in the ANSI code page on 95 and 98.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/text.h"

namespace glyphora {

// The caption of every message box that is given none of its own.
inline constexpr char16_t Application_Title[] = u"Glyphora";

enum class Message_Buttons { Ok, Yes_No };
enum class Message_Answer { Ok = IDOK, Yes = IDYES, No = IDNO, Failed = 0 };

// A modal message box without icon. An empty caption gives the application
// title; the owner defaults to the active window of this thread.
Message_Answer Message_Box(Text_View text, Message_Buttons buttons = Message_Buttons::Ok,
                           Text_View caption = u"", HWND owner = nullptr);

// Ends the program at once: no further code of ours runs, no window is told.
[[noreturn]] void End_At_Once();

// Handles every message waiting for this thread, then returns. Returns false when
// a WM_QUIT was met (it is posted again for the main loop to see).
bool Process_Pending_Events();

// Starts a program from a command line, its window shown normally with the
// focus, without waiting for it. Gives the new process's id, or nothing.
std::optional<DWORD> Start_Program(Text_View command_line);

struct Program_Facts {
  Text folder;    // without a final "\" unless it is a drive's root (C:\)
  Text name;      // the executable's file name without its extension
  int major = 0;  // from the version resource
  int minor = 0;
  int revision = 0;
  HINSTANCE instance = nullptr;
};
const Program_Facts& Program();

// The current directory with its drive letter, as C:\pics.
Text Current_Directory();
// Makes drive `letter` (A-Z, either case) the current drive, in its own current
// directory. False when the drive does not exist.
bool Set_Current_Drive(char16_t letter);
bool Set_Current_Directory(Text_View path);

// Attribute filter bits for First_Directory_Entry.
inline constexpr unsigned Entry_Directory = FILE_ATTRIBUTE_DIRECTORY;
inline constexpr unsigned Entry_Hidden = FILE_ATTRIBUTE_HIDDEN;
inline constexpr unsigned Entry_System = FILE_ATTRIBUTE_SYSTEM;

// The name of the first directory entry that matches `pattern` (wildcards allowed;
// a pattern that ends in "\" or ":" lists that folder). Plain files always count;
// folders, hidden and system entries only when their bit is in `include`; "." and
// ".." never. Empty when nothing matches or the pattern is invalid.
Text First_Directory_Entry(Text_View pattern, unsigned include);

// The system's own text for an error code, without trailing line breaks.
Text Error_Text(DWORD error);

// The user's Documents folder ("My Documents") as the shell names it, created
// when it is missing; nothing when the shell cannot name it. The shell's
// function is looked up when asked for, not imported, so that the program
// still loads on a Windows 95 whose shell has none.
std::optional<Text> Documents_Folder();

}  // namespace glyphora
