// The front end's steps around the engine: the options read, the picture's
// bytes handed to the engine with the settings, and its art written into a
// stream channel, to standard output or a file that replaces the old one whole.
#include "cli/glyphora_cli.h"

#include <sys/stat.h>

#include <functional>
#include <istream>

#include "cli/cli_options.h"
#include "cli/fine_mode.h"
#include "cli/replacing_file.h"
#include "cli/stream_channel.h"
#include "engine/text_art.h"
#include "fine/palette_cache.h"
#include "glyphora_version.h"
#include "messages/messages.h"
#include "pictures/byte_input.h"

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

engine::Art_Settings Settings_Of(const Cli_Options& options, const Fine_Palette& fine_palette) {
  return {.width = options.width,
          .correction = options.correction,
          .negative = options.negative,
          .seed = options.seed,
          .fine_palette = fine_palette.palette ? &*fine_palette.palette : nullptr,
          .picture_name = Header_Path(options)};
}

// Writes the header and every row into a channel; false when it refused a write.
using Art_Writer = std::function<bool(Output_Channel&)>;

// The text art into `out`. False when the stream refused a write.
bool Write_To_Stream(const Cli_Options& options, const Art_Writer& write, Byte_Sink& out) {
  Stream_Channel channel(out, options.encoding);
  return write(channel) && channel.Finish();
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

int Write_Output(const Cli_Options& options, const Art_Writer& write, Byte_Sink& out, Byte_Sink& err) {
  if (!options.output) {
    return Write_To_Stream(options, write, out) ? Exit_Ok : Fail(err, _("standard output"), _("cannot be written"));
  }
  Replacing_File file;
  std::string why;
  if (!file.Open(*options.output, why)) return Fail(err, *options.output, why);
  // A refused write leaves the stream failed, and the commit then reports it.
  Stream_Sink sink(file.Stream());
  Write_To_Stream(options, write, sink);
  if (!file.Commit(why)) return Fail(err, *options.output, why);
  return Exit_Ok;
}

}  // namespace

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

  if (Output_Is_The_Picture(options)) {
    return Fail(err, *options.output, _("is the picture itself; the text would take its place"));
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

  std::string error;
  const bool from_standard_input = options.picture && *options.picture == "-";
  Byte_Input own_input = from_standard_input ? Byte_Input::From_Memory({}) : Picture_Input(options, error);
  if (!error.empty()) return Fail(err, Source_Name(options), error);
  const engine::Read_Result read =
      engine::Text_Art::Read(from_standard_input ? in : own_input, Settings_Of(options, fine_palette));
  if (!read.art) return Fail(err, Source_Name(options), read.error);
  Warn_If_Capped(options, *read.art, err);
  return Write_Output(
      options, [&](Output_Channel& channel) { return read.art->Write(channel); }, out, err);
}

int Run_Glyphora(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Byte_Input input = Byte_Input::From_Stream(in);
  Stream_Sink out_sink(out), err_sink(err);
  return Run_Glyphora(args, input, out_sink, err_sink);
}

}  // namespace glyphora::cli
