// The front end's steps around the engine: the options read, the picture's
// bytes handed to the engine with the settings, and its art written to
// standard output or a file that replaces the old one whole: plain text into a
// stream channel, as it always was; text with colour or without its header,
// HTML, SVG and PNG through the writer of the format.
#include "cli/glyphora_cli.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <istream>
#include <memory>

#include "cli/cli_options.h"
#include "cli/convert_picture.h"
#include "cli/fine_mode.h"
#include "cli/frame_player.h"
#include "cli/many_pictures.h"
#include "cli/png_output.h"
#include "cli/replacing_file.h"
#include "cli/stream_channel.h"
#include "cli/terminal_fit.h"
#include "engine/frame_art.h"
#include "engine/text_art.h"
#include "fine/palette_cache.h"
#include "formats/html_writer.h"
#include "formats/svg_writer.h"
#include "formats/text_writer.h"
#include "glyphora_version.h"
#include "messages/messages.h"
#include "pictures/byte_input.h"
#include "pictures/picture_decode.h"

namespace glyphora::cli {

using messages::_;
using messages::Format;
using pictures::Byte_Input;

namespace {

constexpr const char* Program_Name = "glyphora";

// Where the picture comes from, for messages.
std::string Source_Name(const Cli_Options& options) {
  if (!options.picture) return _("the built-in picture");
  if (*options.picture == "-") return _("standard input");
  return *options.picture;
}

// The picture's path as the header records it: none for the built-in picture
// or standard input.
Text Header_Path(const Cli_Options& options) {
  if (!options.picture || *options.picture == "-") return {};
  return Text_From_Utf8(*options.picture);
}

// The picture's bytes, when they are not standard input's: a file is read
// where the reader asks, and not read whole first.
Byte_Input Picture_Input(const Cli_Options& options, std::string& error) {
  if (!options.picture) return Byte_Input::From_Memory(engine::Builtin_Picture());
  return Byte_Input::From_File(*options.picture, error);
}

// How the art is written, from the options and where the output goes.
struct Output_Plan {
  Output_Format format = Output_Format::Text;
  formats::Colour_Depth text_colour = formats::Colour_Depth::None;  // text's escape sequences
  bool colour = false;  // the art is read with its colours
  bool header = true;   // --no-header: no header line
  // Plain text with its header, which goes the way it always went.
  bool Plain_Text() const { return format == Output_Format::Text && !colour && header; }
};

// An environment variable's value; empty when it is not set.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

formats::Colour_Depth Text_Depth(Colour_Choice choice, bool to_terminal) {
  switch (choice) {
    case Colour_Choice::Auto:
      return formats::Auto_Colour_Depth(to_terminal, Environment("NO_COLOR"), Environment("COLORTERM"),
                                        Environment("TERM"));
    case Colour_Choice::Sixteen:
      return formats::Colour_Depth::Sixteen;
    case Colour_Choice::Two_Fifty_Six:
      return formats::Colour_Depth::Two_Fifty_Six;
    case Colour_Choice::Full:
      return formats::Colour_Depth::Full;
    case Colour_Choice::None:
      break;
  }
  return formats::Colour_Depth::None;
}

// Text is coloured at the depth --color names, or with auto at the depth of
// the terminal standard output is (a file of -o never is one). HTML, SVG and
// PNG show every colour exactly, so any --color but none colours them.
Output_Plan Plan_Of(const Cli_Options& options, const Byte_Sink& out) {
  Output_Plan plan;
  plan.format = Format_Of(options);
  plan.header = options.header;
  if (!options.colour) return plan;
  if (plan.format == Output_Format::Text) {
    plan.text_colour = Text_Depth(*options.colour, !options.output && out.Is_Terminal());
    plan.colour = plan.text_colour != formats::Colour_Depth::None;
  } else {
    plan.colour = *options.colour != Colour_Choice::None;
  }
  return plan;
}

engine::Art_Settings Settings_Of(const Cli_Options& options, const Fine_Palette& fine_palette,
                                 const Output_Plan& plan) {
  return {.width = options.width,
          .correction = options.correction,
          .negative = options.negative,
          .seed = options.seed,
          .fine_palette = fine_palette.palette ? &*fine_palette.palette : nullptr,
          .picture_name = Header_Path(options),
          .colour = plan.colour,
          .as_stored = !options.rotate};
}

// A message on standard error, at once.
void Say(Byte_Sink& err, const std::string& message) {
  err.Write(message);
  err.Flush();
}

int Fail(Byte_Sink& err, const std::string& subject, const std::string& why) {
  Say(err, std::string(Program_Name) + ": " + subject + ": " + why + "\n");
  return Exit_Failed;
}

// A picture too tall for the row counters is squeezed into the most rows.
void Warn_If_Capped(const Cli_Options& options, const engine::Text_Art& art, Byte_Sink& err) {
  if (!art.Grid().capped) return;
  Say(err, std::string(Program_Name) + ": " +
               Format(_("warning: %s (%sx%s) is too tall for %s characters per line; it is squeezed into %s lines"),
                      {Source_Name(options), std::to_string(art.Picture_Width()),
                       std::to_string(art.Picture_Height()), std::to_string(options.width),
                       std::to_string(Max_Grid_Rows)}) +
               "\n");
}

// True when -o names the picture file itself, by whatever path: the text would
// take the picture's place, and the picture would be lost.
bool Output_Is_The_Picture(const Cli_Options& options) {
  if (!options.output || !options.picture || *options.picture == "-") return false;
  struct stat output {}, picture {};
  return ::stat(options.output->c_str(), &output) == 0 && ::stat(options.picture->c_str(), &picture) == 0 &&
         output.st_dev == picture.st_dev && output.st_ino == picture.st_ino;
}

// Writes the art into a byte sink; false when it refused a write.
using Art_Writer = std::function<bool(Byte_Sink&)>;

// A writer that stops for a reason of its own (a frame that cannot be read)
// sets `stopped`: that is reported, and a file of -o is left as it was.
int Write_Output(const Cli_Options& options, const Art_Writer& write, Byte_Sink& out, Byte_Sink& err,
                 const std::string* stopped = nullptr) {
  const auto stopped_early = [&] { return stopped && !stopped->empty(); };
  if (!options.output) {
    if (write(out)) return Exit_Ok;
    if (stopped_early()) return Fail(err, Source_Name(options), *stopped);
    return Fail(err, _("standard output"), _("cannot be written"));
  }
  Replacing_File file;
  std::string why;
  if (!file.Open(*options.output, why)) return Fail(err, *options.output, why);
  // A refused write leaves the stream failed, and the commit then reports it.
  Stream_Sink sink(file.Stream());
  write(sink);
  if (stopped_early()) return Fail(err, Source_Name(options), *stopped);
  if (!file.Commit(why)) return Fail(err, *options.output, why);
  return Exit_Ok;
}

// The plain text into `out` through the stream channel.
bool Write_Plain_Text(const Cli_Options& options, const engine::Text_Art& art, Byte_Sink& out) {
  Stream_Channel channel(out, options.encoding);
  return art.Write(channel) && channel.Finish();
}

struct Format_Writer {
  std::unique_ptr<engine::Art_Sink> writer;  // null when it cannot be made
  std::string error;                         // then the whole message
};

// The writer of the plan's format, writing into `out`. A PNG's font is found
// and opened here, before any output is opened.
Format_Writer Writer_For(const Cli_Options& options, const Output_Plan& plan, const Grid_Size& grid,
                         formats::Byte_Output out) {
  switch (plan.format) {
    case Output_Format::Html:
      return {std::make_unique<formats::Html_Writer>(std::move(out), formats::Html_Options{.header = options.header}),
              {}};
    case Output_Format::Svg:
      return {std::make_unique<formats::Svg_Writer>(std::move(out), grid.columns, grid.rows,
                                                    formats::Svg_Options{.header = options.header}),
              {}};
    case Output_Format::Png: {
      const Png_Art_Options png{options.font, options.cell_pixels.value_or(Cell_Pixels_Default), options.header};
      Png_Sink_Result made = Make_Png_Sink(png, grid, std::move(out));
      return {std::move(made.sink), std::move(made.error)};
    }
    case Output_Format::Text:
      break;
  }
  const formats::Text_Options text{
      .encoding = options.encoding == Encoding::Cp932 ? formats::Text_Encoding::Cp932 : formats::Text_Encoding::Utf8,
      .colour = plan.text_colour,
      .header = options.header};
  return {std::make_unique<formats::Text_Writer>(std::move(out), text), {}};
}

// The art into the output through the writer of its format.
int Write_Formatted(const Cli_Options& options, const Output_Plan& plan, const engine::Text_Art& art, Byte_Sink& out,
                    Byte_Sink& err) {
  Byte_Sink* target = nullptr;  // standard output or the file, once it is open
  const Format_Writer made =
      Writer_For(options, plan, art.Grid(), [&target](std::string_view bytes) { return target->Write(bytes); });
  if (!made.writer) {
    Say(err, std::string(Program_Name) + ": " + made.error + "\n");
    return Exit_Failed;
  }
  return Write_Output(
      options,
      [&](Byte_Sink& sink) {
        target = &sink;
        return art.Write(*made.writer) && made.writer->Finish() && sink.Flush();
      },
      out, err);
}

// The art as text into `sink`: plain as it always was, or through the text
// writer (colour, no header).
bool Write_Text(const Cli_Options& options, const Output_Plan& plan, const engine::Text_Art& art, Byte_Sink& sink) {
  if (plan.Plain_Text()) return Write_Plain_Text(options, art, sink);
  const Format_Writer made = Writer_For(options, plan, art.Grid(), [&sink](std::string_view bytes) {
    return sink.Write(bytes);
  });
  return art.Write(*made.writer) && made.writer->Finish();
}

// --frame all and --play: each frame's art in turn, its header naming it.
int Write_Frames(const Cli_Options& options, const Output_Plan& plan, engine::Art_Settings settings, Byte_Input& input,
                 Byte_Sink& out, Byte_Sink& err) {
  pictures::Open_Animation_Result opened = pictures::Open_Animation(input);
  if (!opened.animation) return Fail(err, Source_Name(options), opened.error);
  pictures::Animation& animation = *opened.animation;
  const Text name = settings.picture_name;
  std::string stopped;  // why a frame could not be made
  const Frame_Writer write_frame = [&](Byte_Sink& sink, std::string& error) {
    settings.picture_name = engine::Name_With_Frame(name, animation.Frame_Number(), animation.Frame_Count());
    const engine::Read_Result read = engine::Text_Art::From_Source(animation.Frame(), settings);
    if (!read.art) {
      error = read.error;
      return false;
    }
    if (animation.Frame_Number() == 1) Warn_If_Capped(options, *read.art, err);
    return Write_Text(options, plan, *read.art, sink);
  };
  if (options.play) {
    const Play_Result played = Play_Frames(animation, write_frame, out);
    if (!played.error.empty()) return Fail(err, Source_Name(options), played.error);
    return played.signal ? 128 + played.signal : Exit_Ok;
  }
  return Write_Output(
      options,
      [&](Byte_Sink& sink) {
        while (animation.Next(stopped)) {
          if (!write_frame(sink, stopped)) return false;
        }
        return stopped.empty() && sink.Flush();
      },
      out, err, &stopped);
}

// The size of the canvas the frames of the picture in `input` are shown on,
// which --frame and --play give the art of; the input is spent.
Picture_Size Canvas_Size(Byte_Input& input) {
  const pictures::Open_Animation_Result opened = pictures::Open_Animation(input);
  if (!opened.animation) return {0, 0, opened.error};
  return {opened.animation->Width(), opened.animation->Height(), {}};
}

// --height: the width from the picture's size, which its header gives before
// the picture is opened again for the art into `input`. Standard input cannot
// be read twice, so it is held in `held` and read from there.
std::string Fit_Width_To_Height(Cli_Options& options, Byte_Input& in, std::vector<uint8_t>& held,
                                Byte_Input& input) {
  const bool from_standard_input = options.picture && *options.picture == "-";
  if (from_standard_input) {
    pictures::Read_Result all = pictures::Read_All(in);
    if (!all.error.empty()) return all.error;
    held = std::move(all.bytes);
    input = Byte_Input::From_Memory(held);
  }
  const Picture_Size size = options.frame || options.play ? Canvas_Size(input) : Peek_Picture_Size(input);
  if (!size.error.empty()) return size.error;
  options.width = Width_For_Rows(size.width, size.height, *options.height, options.header, Width_Cap(options));
  std::string error;
  input = from_standard_input ? Byte_Input::From_Memory(held) : Picture_Input(options, error);
  return error;
}

}  // namespace

int Convert_Picture(const Cli_Options& given, const Fine_Palette& fine_palette, Byte_Input& in, Byte_Sink& out,
                    Byte_Sink& err) {
  Cli_Options options = given;
  const Output_Plan plan = Plan_Of(options, out);
  std::string error;
  const bool from_standard_input = options.picture && *options.picture == "-";
  Byte_Input own_input = from_standard_input ? Byte_Input::From_Memory({}) : Picture_Input(options, error);
  if (!error.empty()) return Fail(err, Source_Name(options), error);
  std::vector<uint8_t> held;  // standard input, with --height
  if (options.height) {
    error = Fit_Width_To_Height(options, in, held, own_input);
    if (!error.empty()) return Fail(err, Source_Name(options), error);
  }
  const bool read_standard_input = from_standard_input && !options.height;
  Byte_Input& input = read_standard_input ? in : own_input;
  if (options.play || options.frame == All_Frames) {
    return Write_Frames(options, plan, Settings_Of(options, fine_palette, plan), input, out, err);
  }
  const engine::Read_Result read =
      options.frame ? engine::Text_Art::Read_Frame(input, Settings_Of(options, fine_palette, plan), *options.frame)
                    : engine::Text_Art::Read(input, Settings_Of(options, fine_palette, plan));
  if (!read.art) return Fail(err, Source_Name(options), read.error);
  Warn_If_Capped(options, *read.art, err);
  if (!plan.Plain_Text()) return Write_Formatted(options, plan, *read.art, out, err);
  return Write_Output(
      options, [&](Byte_Sink& sink) { return Write_Plain_Text(options, *read.art, sink); }, out, err);
}

int Run_Glyphora(const std::vector<std::string>& args, Byte_Input& in, Byte_Sink& out, Byte_Sink& err) {
  const Parse_Result parsed = Parse_Cli_Options(args);
  if (!parsed.error.empty()) {
    Say(err, std::string(Program_Name) + ": " + parsed.error + "\n" +
                 Format(_("Try '%s --help' for more information.\n"), {Program_Name}));
    return Exit_Usage;
  }
  Cli_Options options = parsed.options;
  if (options.width_fits_terminal) options.width = Width_For_Terminal(out.Terminal_Columns());
  if (options.help) {
    return out.Write(Usage_Text()) && out.Flush() ? Exit_Ok : Exit_Failed;
  }
  if (options.version) {
    return out.Write(std::string(Program_Name) + " " + GLYPHORA_VERSION_TEXT + "\n") && out.Flush() ? Exit_Ok
                                                                                                   : Exit_Failed;
  }

  if (options.height_fits_terminal) {
    const std::optional<int> rows = out.Terminal_Rows();
    if (!rows) {
      return Fail(err, _("standard output"), _("is not a terminal; -w fit needs one (give -w N or --height N)"));
    }
    options.height = Rows_For_Terminal(*rows, options.height);
  }
  if (options.Many()) return Run_Many_Pictures(options, in, out, err);

  if (Output_Is_The_Picture(options)) {
    return Fail(err, *options.output, _("is the picture itself; the text would take its place"));
  }
  const Output_Plan plan = Plan_Of(options, out);
  if (plan.format == Output_Format::Png && !options.output && out.Is_Terminal()) {
    return Fail(err, _("standard output"), _("is a terminal; a PNG picture is not written there (give -o FILE)"));
  }
  if (options.play && !out.Is_Terminal()) {
    Say(err, std::string(Program_Name) + ": " + _("--play needs standard output to be a terminal") + "\n");
    return Exit_Usage;
  }

  // A font that cannot be measured is reported before any picture is read.
  Fine_Palette fine_palette;
  if (options.fine) {
    fine_palette = Palette_For(options, fine::Cache_Folder());
    if (!fine_palette.palette) {
      Say(err, std::string(Program_Name) + ": " + fine_palette.error + "\n");
      return Exit_Failed;
    }
  }

  return Convert_Picture(options, fine_palette, in, out, err);
}

int Run_Glyphora(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Byte_Input input = Byte_Input::From_Stream(in);
  Stream_Sink out_sink(out), err_sink(err);
  return Run_Glyphora(args, input, out_sink, err_sink);
}

}  // namespace glyphora::cli
