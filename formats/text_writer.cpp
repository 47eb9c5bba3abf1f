/*
 * Writes art as lines of text, each built whole in bytes_ and handed to the output in one call.
 * Header and Row start by clearing that buffer, fill it with encoded text and any escapes, and end
 * in Write_Line. Its result, the output's own answer, is what they return.
 */
#include "formats/text_writer.h"

#include <utility>

#include "formats/colour_runs.h"
#include "platform/cp932.h"

namespace glyphora::formats {

Text_Writer::Text_Writer(Byte_Output out, const Text_Options& options) : out_(std::move(out)), options_(options) {}

bool Text_Writer::Header(Text_View header) {
  if (!options_.header) return true;
  bytes_.clear();
  Append_Text(header);
  return Write_Line();
}

bool Text_Writer::Row(Text_View characters, std::span<const engine::Rgb> colours) {
  bytes_.clear();
  // Colouring needs exactly one colour a character; an empty row is kept from ending in a needless
  // reset.
  if (options_.colour == Colour_Depth::None || colours.size() != characters.size() || characters.empty()) {
    Append_Text(characters);
  } else {
    Append_Coloured(characters, colours);
    bytes_ += Colour_Reset;
  }
  return Write_Line();
}

void Text_Writer::Append_Text(Text_View text) {
  if (options_.encoding == Text_Encoding::Cp932) {
    bytes_ += To_Cp932(text);
  } else {
    Append_Utf8(text, bytes_);
  }
}

void Text_Writer::Append_Coloured(Text_View characters, std::span<const engine::Rgb> colours) {
  const auto shown = [&](size_t index) { return Quantised(colours[index], options_.colour); };
  For_Each_Colour_Run(characters, shown, [&](size_t start, size_t end) {
    // The run's first colour can stand for the rest, as all have the same quantised number.
    bytes_ += Colour_Escape(colours[start], options_.colour);
    Append_Text(characters.substr(start, end - start));
  });
}

bool Text_Writer::Write_Line() {
  bytes_ += "\r\n";
  return out_(bytes_);
}

}  // namespace glyphora::formats
