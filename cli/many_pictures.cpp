#include "cli/many_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "cli/convert_picture.h"
#include "cli/fine_mode.h"
#include "cli/font_name.h"
#include "cli/glyphora_cli.h"
#include "cli/output_names.h"
#include "cli/output_tree.h"
#include "cli/parallel_run.h"
#include "cli/picture_list.h"
#include "cli/progress_line.h"
#include "fine/palette_cache.h"
#include "messages/messages.h"

namespace glyphora::cli {

using messages::_;

namespace {

std::string Message(const std::string& subject, const std::string& why) {
  return "glyphora: " + subject + ": " + why + "\n";
}

// Art held in memory until its turn, as if written where standard output
// goes: coloured for a terminal as the art alone would be.
class Held_Output : public String_Sink {
 public:
  explicit Held_Output(const Byte_Sink& stands_for) : stands_for_(stands_for) {}
  std::optional<int> Terminal_Columns() const override { return stands_for_.Terminal_Columns(); }
  std::optional<int> Terminal_Rows() const override { return stands_for_.Terminal_Rows(); }
  bool Is_Terminal() const override { return stands_for_.Is_Terminal(); }

 private:
  const Byte_Sink& stands_for_;
};

struct File_Identity {
  dev_t device;
  ino_t inode;
  auto operator<=>(const File_Identity&) const = default;
};

std::set<File_Identity> Identities_Of(const std::vector<Picture_Entry>& pictures) {
  std::set<File_Identity> identities;
  for (const Picture_Entry& picture : pictures) {
    struct stat status {};
    if (picture.path != "-" && ::stat(picture.path.c_str(), &status) == 0) {
      identities.insert({status.st_dev, status.st_ino});
    }
  }
  return identities;
}

// Everything the pictures share, made once before they are converted.
struct Shared_Settings {
  Cli_Options options;
  Fine_Palette fine_palette;
  std::unique_ptr<Output_Folder> folder;  // with -O
  std::vector<std::string> names;         // below the folder, a picture each
};

// Fine mode's palette and a PNG's font are looked up once for every picture:
// the font's file is named in the options that each picture is drawn with,
// so that fontconfig's fc-match runs once and not a time a picture.
std::string Prepare(Shared_Settings& shared) {
  Cli_Options& options = shared.options;
  if (options.fine) {
    shared.fine_palette = Palette_For(options, fine::Cache_Folder());
    if (!shared.fine_palette.palette) return shared.fine_palette.error;
  }
  if (Format_Of(options) == Output_Format::Png) {
    const Font_Lookup found = options.font ? Find_Font_Option(*options.font) : Find_Japanese_Font();
    if (!found.font) return found.error;
    options.font = found.font->path + ":" + std::to_string(found.font->face);
  }
  return {};
}

Cli_Options Options_For(const Cli_Options& shared, const Picture_Entry& picture) {
  Cli_Options options = shared;
  options.picture = picture.path;
  options.pictures = {picture.path};
  options.output_dir.reset();
  options.recursive = false;
  return options;
}

Job_Result Convert_Into_File(const Shared_Settings& shared, const Picture_Entry& picture, const std::string& name,
                             pictures::Byte_Input& in) {
  Job_Result result;
  Output_File file(*shared.folder, name);
  String_Sink err;
  result.exit_code = Convert_Picture(Options_For(shared.options, picture), shared.fine_palette, in, file, err);
  std::string why;
  if (result.exit_code == Exit_Ok && !file.Commit(why)) result.exit_code = Exit_Failed;
  // A file that could not be written is named by its own message; the
  // converter knows only that its output refused the bytes.
  result.err = file.Failure().empty() ? err.Take() : "glyphora: " + file.Failure() + "\n";
  return result;
}

Job_Result Convert_Into_Memory(const Shared_Settings& shared, const Picture_Entry& picture, pictures::Byte_Input& in,
                               const Byte_Sink& out) {
  Held_Output held(out);
  String_Sink err;
  Job_Result result;
  result.exit_code = Convert_Picture(Options_For(shared.options, picture), shared.fine_palette, in, held, err);
  result.out = held.Take();
  result.err = err.Take();
  return result;
}

}  // namespace

int Run_Many_Pictures(const Cli_Options& options, pictures::Byte_Input& in, Byte_Sink& out, Byte_Sink& err) {
  const Picture_List list = Gather_Pictures(options.pictures, options.recursive);
  bool failed = !list.errors.empty();
  for (const Gathering_Error& error : list.errors) err.Write(Message(error.subject, error.why));
  err.Flush();

  Shared_Settings shared{options, {}, {}, {}};
  if (const std::string error = Prepare(shared); !error.empty()) {
    err.Write("glyphora: " + error + "\n");
    err.Flush();
    return Exit_Failed;
  }
  if (options.output_dir) {
    std::string why;
    shared.folder = Output_Folder::Open(*options.output_dir, why);
    if (!shared.folder) {
      err.Write(Message(*options.output_dir, why));
      err.Flush();
      return Exit_Failed;
    }
    std::vector<std::string> below;
    for (const Picture_Entry& picture : list.pictures) below.push_back(picture.below_output);
    const std::set<File_Identity> inputs = Identities_Of(list.pictures);
    const int folder = shared.folder->Descriptor();
    shared.names = Output_Names(below, Extension_For(Format_Name(Format_Of(options))), [&](const std::string& name) {
      // The name itself or where it leads: neither may be a picture given.
      for (const int flags : {0, AT_SYMLINK_NOFOLLOW}) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, flags) == 0 && inputs.contains({status.st_dev, status.st_ino})) {
          return true;
        }
      }
      return false;
    });
  }

  const size_t count = list.pictures.size();
  Progress_Line progress(err, count, count > 1 && !options.quiet && err.Is_Terminal());
  bool output_failed = false;  // said once
  Ordered_Run run;
  run.convert = [&](size_t i) {
    return shared.folder ? Convert_Into_File(shared, list.pictures[i], shared.names[i], in)
                         : Convert_Into_Memory(shared, list.pictures[i], in, out);
  };
  run.deliver = [&](size_t, Job_Result& result) {
    if (result.exit_code != Exit_Ok) failed = true;
    if (result.err.empty() && result.out.empty()) return;
    progress.Clear();
    if (!result.err.empty()) {
      err.Write(result.err);
      err.Flush();
    }
    if (!result.out.empty() && !output_failed && !(out.Write(result.out) && out.Flush())) {
      err.Write(Message(_("standard output"), _("cannot be written")));
      err.Flush();
      output_failed = failed = true;
    }
  };
  run.progress = [&](size_t finished, size_t waiting) {
    const std::string& path = list.pictures[std::min(waiting, count - 1)].path;
    progress.Show(finished, path == "-" ? _("standard input") : path);
  };
  Run_In_Order(count, options.jobs.value_or(Processor_Count()), run);
  progress.Clear();
  return failed ? Exit_Failed : Exit_Ok;
}

}  // namespace glyphora::cli
