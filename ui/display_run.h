// The display button's run, around the row loop of conversion/conversion_run.h:
// the settings read once from the window, the exact output size and the choice
// between Notepad (up to 60,000 bytes) and a text file after a Yes/No
// question, then the rows through the chosen channel, yielding to the window
// after every row.
//
// The run talks to the window through Run_Host, so that it is the same code on
// every system and can be tested natively with a recording stand-in.
#pragma once

#include <cstdint>
#include <memory>

#include "conversion/conversion_run.h"
#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

// Outputs up to this many bytes go to Notepad; larger ones to a file.
inline constexpr int32_t Notepad_Limit_Bytes = 60000;

// Where the file output has always gone.
inline constexpr char16_t Root_Of_C[] = u"C:\\";

// The window as the run sees it.
class Run_Host {
 public:
  virtual ~Run_Host() = default;
  virtual Text Correction_Caption() const = 0;  // the caption of Lab_B
  virtual bool Negative() const = 0;            // Check1 ticked
  virtual Text Picture_File() const = 0;        // Pic_File, empty for the built-in picture
  virtual const Working_Picture& Picture() const = 0;

  virtual bool Ask_Yes_No(Text_View question) = 0;
  virtual void Show_Message(Text_View message) = 0;
  // Nothing when Notepad cannot be reached; the channel tells the user itself
  // and the run ends without touching the button.
  virtual std::unique_ptr<Output_Channel> Open_Notepad_Channel() = 0;
  // The folder that a file output goes to: the root of C: unless the system
  // keeps its users out of it.
  virtual Text Output_Folder() { return Root_Of_C; }
  // Nothing when the file cannot be created; `why` then tells the reason.
  virtual std::unique_ptr<Output_Channel> Open_File_Channel(Text_View path, Text& why) = 0;
  virtual void Set_Display_Button_Enabled(bool enabled) = 0;
  // Lets the window handle what is waiting. False when the window is closing:
  // the run then stops.
  virtual bool Process_Pending_Events() = 0;
};

// The exact size in bytes of the whole output: header and rows, CR LF after
// every line, two bytes a character.
int32_t Output_Size(Text_View header, float outer_width, float outer_height);

// "無題.txt" in the folder for the built-in picture; otherwise the picture's file
// name with the extension "txt" in the folder, which gets a final "\" when it
// has none:  D:\pics\cat.jpg => C:\cat.txt
//            D:\pics\cat.jpg, C:\Users\ai\Documents => C:\Users\ai\Documents\cat.txt
Text Output_File_Path(Text_View picture_file, Text_View folder = Root_Of_C);

// The Yes/No question that asks before writing a file.
Text File_Question(Text_View path);

// The whole run, as the display button does it. A failed channel is reported
// once: the file channel's reason after "ファイル『path』に出力できません。" CR LF;
// the Notepad channel's alone, or not at all when it has told the user itself.
void Command1_Click(Run_Host& host, Random_Source& random);

}  // namespace glyphora
