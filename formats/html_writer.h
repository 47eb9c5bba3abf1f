// The art as HTML, in UTF-8: the header line and the rows in one <pre>, lines
// separated by "\n", each run of characters of one colour in a
// <span style="color:#rrggbb"> when the rows come with colours (no spans
// without). As a document, one self-contained HTML5 file around that <pre>,
// black on white in the web page's Japanese gothic fonts, titled with the
// header line; otherwise only what the <pre> holds, for the web page to show.
#pragma once

#include <string>

#include "engine/art_sink.h"
#include "formats/byte_output.h"

namespace glyphora::formats {

struct Html_Options {
  bool header = true;    // false leaves the header line out of the <pre> (it still titles the document)
  bool document = true;  // false: the <pre>'s content alone
};

class Html_Writer : public engine::Art_Sink {
 public:
  Html_Writer(Byte_Output out, const Html_Options& options);

  bool Header(Text_View header) override;
  bool Row(Text_View characters, std::span<const engine::Rgb> colours) override;
  bool Finish() override;

 private:
  // The document's head and the <pre> tag, once, before the first line.
  void Start(Text_View title);
  // A separator before every line but the first.
  void Start_Line();
  bool Write();

  Byte_Output out_;
  Html_Options options_;
  bool started_ = false;
  bool first_line_ = true;
  std::string bytes_;
};

}  // namespace glyphora::formats
