// The Notepad channel of the conversion run.
#include "notepad/notepad_channel.h"

#include <utility>

namespace glyphora {

Notepad_Channel::Notepad_Channel(Notepad_Sender sender) : sender_(std::move(sender)) {}

bool Notepad_Channel::Write_Header(Text_View header) { return Send(header, true); }

bool Notepad_Channel::Write_Line(Text_View line) { return Send(line, false); }

bool Notepad_Channel::Finish() { return failure_.empty(); }

Text Notepad_Channel::Failure() const { return failure_; }

bool Notepad_Channel::Send(Text_View text, bool start_new) {
  // Once Notepad could not be started, later lines are not tried again: that
  // would only start (and fail) once per row.
  if (!failure_.empty()) return false;
  if (sender_(text, true, start_new) == Notepad_Status::Start_Failed) {
    failure_ = Notepad_Start_Failure;
    return false;
  }
  // Everything else goes on as the channel always has: an unsupported system
  // has already been reported by the sink, and a Notepad that never shows its
  // window drops the line and is looked for again on the next one.
  return true;
}

}  // namespace glyphora
