// The Notepad channel of the conversion run.
#include "notepad/notepad_channel.h"

#include <utility>

namespace glyphora {

Notepad_Channel::Notepad_Channel(Notepad_Sender sender) : sender_(std::move(sender)) {}

bool Notepad_Channel::Write_Header(Text_View header) { return Send(header, true); }

bool Notepad_Channel::Write_Line(Text_View line) { return Send(line, false); }

bool Notepad_Channel::Finish() { return !stopped_; }

Text Notepad_Channel::Failure() const { return failure_; }

bool Notepad_Channel::Send(Text_View text, bool start_new) {
  // Once the channel has stopped, later lines are not tried again.
  if (stopped_) return false;
  switch (sender_(text, true, start_new)) {
    case Notepad_Status::Start_Failed:
      failure_ = Notepad_Start_Failure;
      break;
    case Notepad_Status::No_Window:
      failure_ = Notepad_Window_Missing;
      break;
    case Notepad_Status::Unsupported:
      break;  // the sink has shown its message; the run adds none
    default:
      // The line is in Notepad, or Notepad has no edit area to take it: the
      // line is dropped and the next one looks for Notepad again.
      return true;
  }
  stopped_ = true;
  return false;
}

}  // namespace glyphora
