// The front end's output channel: lines into a byte sink (standard output or
// a file being written), each in the chosen encoding and followed by CR LF, as
// the Windows program writes its text files.
#pragma once

#include "cli/byte_sink.h"
#include "cli/cli_options.h"
#include "conversion/conversion_run.h"

namespace glyphora::cli {

class Stream_Channel : public Output_Channel {
 public:
  Stream_Channel(Byte_Sink& out, Encoding encoding) : out_(out), encoding_(encoding) {}

  bool Write_Header(Text_View header) override { return Write(header); }
  bool Write_Line(Text_View line) override { return Write(line); }
  bool Finish() override;
  Text Failure() const override { return u"cannot be written"; }

 private:
  bool Write(Text_View line);

  Byte_Sink& out_;
  Encoding encoding_;
  std::string bytes_;  // the line being written, kept to spare an allocation a line
};

}  // namespace glyphora::cli
