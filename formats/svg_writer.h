// The art as one SVG picture, in UTF-8: a white background, then one <text>
// element a line with xml:space="preserve", in the web page's Japanese gothic
// fonts. Each full-width character of a row is placed at its own column, one
// em apart, so that the rows line up whatever font draws them; the header
// line (which may hold half-width characters) is the first line, placed as
// the font sets it, and the picture is widened when it seems longer than the
// rows. Runs of one colour are <tspan fill="#rrggbb"> when the rows come with
// colours; without, the characters are black.
#pragma once

#include <string>

#include "engine/art_sink.h"
#include "formats/byte_output.h"

namespace glyphora::formats {

struct Svg_Options {
  bool header = true;  // false leaves the header line out (it still titles the picture)
};

class Svg_Writer : public engine::Art_Sink {
 public:
  // `columns` and `rows` are the art's grid, which sizes the picture.
  Svg_Writer(Byte_Output out, int columns, int rows, const Svg_Options& options);

  bool Header(Text_View header) override;
  bool Row(Text_View characters, std::span<const engine::Rgb> colours) override;
  bool Finish() override;

 private:
  // The <svg> tag, its title and the background, once, before the first line.
  void Start(Text_View header);
  void Start_Line(bool placed);
  bool Write();

  Byte_Output out_;
  int columns_;
  int rows_;
  Svg_Options options_;
  bool started_ = false;
  int lines_ = 0;                 // lines written so far
  std::string column_positions_;  // the rows' x attribute, the same for each
  std::string bytes_;
};

}  // namespace glyphora::formats
