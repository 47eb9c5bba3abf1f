/*
 * Gathers markup in bytes_ and hands it to the output at the end of each call. Header, Row and
 * Finish all go through Start, which acts only once, so Header must come before the rows to give
 * the document its title. Finish comes last, since it closes the tags.
 */
#include "formats/html_writer.h"

#include <utility>

#include "formats/colour_runs.h"
#include "formats/markup.h"

namespace glyphora::formats {

Html_Writer::Html_Writer(Byte_Output out, const Html_Options& options) : out_(std::move(out)), options_(options) {}

void Html_Writer::Start(Text_View title) {
  if (started_) return;
  started_ = true;
  if (!options_.document) return;
  bytes_ +=
      "<!DOCTYPE html>\n"
      "<html lang=\"ja\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>";
  Append_Escaped(title.empty() ? Text(u"Glyphora") : Text(title), bytes_);
  bytes_ += "</title>\n<style>\nbody { margin: 0; background: #fff; color: #000; }\npre { font-family: ";
  bytes_ += Art_Font_Family;
  bytes_ +=
      "; font-size: 12px; line-height: 1.0; margin: 0; padding: 0.5rem; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<pre>";
}

void Html_Writer::Start_Line() {
  // A header and two rows give two newlines, with none after the last line.
  if (!first_line_) bytes_ += '\n';
  first_line_ = false;
}

bool Html_Writer::Header(Text_View header) {
  Start(header);
  if (options_.header) {
    Start_Line();
    Append_Escaped(header, bytes_);
  }
  return Write();
}

bool Html_Writer::Row(Text_View characters, std::span<const engine::Rgb> colours) {
  Start({});
  Start_Line();
  // Without exactly one colour per code unit the row goes out plain, which keeps colours[index]
  // below in range.
  if (colours.size() != characters.size()) {
    Append_Escaped(characters, bytes_);
    return Write();
  }
  const auto colour = [&](size_t index) { return colours[index]; };
  For_Each_Colour_Run(characters, colour, [&](size_t start, size_t end) {
    bytes_ += "<span style=\"color:" + Hex_Colour(colours[start]) + "\">";
    Append_Escaped(characters.substr(start, end - start), bytes_);
    bytes_ += "</span>";
  });
  return Write();
}

bool Html_Writer::Finish() {
  Start({});
  if (options_.document) bytes_ += "</pre>\n</body>\n</html>\n";
  return Write();
}

bool Html_Writer::Write() {
  // Finish without a document usually arrives here with nothing pending, which counts as success.
  if (bytes_.empty()) return true;
  const bool written = out_(bytes_);
  // Cleared even after a refusal, so those bytes are not sent again.
  bytes_.clear();
  return written;
}

}  // namespace glyphora::formats
