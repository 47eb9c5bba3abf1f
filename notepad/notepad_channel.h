// The Notepad side of the conversion run: the header goes into a newly started
// Notepad, every row after it into the untitled Notepad found again for that row.
// The channel hands each line to a sender (Notepad_Send on Windows). Whatever
// would fail again on every row ends the run at its first occurrence: a Notepad
// that cannot be started, a Notepad whose window never turns up (each row would
// start one more and freeze the window for the whole wait), and a system whose
// Notepad is not known (each row would show the same message again).
#pragma once

#include <functional>

#include "conversion/conversion_run.h"
#include "notepad/notepad_find.h"

namespace glyphora {

inline constexpr char16_t Notepad_Start_Failure[] = u"メモ帳を起動できません。";
inline constexpr char16_t Notepad_Window_Missing[] =
    u"メモ帳を起動しましたが、そのウィンドウが見つかりません。出力を中止しました。";

// Sends one piece of text: (text, add line break, start new) => what happened.
using Notepad_Sender = std::function<Notepad_Status(Text_View, bool, bool)>;

class Notepad_Channel : public Output_Channel {
 public:
  explicit Notepad_Channel(Notepad_Sender sender);

  bool Write_Header(Text_View header) override;
  bool Write_Line(Text_View line) override;
  bool Finish() override;
  Text Failure() const override;

 private:
  bool Send(Text_View text, bool start_new);

  Notepad_Sender sender_;
  bool stopped_ = false;
  // Empty when the sink has already told the user (an unsupported system).
  Text failure_;
};

}  // namespace glyphora
