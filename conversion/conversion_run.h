// The row loop of every program: the header line that records the settings,
// then every grid row of the working picture mapped pixel by pixel to palette
// characters and handed to an output channel as one line. No more than one row
// is held at a time.
//
// The loop reads the picture and writes the lines through the small interfaces
// below, so that it is the same code on every platform and for every front end,
// and can be tested with recording stand-ins. What the Windows program's
// display button does around it (Notepad or file, the question, the window) is
// ui/display_run.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/random.h"
#include "platform/text.h"

namespace glyphora {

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
  // Why the last call failed, for the message to the user; empty when the
  // channel has already told the user itself.
  virtual Text Failure() const = 0;
};

// "■" [path] "　文字数" <columns, signed form> "×" <rows> ["　明度補正" <correction>] ["　ネガティブ指定"]
//   ■　文字数 60×56
//   ■C:\img\cat.jpg　文字数 60×45　明度補正-5　ネガティブ指定
Text Header_Line(Text_View picture_file, int columns, int rows, int16_t correction, bool negative);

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

}  // namespace glyphora
