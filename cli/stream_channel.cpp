#include "cli/stream_channel.h"

#include <ostream>

#include "platform/cp932.h"

namespace glyphora::cli {

bool Stream_Channel::Write(Text_View line) {
  std::string bytes = encoding_ == Encoding::Cp932 ? To_Cp932(line) : Text_To_Utf8(line);
  bytes += "\r\n";
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

bool Stream_Channel::Finish() { return static_cast<bool>(out_.flush()); }

}  // namespace glyphora::cli
