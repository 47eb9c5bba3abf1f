/*
 * Turns one picture, or one composed animation frame, into the results the page reads. Each
 * conversion maps the page's settings to the engine's, obtains an engine::Read_Result and passes
 * it to Page_Art_Of, which either hands on the error or plays the art into small sinks that append
 * to the result's own strings and colours. The art is then moved into that result, so that
 * Art_File can replay it later through an HTML or SVG writer.
 */
#include "web/page_conversion.h"

#include "engine/frame_art.h"
#include "engine/text_art.h"
#include "formats/html_writer.h"
#include "formats/svg_writer.h"
#include "pictures/byte_input.h"
#include "platform/cp932.h"
#include "platform/text.h"

namespace glyphora::web {

namespace {

// Every line into both encodings at once, each followed by CR LF.
class Two_Encodings_Channel : public Output_Channel {
 public:
  explicit Two_Encodings_Channel(Page_Art& art) : art_(art) {}

  bool Write_Header(Text_View header) override { return Write_Line(header); }
  bool Write_Line(Text_View line) override {
    Append_Utf8(line, art_.utf8);
    art_.utf8 += "\r\n";
    art_.cp932 += To_Cp932(line);
    art_.cp932 += "\r\n";
    return true;
  }
  bool Finish() override { return true; }
  Text Failure() const override { return {}; }

 private:
  Page_Art& art_;
};

// Appends to `bytes`.
formats::Byte_Output Into(std::string& bytes) {
  // Holds a reference, so the string must outlive the returned function and the writer given it.
  return [&bytes](std::string_view more) {
    bytes += more;
    return true;
  };
}

// Each row's colours, one after another.
class Colour_Collector : public engine::Art_Sink {
 public:
  explicit Colour_Collector(std::vector<uint8_t>& colours) : colours_(colours) {}
  bool Header(Text_View) override { return true; }
  bool Row(Text_View, std::span<const engine::Rgb> colours) override {
    // Three bytes a character with no gap between rows: at 20 columns, character 2 of row 1 starts
    // at 3 * (1 * 20 + 2) = 66.
    for (const engine::Rgb& colour : colours) colours_.insert(colours_.end(), {colour.red, colour.green, colour.blue});
    return true;
  }
  bool Finish() override { return true; }

 private:
  std::vector<uint8_t>& colours_;
};

}  // namespace

std::string Art_File(const engine::Text_Art& art, Page_File format) {
  std::string bytes;
  if (format == Page_File::Html) {
    formats::Html_Writer writer(Into(bytes), {.header = true, .document = true});
    art.Write(writer);
    writer.Finish();
  } else {
    formats::Svg_Writer writer(Into(bytes), art.Grid().columns, art.Grid().rows, {.header = true});
    art.Write(writer);
    writer.Finish();
  }
  return bytes;
}

namespace {

engine::Art_Settings Art_Settings_Of(std::string_view file_name, const Page_Settings& settings) {
  const fine::Ink_Palette* palette = nullptr;
  // A null palette is how fine mode is turned off here, so a palette in the settings is ignored
  // unless `fine` is set.
  if (settings.fine) palette = settings.fine_palette ? settings.fine_palette : &engine::Builtin_Fine_Palette();
  return {.width = settings.width,
          .correction = settings.correction,
          .negative = settings.negative,
          .seed = Seed_Default,
          .fine_palette = palette,
          .picture_name = Text_From_Utf8(file_name),
          .colour = settings.colour};
}

// The art read, or why not, in the page's forms.
Page_Art Page_Art_Of(engine::Read_Result read, const Page_Settings& settings) {
  Page_Art art;
  // On failure only the error is filled in: the texts stay empty and the sizes zero.
  if (!read.art) {
    art.error = read.error;
    return art;
  }
  art.size = read.art->Grid();
  art.picture_width = read.art->Picture_Width();
  art.picture_height = read.art->Picture_Height();
  Two_Encodings_Channel channel(art);
  read.art->Write(channel);
  if (settings.colour) {
    Colour_Collector colours(art.colours);
    read.art->Write(colours);
  }
  // Must come last: the sizes and both writing passes above still read the art that is moved away
  // here.
  art.art.emplace(std::move(*read.art));
  return art;
}

}  // namespace

Page_Art Convert_For_Page(std::span<const uint8_t> picture, std::string_view file_name, const Page_Settings& settings) {
  // Both must be empty, so a named file of no bytes goes to the reader instead of becoming the
  // built-in picture.
  const bool builtin = picture.empty() && file_name.empty();
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(builtin ? engine::Builtin_Picture() : picture);
  return Convert_For_Page(input, file_name, settings);
}

Page_Art Convert_For_Page(pictures::Byte_Input& input, std::string_view file_name, const Page_Settings& settings) {
  return Page_Art_Of(engine::Text_Art::Read(input, Art_Settings_Of(file_name, settings)), settings);
}

Page_Art Convert_Frame_For_Page(pictures::Animation& animation, int frame, std::string_view file_name,
                                const Page_Settings& settings) {
  engine::Read_Result read;
  read.error = engine::Compose_Frame(animation, frame);
  // The canvas is read only after composing succeeds; otherwise `read` keeps its error and no art,
  // which Page_Art_Of turns into a refusal.
  if (read.error.empty()) read = engine::Text_Art::From_Source(animation.Frame(), Art_Settings_Of(file_name, settings));
  Page_Art art = Page_Art_Of(std::move(read), settings);
  if (art.error.empty()) {
    art.frame = frame;
    art.delay_ms = animation.Delay_Ms();
  }
  return art;
}

}  // namespace glyphora::web
