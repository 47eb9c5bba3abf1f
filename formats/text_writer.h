// The art as text: the header line and each row, each line followed by CR LF
// as the Windows program writes its text files, in UTF-8 or code page 932;
// with a colour depth, each run of characters of one colour (as that depth
// shows it) after the escape sequence that sets it, and every coloured line
// ending in a reset. The header line is never coloured. Without colour (a
// depth of None, or rows that come without colours) the bytes are exactly
// those of the plain text, and taking the escape sequences out of coloured
// text gives them too.
#pragma once

#include <string>

#include "engine/art_sink.h"
#include "formats/byte_output.h"
#include "formats/terminal_colour.h"

namespace glyphora::formats {

enum class Text_Encoding { Utf8, Cp932 };

struct Text_Options {
  Text_Encoding encoding = Text_Encoding::Utf8;
  Colour_Depth colour = Colour_Depth::None;
  bool header = true;  // false leaves the header line out
};

class Text_Writer : public engine::Art_Sink {
 public:
  Text_Writer(Byte_Output out, const Text_Options& options);

  bool Header(Text_View header) override;
  bool Row(Text_View characters, std::span<const engine::Rgb> colours) override;
  bool Finish() override { return true; }

 private:
  void Append_Text(Text_View text);
  void Append_Coloured(Text_View characters, std::span<const engine::Rgb> colours);
  bool Write_Line();

  Byte_Output out_;
  Text_Options options_;
  std::string bytes_;  // the line being written, kept to spare an allocation a line
};

}  // namespace glyphora::formats
