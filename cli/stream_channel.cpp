/*
 * Encodes each line into one reused buffer, ends it with CR LF and hands it to the sink whole.
 */
#include "cli/stream_channel.h"

#include "platform/cp932.h"

namespace glyphora::cli {

bool Stream_Channel::Write(Text_View line) {
  bytes_.clear();
  if (encoding_ == Encoding::Cp932) {
    bytes_ = To_Cp932(line);
  } else {
    Append_Utf8(line, bytes_);
  }
  bytes_ += "\r\n";
  return out_.Write(bytes_);
}

bool Stream_Channel::Finish() { return out_.Flush(); }

}  // namespace glyphora::cli
