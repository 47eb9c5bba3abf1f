// The display button's run: settings read once, header, exact size, channel
// choice, then row by row through the working picture, yielding to the window
// after every row.
#include "conversion/conversion_run.h"

#include <optional>

#include "conversion/pixel_to_char.h"
#include "paths/file_manage.h"
#include "platform/cp932.h"
#include "platform/number_text.h"

namespace glyphora {

namespace {

constexpr Text_View Line_Break = u"\r\n";

// The correction as the run uses it. The caption always shows the scroll bar's
// value (-30..30); a caption outside the 16-bit range cannot come from it and
// is taken as no correction rather than stopping the run.
int16_t Correction_From_Caption(Text_View caption) {
  return Round_To_Int16(Decimal_Parse(caption)).value_or(int16_t{0});
}

// The last index of a row or column of the grid, from an outer extent: W - 3.
// An extent beyond the 16-bit counters is cut to the largest counter.
int Last_Grid_Index(float outer_extent) {
  const double last = static_cast<double>(outer_extent) - 3.0;
  if (const auto rounded = Round_To_Int16(last)) return *rounded;
  return last < 0 ? -1 : INT16_MAX;
}

int Grid_Extent(float outer_extent) { return static_cast<int>(outer_extent - 2.0f); }

Text Cannot_Write_File(Text_View path, Text_View why) {
  return u"ファイル『" + Text(path) + u"』に出力できません。" + Text(Line_Break) + Text(why);
}

// What the run tells the user when the channel failed: the file channel names
// its file; the Notepad channel's own reason stands alone, and an empty reason
// means the channel has already told the user.
void Report_Channel_Failure(Run_Host& host, Text_View why, bool to_file, Text_View path) {
  if (to_file) {
    host.Show_Message(Cannot_Write_File(path, why));
  } else if (!why.empty()) {
    host.Show_Message(why);
  }
}

}  // namespace

Text Header_Line(Text_View picture_file, int columns, int rows, int16_t correction, bool negative) {
  Text header = u"■";
  header += picture_file;
  header += u"　文字数" + Number_To_Signed_Text(columns) + u"×" + Number_To_Plain_Text(rows);
  if (correction != 0) header += u"　明度補正" + Number_To_Signed_Text(correction);
  if (negative) header += u"　ネガティブ指定";
  return header;
}

int32_t Output_Size(Text_View header, float outer_width, float outer_height) {
  const double header_bytes = static_cast<double>(To_Cp932(header).size() + Line_Break.size());
  const double columns = static_cast<double>(outer_width) - 2.0;
  const double rows = static_cast<double>(outer_height) - 2.0;
  const double total = columns * rows * 2.0 + header_bytes + rows * 2.0;
  // Beyond 32 bits the output is far past the Notepad limit either way.
  return Round_To_Int32(total).value_or(INT32_MAX);
}

Text Output_File_Path(Text_View picture_file, Text_View folder) {
  const Text name = picture_file.empty() ? Text(u"無題.txt") : Change_Extension(Path_Name(picture_file), u"txt");
  return Dir_Sep_Adjust(folder, u"+") + name;
}

Text File_Question(Text_View path) {
  return u"文字が多すぎてメモ帳に出力できません。" + Text(Line_Break) + u"ファイル『" + Text(path) +
         u"』に出力しますか？";
}

void Working_Picture::Read_Row(int y, std::span<int32_t> colours) const {
  for (size_t x = 0; x < colours.size(); ++x) colours[x] = Point(static_cast<int>(x), y);
}

Text_View Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                      int16_t correction, Random_Source& random, Row_Buffers& buffers) {
  const size_t count = last_column >= 0 ? static_cast<size_t>(last_column) + 1 : 0;
  buffers.colours.resize(count);
  buffers.line.resize(count);
  picture.Read_Row(row, buffers.colours);
  for (size_t column = 0; column < count; ++column) {
    buffers.line[column] = Pixel_To_Char(buffers.colours[column], negative, correction, random);
  }
  return buffers.line;
}

Text Convert_Row(const Working_Picture& picture, int row, int last_column, bool negative,
                 int16_t correction, Random_Source& random) {
  Row_Buffers buffers;
  return Text(Convert_Row(picture, row, last_column, negative, correction, random, buffers));
}

Text Header_For(const Working_Picture& picture, const Text_Art_Settings& settings) {
  return Header_Line(settings.picture_file, Grid_Extent(picture.Width()), Grid_Extent(picture.Height()),
                     settings.correction, settings.negative);
}

bool Write_Text_Art(const Working_Picture& picture, const Text_Art_Settings& settings,
                    Output_Channel& channel, Random_Source& random, const After_Row& after_row) {
  if (!channel.Write_Header(Header_For(picture, settings))) return false;
  const int last_row = Last_Grid_Index(picture.Height());
  Row_Buffers buffers;
  for (int row = 0; row <= last_row; ++row) {
    const int last_column = Last_Grid_Index(picture.Width());
    const Text_View line =
        Convert_Row(picture, row, last_column, settings.negative, settings.correction, random, buffers);
    if (!channel.Write_Line(line)) return false;
    if (after_row && !after_row()) break;
  }
  return true;
}

void Command1_Click(Run_Host& host, Random_Source& random) {
  const Text_Art_Settings settings{host.Picture_File(), Correction_From_Caption(host.Correction_Caption()),
                                   host.Negative()};
  const Working_Picture& picture = host.Picture();
  const Text header = Header_For(picture, settings);

  const bool to_file = Output_Size(header, picture.Width(), picture.Height()) > Notepad_Limit_Bytes;
  Text path;
  std::unique_ptr<Output_Channel> channel;
  if (to_file) {
    path = Output_File_Path(settings.picture_file, host.Output_Folder());
    if (!host.Ask_Yes_No(File_Question(path))) return;
    Text why;
    channel = host.Open_File_Channel(path, why);
    if (!channel) {
      host.Show_Message(Cannot_Write_File(path, why));
      return;
    }
  } else {
    channel = host.Open_Notepad_Channel();
    if (!channel) return;  // the Notepad channel reports its own failures
  }

  host.Set_Display_Button_Enabled(false);
  // The channel is finished (the file closed) on every path, before any message;
  // a failed write is reported once, and a failing finish after it adds nothing.
  std::optional<Text> failure;
  // The window may close between two rows: the run then stops.
  const auto keep_going = [&host] { return host.Process_Pending_Events(); };
  if (!Write_Text_Art(picture, settings, *channel, random, keep_going)) {
    failure = channel->Failure();
    channel->Finish();
  } else if (!channel->Finish()) {
    failure = channel->Failure();
  }
  if (failure) Report_Channel_Failure(host, *failure, to_file, path);
  host.Set_Display_Button_Enabled(true);
}

}  // namespace glyphora
