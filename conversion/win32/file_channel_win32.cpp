/*
 * Opens the text file a conversion run writes to and turns the file's error into a message, on
 * opening and afterwards.
 */
#include "conversion/win32/file_channel_win32.h"

#include "platform/runtime.h"

namespace glyphora {

std::unique_ptr<File_Channel> File_Channel::Open(Text_View path, Text& why) {
  auto channel = std::make_unique<File_Channel>();
  if (!channel->file_.Open(path)) {
    why = Error_Text(channel->file_.Error());
    return nullptr;
  }
  return channel;
}

Text File_Channel::Failure() const { return Error_Text(file_.Error()); }

}  // namespace glyphora
