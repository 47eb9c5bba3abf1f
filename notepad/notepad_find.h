// Finding the edit area of an untitled Notepad, starting Notepad when there is
// none or a new one is wanted, and waiting for its window: the rules of the
// Notepad channel, apart from the desktop they work on. Notepad_Desktop is that
// desktop: the real one in notepad_sink_win32.cpp, a scripted one in the tests.
#pragma once

#include <optional>
#include <vector>

#include "notepad/window_match.h"
#include "platform/text.h"

namespace glyphora {

// The name Notepad gives itself in its caption on a system, by the OS name:
//   "95", "95OSR2", "NT3.51", "NT4.0" => "ﾒﾓ帳"     "98", "NT5.0" => "メモ帳"
//   every NT above 5.0 ("NT5.1" for XP, "NT6.2" for 8 to 11)   => "メモ帳"
// Any other system is not supported: nothing.
std::optional<Text> Notepad_Word(Text_View os_name);

// Windows 11's Notepad holds its text in a control of this class, nested
// below its main window, where the older ones have a direct "Edit" child.
inline constexpr char16_t Nested_Edit_Class[] = u"RichEditD2DPT";

// Whether the edit area may also be the nested control: on NT above 5.0 only,
// so that the systems up to 2000 look for the "Edit" child alone, as always.
bool May_Have_Nested_Edit(Text_View os_name);

// The caption of Notepad showing a file, or an untitled one for an empty name:
//   ("", "メモ帳") => "無題 - メモ帳"    ("C:\a\b.txt", "ﾒﾓ帳") => "b.txt - ﾒﾓ帳"
Text Notepad_Caption(Text_View file_name, Text_View word);

// "notepad", or "notepad " + the file name as it was given (no quotes added).
Text Notepad_Command_Line(Text_View file_name);

Text Unsupported_System_Message(Text_View os_name);  // "未対応のＯＳ:" + name
Text Missing_File_Message(Text_View file_name);      // "『" + name + "』がありません。"

// How the Notepad that the program starts is told apart from other windows.
// Its caption is in the system's language: "無題 - メモ帳" on a Japanese system,
// "Untitled - Notepad" in English, "无标题 - 记事本" in Chinese. The Japanese
// caption is looked for where the ANSI code page is 932, and when no window
// takes it within the wait, the new top-level window of Notepad's class (a
// Japanese Notepad that words its caption otherwise: Wine's "(無題) - メモ帳").
// Elsewhere the Notepad started is that new window of Notepad's class at once,
// which is the same in every language.
enum class Notepad_Recognition { By_Caption, By_Class };
Notepad_Recognition Notepad_Recognition_For(unsigned ansi_code_page);

// The class of Notepad's main window in every language, Windows 11's included.
inline constexpr char16_t Notepad_Class[] = u"Notepad";

// After a start, the window is looked for this many times, this far apart.
inline constexpr int Notepad_Wait_Passes = 31;
inline constexpr unsigned Notepad_Wait_Step_Ms = 100;

class Notepad_Desktop {
 public:
  virtual ~Notepad_Desktop() = default;
  // The first top-level window, in the system's order, whose caption equals or
  // matches the caption pattern; 0 for none.
  virtual Window_Handle Find_Window(Text_View caption) = 0;
  // Every such window, in the same order.
  virtual std::vector<Window_Handle> Matching_Windows(Text_View caption) = 0;
  virtual bool File_Exists(Text_View path) = 0;
  // Starts a program, window shown normally with the focus, without waiting.
  virtual bool Start(Text_View command_line) = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  virtual bool Is_Minimised(Window_Handle window) = 0;
  virtual void Restore(Window_Handle window) = 0;
  // The first direct child of class "Edit"; 0 for none.
  virtual Window_Handle Edit_Child(Window_Handle window) = 0;
  // The first window of the class among the window's descendants, depth
  // first (a child, then its descendants, then the next child); 0 for none.
  virtual Window_Handle Nested_Child(Window_Handle window, Text_View window_class) = 0;
  virtual void Show_Message(Text_View message) = 0;
  // Every top-level window of the class, in the system's order.
  virtual std::vector<Window_Handle> Windows_Of_Class(Text_View window_class) = 0;
  // Whether the window still exists and is of the class.
  virtual bool Is_Window_Of_Class(Window_Handle window, Text_View window_class) = 0;
};

enum class Notepad_Status {
  Found,         // the edit area is there
  Unsupported,   // the system has no known Notepad word; the message was shown
  File_Missing,  // the file cannot be opened; the message was shown
  Start_Failed,  // Notepad could not be started; nothing was shown
  No_Window,     // no window with the caption turned up in time
  No_Edit,       // the window has no edit area
};

struct Notepad_Edit {
  Window_Handle edit = 0;
  Notepad_Status status = Notepad_Status::No_Window;
};

// What a search keeps from one call to the next: the Notepad it started last
// and took by its class, and the file that one was started for. A window of
// that class that was open before is never taken: it may be any Notepad of
// the user's.
struct Started_Notepad {
  Window_Handle window = 0;
  Text file_name;
};

// The edit area of the Notepad that shows file_name (untitled for an empty
// name). Without start_new an open one is taken at once; otherwise, or when none
// is open, Notepad is started and looked for up to Notepad_Wait_Passes times.
// A window that already had the caption before the start is not taken then, so
// an older untitled Notepad never receives text meant for the new one. A
// minimised window is restored. The edit area is the window's "Edit" child, or
// on NT above 5.0, when it has none, its nested Nested_Edit_Class control.
// When no window takes the caption within the wait, the first window of
// Notepad_Class that was not there before the start is taken after the last
// pass, and remembered in `started`: without start_new, and with no window of
// the caption open, the one remembered for the same file is taken while it is
// still there, so that each row does not start a Notepad of its own.
Notepad_Edit Find_Notepad_Edit(Notepad_Desktop& desktop, Text_View os_name, Text_View file_name,
                               bool start_new, Started_Notepad& started);

// Find_Notepad_Edit by class: the Notepad started last for the same file is
// taken while it is still there; otherwise (or with start_new) Notepad is
// started and the first window of Notepad_Class that was not there before the
// start is waited for, as long as Find_Notepad_Edit waits, and remembered. The
// system must be one whose Notepad is known, and a file must exist, as there.
Notepad_Edit Find_Started_Notepad_Edit(Notepad_Desktop& desktop, Text_View os_name,
                                       Text_View file_name, bool start_new,
                                       Started_Notepad& started);

}  // namespace glyphora
