// An output file that appears whole or not at all: the text goes to a temporary
// file beside the target, which takes the target's name only when everything
// was written. Until then an existing file of that name stays as it was, and a
// failed or abandoned write leaves nothing behind.
//
// A symbolic link is followed: the file it leads to is replaced, and the link
// stays. A target that is there but is no regular file (a device such as
// /dev/null or /dev/stdout, a named pipe), or a link that leads nowhere yet,
// is written directly, as a shell's redirection would: putting a file in its
// place would break it for everyone else.
#pragma once

#include <fstream>
#include <string>

namespace glyphora::cli {

class Replacing_File {
 public:
  Replacing_File() = default;
  ~Replacing_File();
  Replacing_File(const Replacing_File&) = delete;
  Replacing_File& operator=(const Replacing_File&) = delete;

  // False with the reason when the temporary file cannot be made.
  bool Open(const std::string& target, std::string& error);
  std::ostream& Stream() { return stream_; }
  // Closes the temporary file and moves it over the target.
  bool Commit(std::string& error);

 private:
  bool Open_Directly(std::string& error);
  void Discard();

  std::string target_;
  std::string temporary_;  // empty when writing directly
  bool direct_ = false;
  std::ofstream stream_;
};

}  // namespace glyphora::cli
