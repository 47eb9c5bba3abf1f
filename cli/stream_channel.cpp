#include "cli/stream_channel.h"

#include "platform/cp932.h"

namespace glyphora::cli {

bool Stream_Channel::Write(Text_View line) {
  std::string bytes = encoding_ == Encoding::Cp932 ? To_Cp932(line) : Text_To_Utf8(line);
  bytes += "\r\n";
  return out_.Write(bytes);
}

bool Stream_Channel::Finish() { return out_.Flush(); }

}  // namespace glyphora::cli
