// The Notepad side of the conversion run: the header goes into a newly started
// Notepad, every row after it into the untitled Notepad found again for that row.
// The channel hands each line to a sender (Notepad_Send on Windows) and turns a
// Notepad that cannot be started into a failure the run reports once and stops
// on, instead of losing every line without a word.
#pragma once

#include <functional>

#include "conversion/conversion_run.h"
#include "notepad/notepad_find.h"

namespace glyphora {

inline constexpr char16_t Notepad_Start_Failure[] = u"メモ帳を起動できません。";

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
  Text failure_;
};

}  // namespace glyphora
