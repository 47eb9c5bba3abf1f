// The conversion run behind the display button: the header line that records
// the settings, the exact output size and the choice between Notepad (up to
// 60,000 bytes) and a text file, and the row loop that maps every grid pixel to
// a palette character and hands each finished row to the channel as one line.
//
// The run talks to the window, the working picture and the output through the
// small interfaces below, so that it is the same code on every platform and can
// be tested with recording stand-ins. No more than one row is held at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

// Outputs up to this many bytes go to Notepad; larger ones to a file.
inline constexpr int32_t Notepad_Limit_Bytes = 60000;

// Where the file output has always gone.
inline constexpr char16_t Root_Of_C[] = u"C:\\";

// The working picture as the run reads it.
class Working_Picture {
 public:
  virtual ~Working_Picture() = default;
  // Outer size in pixels, border included: the grid is (W - 2) x (H - 2).
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // 0x00BBGGRR of grid pixel (x, y); -1 outside the grid.
  virtual int32_t Point(int x, int y) const = 0;
  // Point(x, y) of row y for x = 0, 1, ... into `colours`, one per element.
  // This asks Point for each; a picture that holds its rows in memory copies
  // them instead, as the row loop reads every pixel this way.
  virtual void Read_Row(int y, std::span<int32_t> colours) const;
};

// Where the lines go. Each call takes one line without its line break.
class Output_Channel {
 public:
  virtual ~Output_Channel() = default;
  virtual bool Write_Header(Text_View header) = 0;
  virtual bool Write_Line(Text_View line) = 0;
  // Ends the output (closes a file). False when it could not be completed.
  virtual bool Finish() = 0;
  // Why the last call failed, for the message to the user. The run shows it
  // once (the file channel's after "ファイル『path』に出力できません。" CR LF);
  // a Notepad channel that has already told the user leaves it empty.
  virtual Text Failure() const = 0;
};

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

// "■" [path] "　文字数" <columns, signed form> "×" <rows> ["　明度補正" <correction>] ["　ネガティブ指定"]
//   ■　文字数 60×56
//   ■C:\img\cat.jpg　文字数 60×45　明度補正-5　ネガティブ指定
Text Header_Line(Text_View picture_file, int columns, int rows, int16_t correction, bool negative);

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

// What one row of text is made in, kept from row to row so that converting a
// row allocates nothing.
struct Row_Buffers {
  std::vector<int32_t> colours;
  Text line;
};

// One row of text: one character per grid column 0..last_column, in
// `buffers.line`, which the result refers to.
Text_View Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                      int16_t correction, Random_Source& random, Row_Buffers& buffers);

// The same row as a text of its own.
Text Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                 int16_t correction, Random_Source& random);

// What a conversion records in its header and applies to every pixel.
struct Text_Art_Settings {
  Text picture_file;  // empty for the built-in picture
  int16_t correction = 0;
  bool negative = false;
};

// The header line of `picture` as it is now.
Text Header_For(const Working_Picture& picture, const Text_Art_Settings& settings);

// Called after every row; false stops the conversion there.
using After_Row = std::function<bool()>;

// The one row loop of every program: the header, then each grid row from the
// top as one line. The row count is fixed at the start; the column count is
// read afresh for every row, since the picture may be rebuilt between rows.
// False when the channel refused a write (the rest is then not attempted).
bool Write_Text_Art(const Working_Picture& picture, const Text_Art_Settings& settings,
                    Output_Channel& channel, Random_Source& random, const After_Row& after_row = {});

// The whole run, as the display button does it.
void Command1_Click(Run_Host& host, Random_Source& random);

}  // namespace glyphora
