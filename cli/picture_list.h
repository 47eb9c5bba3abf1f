// The pictures of a run of several: those named on the command line, in the
// order given, and with -r every picture under the folders named.
//
// Under a folder a picture is told by its first bytes, as the readers tell
// one, never by its name's extension; other files are passed over without a
// word. The files under one folder are taken in the byte order of their paths
// below it, the same on every run. Symbolic links to folders are not followed
// (a link can lead back up the tree), links to files are; a folder named on
// the command line is read even when it is itself a link.
#pragma once

#include <string>
#include <vector>

namespace glyphora::cli {

// The name standard input's art takes with -O.
inline constexpr const char* Standard_Input_Output_Name = "stdin";

struct Picture_Entry {
  // The path as the picture is read and its header records it: the argument
  // as given, or the folder given joined with the path below it; "-" for
  // standard input.
  std::string path;
  // Its place below -O's folder, before the format's extension is added: a
  // picture named on the command line goes in by its own name, one found
  // under a folder by its path below that folder.
  std::string below_output;
};

struct Gathering_Error {
  std::string subject;  // the file or folder
  std::string why;
};

struct Picture_List {
  std::vector<Picture_Entry> pictures;
  std::vector<Gathering_Error> errors;  // folders without -r, folders or files that cannot be read
};

Picture_List Gather_Pictures(const std::vector<std::string>& arguments, bool recursive);

// The last part of a path: "a/b/cat.jpg" gives "cat.jpg", "cat.jpg/" too.
std::string Last_Name(const std::string& path);

}  // namespace glyphora::cli
