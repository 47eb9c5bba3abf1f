// The file channel of the conversion run: a text file in the ANSI code page,
// each line followed by CR LF.
#pragma once

#include <memory>

#include "conversion/conversion_run.h"
#include "platform/text_file.h"

namespace glyphora {

class File_Channel : public Output_Channel {
 public:
  // Creates the file, or empties it when it exists. Nothing when it cannot be
  // created; `why` then holds the system's reason.
  static std::unique_ptr<File_Channel> Open(Text_View path, Text& why);

  bool Write_Header(Text_View header) override { return file_.Write_Line(header); }
  bool Write_Line(Text_View line) override { return file_.Write_Line(line); }
  bool Finish() override { return file_.Close(); }
  Text Failure() const override;

 private:
  Text_Output_File file_;
};

}  // namespace glyphora
