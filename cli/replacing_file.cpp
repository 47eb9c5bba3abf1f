// Temporary file, then rename: rename within one folder replaces the target in
// one step.
#include "cli/replacing_file.h"
#include "messages/messages.h"
#include "messages/system_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace glyphora::cli {

using messages::_;
using messages::Format;
using messages::System_Error_Text;

namespace {

// The mode a new file would get, or the existing target's own.
mode_t Mode_For(const std::string& target) {
  struct stat info {};
  // Keeps the permission bits and drops the file type that st_mode also carries.
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string Folder_Of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the part before the slash is empty, but the folder is the root.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name_Of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Without a successful Commit the temporary file is removed and the old target stays.
Replacing_File::~Replacing_File() { Discard(); }

bool Replacing_File::Open(const std::string& target, std::string& error) {
  target_ = target;
  struct stat link {}, file {};
  if (::lstat(target.c_str(), &link) == 0) {
    const bool leads_somewhere = ::stat(target.c_str(), &file) == 0;
    if (leads_somewhere && S_ISDIR(file.st_mode)) {
      error = System_Error_Text(EISDIR);
      return false;
    }
    // Devices, pipes and dangling links are written in place; a rename would put a regular file
    // where they were.
    if (!leads_somewhere || !S_ISREG(file.st_mode)) return Open_Directly(error);
    // The file behind the link is replaced, so that the link itself survives.
    if (S_ISLNK(link.st_mode)) {
      char* resolved = ::realpath(target.c_str(), nullptr);
      if (resolved == nullptr) {
        error = System_Error_Text(errno);
        return false;
      }
      target_ = resolved;
      std::free(resolved);
    }
  }
  std::string pattern = Folder_Of(target_) + "/." + Name_Of(target_) + ".XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = System_Error_Text(errno);
    return false;
  }
  // From here on Discard knows which file to remove. mkstemp creates it for the owner alone, hence
  // the change of mode.
  temporary_ = name.data();
  ::fchmod(fd, Mode_For(target_));
  ::close(fd);
  stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    error = Format(_("cannot write the temporary file %s"), {temporary_});
    Discard();
    return false;
  }
  return true;
}

bool Replacing_File::Open_Directly(std::string& error) {
  // Tells Commit to skip the rename; what is written this way cannot be taken back.
  direct_ = true;
  errno = 0;
  stream_.open(target_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    error = errno != 0 ? System_Error_Text(errno) : _("the file could not be written");
    return false;
  }
  return true;
}

bool Replacing_File::Commit(std::string& error) {
  errno = 0;
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  // Saved before close, which may change errno.
  const int write_errno = errno;
  stream_.close();
  // Closing can fail as well, and a file not fully written must not replace the target.
  if (!written || stream_.fail()) {
    error = write_errno != 0 ? System_Error_Text(write_errno) : _("the file could not be written");
    Discard();
    return false;
  }
  if (direct_) return true;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = System_Error_Text(errno);
    Discard();
    return false;
  }
  // The name now belongs to no file of ours, so a later Discard must not remove it.
  temporary_.clear();
  return true;
}

// Can be called repeatedly: the stream is closed only if open, and the name is cleared after
// removal.
void Replacing_File::Discard() {
  if (stream_.is_open()) stream_.close();
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

}  // namespace glyphora::cli
