// --play: an animation's frames drawn in place on the terminal, each for its
// own delay, over and over as its loop count says, until the loops end or
// Ctrl+C (SIGINT) or SIGTERM. The cursor is hidden while the frames play and
// typed keys are not echoed over them; whatever ends the playing, the last
// frame stays in place, the cursor is shown again below it and the terminal
// is as it was.
#pragma once

#include <functional>
#include <string>

#include "cli/byte_sink.h"
#include "pictures/animation.h"

namespace glyphora::cli {

// Writes the art of the frame the animation composed last; false (and why,
// or empty when the sink refused a write) when it cannot.
using Frame_Writer = std::function<bool(Byte_Sink& sink, std::string& error)>;

struct Play_Result {
  int signal = 0;     // the signal that ended the playing; 0 when its loops ended or at a fault
  std::string error;  // why the playing stopped early; empty otherwise
};

// Plays `animation` from its first frame on `terminal`.
Play_Result Play_Frames(pictures::Animation& animation, const Frame_Writer& write_frame, Byte_Sink& terminal);

}  // namespace glyphora::cli
