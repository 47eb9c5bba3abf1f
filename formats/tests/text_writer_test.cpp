// Text with and without colour: the plain bytes when there is no colour, runs
// sharing one escape sequence, a reset before each CR LF of a coloured row,
// the header never coloured; and coloured text of real art, its escape
// sequences taken out, against the plain text of the same art.
#include "formats/text_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "engine/text_art.h"
#include "formats/tests/writer_test_support.h"
#include "platform/cp932.h"

namespace glyphora::formats {
namespace {

using engine::Rgb;

// A row past the end of `colours` is fed with an empty span, so {} stands for art without colours.
std::string Written(const Text_Options& options, Text_View header, const std::vector<Text>& rows,
                    const std::vector<std::vector<Rgb>>& colours) {
  std::string bytes;
  Text_Writer writer(Into(bytes), options);
  Feed(writer, header, rows, colours);
  return bytes;
}

// Everything but the depth keeps its default, so the header line is on and the text is UTF-8.
Text_Options Depth(Colour_Depth depth) {
  Text_Options options;
  options.colour = depth;
  return options;
}

// The last line has its CR LF too; the ending belongs to each line and does not stand between
// lines.
TEST(Text_Writer, Plain_Lines_End_In_Cr_Lf) {
  EXPECT_EQ(Written({}, u"■猫", {u"あい", u"うえ"}, {}), "■猫\r\nあい\r\nうえ\r\n");
}

TEST(Text_Writer, Without_A_Depth_Colours_Are_Left_Out) {
  EXPECT_EQ(Written(Depth(Colour_Depth::None), u"■", {u"あい"}, {{Red, Blue}}), "■\r\nあい\r\n");
}

// An empty span does not match the row's length, so the row takes the plain path, which adds
// neither an escape nor a reset.
TEST(Text_Writer, Rows_Without_Colours_Are_Plain_At_Any_Depth) {
  EXPECT_EQ(Written(Depth(Colour_Depth::Full), u"■", {u"あい"}, {}), "■\r\nあい\r\n");
}

// Within a row a new colour simply replaces the one before, with no reset between them. The second
// row has to name blue again although the first ended in blue, because the reset cleared it.
TEST(Text_Writer, A_Run_Of_One_Colour_Shares_One_Escape_And_The_Row_Ends_In_A_Reset) {
  EXPECT_EQ(Written(Depth(Colour_Depth::Full), u"■", {u"あいう", u"え"}, {{Red, Red, Blue}, {Blue}}),
            "■\r\n"
            "\x1b[38;2;255;0;0mあい\x1b[38;2;0;0;255mう\x1b[0m\r\n"
            "\x1b[38;2;0;0;255mえ\x1b[0m\r\n");
}

TEST(Text_Writer, Colours_The_Depth_Shows_Alike_Share_A_Run) {
  // Two reds that 16 colours show as one bright red; full colour tells them apart.
  const std::vector<std::vector<Rgb>> colours = {{{255, 0, 0}, {250, 20, 10}}};
  // {250, 20, 10} is 25 + 400 + 100 = 525 from bright red, its nearest of the 16, so both
  // characters get index 9 and code 91.
  EXPECT_EQ(Written(Depth(Colour_Depth::Sixteen), u"■", {u"あい"}, colours), "■\r\n\x1b[91mあい\x1b[0m\r\n");
  EXPECT_EQ(Written(Depth(Colour_Depth::Two_Fifty_Six), u"■", {u"あい"}, colours),
            "■\r\n\x1b[38;5;196mあい\x1b[0m\r\n");
  EXPECT_EQ(Written(Depth(Colour_Depth::Full), u"■", {u"あい"}, colours),
            "■\r\n\x1b[38;2;255;0;0mあ\x1b[38;2;250;20;10mい\x1b[0m\r\n");
}

TEST(Text_Writer, The_Header_Is_Never_Coloured_And_Can_Be_Left_Out) {
  const std::string coloured = Written(Depth(Colour_Depth::Full), u"■名前", {u"あ"}, {{Red}});
  // The first line is cut out with its CR LF, hence the + 2, and compared whole, so an escape
  // anywhere in it would fail.
  EXPECT_EQ(coloured.substr(0, coloured.find("\r\n") + 2), "■名前\r\n");

  Text_Options options = Depth(Colour_Depth::Full);
  options.header = false;
  EXPECT_EQ(Written(options, u"■名前", {u"あ"}, {{Red}}), "\x1b[38;2;255;0;0mあ\x1b[0m\r\n");
  // The same options without colour: leaving the header out must not depend on the depth.
  options.colour = Colour_Depth::None;
  EXPECT_EQ(Written(options, u"■名前", {u"あ", u"い"}, {}), "あ\r\nい\r\n");
}

TEST(Text_Writer, Code_Page_932_With_And_Without_Colour) {
  Text_Options options = Depth(Colour_Depth::Sixteen);
  options.encoding = Text_Encoding::Cp932;
  // Red is exactly bright red, code 91, while {0, 0, 255} is nearer to the normal blue {0, 0, 238}
  // than to bright blue {92, 92, 255}, hence code 34. The expected text comes from To_Cp932
  // itself, so this checks where the escapes go and not the conversion.
  EXPECT_EQ(Written(options, u"■猫", {u"猫犬"}, {{Red, Blue}}),
            To_Cp932(u"■猫") + "\r\n\x1b[91m" + To_Cp932(u"猫") + "\x1b[34m" + To_Cp932(u"犬") + "\x1b[0m\r\n");
  options.colour = Colour_Depth::None;
  EXPECT_EQ(Written(options, u"■猫", {u"猫犬"}, {}), To_Cp932(u"■猫") + "\r\n" + To_Cp932(u"猫犬") + "\r\n");
}

TEST(Text_Writer, A_Refused_Write_Is_Reported) {
  Text_Writer writer(Refusing(), {});
  EXPECT_FALSE(writer.Header(u"■"));
  // A refused header does not make the writer succeed afterwards: the row goes to the output again
  // and reports its own refusal.
  EXPECT_FALSE(writer.Row(u"あ", {}));
}

// The plain text of the built-in picture, as the front ends write it: the row
// loop's lines, each followed by CR LF.
std::string Plain_Text(const engine::Art_Settings& settings, Text_Encoding encoding) {
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(engine::Builtin_Picture());
  const engine::Read_Result read = engine::Text_Art::Read(input, settings);
  EXPECT_TRUE(read.art) << read.error;
  // EXPECT_TRUE records the failure but carries on, so this return keeps the missing art from
  // being used. The empty text then stops the calling test at its check of `plain`.
  if (!read.art) return {};
  // Collects the art's lines through the line interface, which has no colours and does not involve
  // Text_Writer, so that the text it gives is an independent reference.
  struct Joining_Channel : Output_Channel {
    Text_Encoding encoding;
    std::string bytes;
    bool Take(Text_View line) {
      bytes += encoding == Text_Encoding::Cp932 ? To_Cp932(line) : Text_To_Utf8(line);
      bytes += "\r\n";
      return true;
    }
    bool Write_Header(Text_View header) override { return Take(header); }
    bool Write_Line(Text_View line) override { return Take(line); }
    bool Finish() override { return true; }
    Text Failure() const override { return {}; }
  } channel;
  channel.encoding = encoding;
  EXPECT_TRUE(read.art->Write(channel));
  return channel.bytes;
}

// `settings` is a copy, so turning colour on here does not reach the caller, which uses the same
// settings at every depth. Colour is asked for even when `options` has none; the writer then has
// to leave it out.
std::string Through_Writer(engine::Art_Settings settings, const Text_Options& options) {
  settings.colour = true;
  pictures::Byte_Input input = pictures::Byte_Input::From_Memory(engine::Builtin_Picture());
  const engine::Read_Result read = engine::Text_Art::Read(input, settings);
  EXPECT_TRUE(read.art) << read.error;
  if (!read.art) return {};
  std::string bytes;
  Text_Writer writer(Into(bytes), options);
  EXPECT_TRUE(read.art->Write(writer));
  EXPECT_TRUE(writer.Finish());
  return bytes;
}

// Takes out colour sequences and resets alike, as both are ESC, "[", digits or semicolons, and
// "m". Working on bytes is sound in both encodings, because the escape byte is never part of a
// multi-byte character in UTF-8 or code page 932.
std::string Without_Escapes(const std::string& bytes) {
  static const std::regex escape("\x1b\\[[0-9;]*m");
  return std::regex_replace(bytes, escape, "");
}

// Each of the three settings is tried in both encodings, first without a depth, where the bytes
// must equal the reference as they are, and then at each depth with the escapes removed.
TEST(Text_Writer, Coloured_Art_Without_Its_Escapes_Is_The_Plain_Text) {
  engine::Art_Settings fine;
  fine.fine_palette = &engine::Builtin_Fine_Palette();
  engine::Art_Settings negative;
  negative.negative = true;
  negative.correction = 5;
  negative.picture_name = u"猫.bmp";
  for (const engine::Art_Settings& settings : {engine::Art_Settings{}, fine, negative}) {
    for (const Text_Encoding encoding : {Text_Encoding::Utf8, Text_Encoding::Cp932}) {
      const std::string plain = Plain_Text(settings, encoding);
      ASSERT_FALSE(plain.empty());
      Text_Options options;
      options.encoding = encoding;
      EXPECT_EQ(Through_Writer(settings, options), plain);
      for (const Colour_Depth depth : {Colour_Depth::Sixteen, Colour_Depth::Two_Fifty_Six, Colour_Depth::Full}) {
        options.colour = depth;
        const std::string coloured = Through_Writer(settings, options);
        // Without this check a writer that put out no escapes at all would pass the comparison
        // below.
        EXPECT_NE(coloured, plain);
        EXPECT_EQ(Without_Escapes(coloured), plain) << "depth " << static_cast<int>(depth);
      }
    }
  }
}

}  // namespace
}  // namespace glyphora::formats
