// The front end's steps, each a thin use of the conversion core: the grid size
// is the core's, and the header and rows come from the core's row loop over a
// grid scaled with the core's stretch rule, into a stream channel.
#include "cli/glyphora_cli.h"

#include <sys/stat.h>

#include <functional>
#include <istream>

#include "art/picture_art.h"
#include "art/sample_picture.h"
#include "cli/cli_options.h"
#include "cli/fine_mode.h"
#include "cli/replacing_file.h"
#include "cli/stream_channel.h"
#include "fine/palette_cache.h"
#include "glyphora_version.h"
#include "messages/messages.h"
#include "pictures/row_source.h"

namespace glyphora::cli {

using messages::_;
using messages::Format;
using pictures::Byte_Input;
using pictures::Open_Picture;
using pictures::Open_Result;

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
  if (!options.picture) return Byte_Input::From_Memory(art::Sample_Picture_Bytes());
  return Byte_Input::From_File(*options.picture, error);
}

Text_Art_Settings Settings_Of(const Cli_Options& options) {
  return {Header_Path(options), static_cast<int16_t>(options.correction), options.negative};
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
void Warn_If_Capped(const Cli_Options& options, const Grid_Size& size, int width, int height, Byte_Sink& err) {
  if (!size.capped) return;
  Say(err, std::string(Program_Name) + ": " +
               Format(_("warning: %s (%sx%s) is too tall for %s characters per line; it is squeezed into %s lines"),
                      {Source_Name(options), std::to_string(width), std::to_string(height),
                       std::to_string(options.width), std::to_string(Max_Grid_Rows)}) +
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

  // Only the source pixels the grid takes are read: the grid's size comes
  // from the header, and the reader is then asked for those rows and columns.
  std::string error;
  const bool from_standard_input = options.picture && *options.picture == "-";
  Byte_Input own_input = from_standard_input ? Byte_Input::From_Memory({}) : Picture_Input(options, error);
  if (!error.empty()) return Fail(err, Source_Name(options), error);
  const Open_Result opened = Open_Picture(from_standard_input ? in : own_input);
  if (!opened.source) return Fail(err, Source_Name(options), opened.error);
  const int width = opened.source->Width();
  const int height = opened.source->Height();
  const Grid_Size size = Grid_For(width, height, options.width);
  const art::Picture_Art picture_art(*opened.source, size, options.fine ? &*fine_palette.palette : nullptr, error);
  if (!error.empty()) return Fail(err, Source_Name(options), error);
  Warn_If_Capped(options, size, width, height, err);
  return Write_Output(
      options,
      [&](Output_Channel& channel) { return picture_art.Write(Settings_Of(options), options.seed, channel); }, out,
      err);
}

int Run_Glyphora(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Byte_Input input = Byte_Input::From_Stream(in);
  Stream_Sink out_sink(out), err_sink(err);
  return Run_Glyphora(args, input, out_sink, err_sink);
}

}  // namespace glyphora::cli
