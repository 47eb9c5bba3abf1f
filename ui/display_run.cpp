#include "ui/display_run.h"

#include <optional>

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
