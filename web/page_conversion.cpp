#include "web/page_conversion.h"

#include <algorithm>

#include "art/picture_art.h"
#include "art/sample_picture.h"
#include "conversion/conversion_run.h"
#include "fine/builtin_palette.h"
#include "pictures/byte_input.h"
#include "pictures/row_source.h"
#include "platform/cp932.h"
#include "platform/random.h"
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

// The built-in palette is sorted once, on the first fine conversion.
const fine::Ink_Palette& Builtin_Palette() {
  static const fine::Ink_Palette palette = fine::Ink_Palette::Of_Sorted(fine::Builtin_Glyphs());
  return palette;
}

}  // namespace

Page_Art Convert_For_Page(std::span<const uint8_t> picture, std::string_view file_name, const Page_Settings& settings) {
  Page_Art art;
  const bool builtin = picture.empty() && file_name.empty();
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(builtin ? art::Sample_Picture_Bytes() : picture);
  const pictures::Open_Result opened = pictures::Open_Picture(input);
  if (!opened.source) {
    art.error = opened.error;
    return art;
  }
  art.picture_width = opened.source->Width();
  art.picture_height = opened.source->Height();
  const int width = std::clamp(settings.width, Line_Width_Min, Line_Width_Max);
  const auto correction = static_cast<int16_t>(std::clamp(settings.correction, Correction_Min, Correction_Max));
  art.size = Grid_For(art.picture_width, art.picture_height, width);
  const Text header_path = Text_From_Utf8(file_name);

  const art::Picture_Art picture_art(*opened.source, art.size, settings.fine ? &Builtin_Palette() : nullptr,
                                     art.error);
  if (!art.error.empty()) return art;
  Two_Encodings_Channel channel(art);
  picture_art.Write({header_path, correction, settings.negative}, Random_Source::Start_Value, channel);
  return art;
}

}  // namespace glyphora::web
