/*
 * Brings an animation to the frame asked for and hands that frame to the same reading path as a
 * still picture. An empty string from Compose_Frame means success, so Read_Frame goes on to make
 * art only then.
 */
#include "engine/frame_art.h"

#include "engine/text_art.h"
#include "messages/messages.h"

namespace glyphora::engine {

using messages::_;
using messages::Format;

Text Name_With_Frame(Text_View picture_name, int frame, int count) {
  Text name(picture_name);
  name += u"　コマ ";
  name += Text_From_Utf8(std::to_string(frame) + "/" + std::to_string(count));
  return name;
}

std::string Compose_Frame(pictures::Animation& animation, int frame) {
  if (frame < 1 || frame > animation.Frame_Count()) {
    if (animation.Frame_Count() == 1) {
      return Format(_("there is no frame %s: the picture has one frame"), {std::to_string(frame)});
    }
    return Format(_("there is no frame %s: the picture has %s frames"),
                  {std::to_string(frame), std::to_string(animation.Frame_Count())});
  }
  std::string error;
  // Frames are only stepped forwards: from frame 5, frame 7 takes two steps, while frame 3 needs a
  // rewind first.
  if (frame < animation.Frame_Number() && !animation.Rewind(error)) return error;
  while (animation.Frame_Number() < frame) {
    // An end without an error still needs a message, since an empty one would pass for success.
    if (!animation.Next(error)) return error.empty() ? _("the picture ended before its last frame") : error;
  }
  return {};
}

Read_Result Text_Art::Read_Frame(pictures::Byte_Input& input, const Art_Settings& settings, int frame) {
  Read_Result result;
  pictures::Open_Animation_Result opened = pictures::Open_Animation(input);
  if (!opened.animation) {
    result.error = std::move(opened.error);
    return result;
  }
  result.error = Compose_Frame(*opened.animation, frame);
  if (!result.error.empty()) return result;
  return From_Source(opened.animation->Frame(), settings);
}

}  // namespace glyphora::engine
