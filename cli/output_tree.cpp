/*
 * Writes each file below an output folder under a temporary name and renames it once all its bytes
 * are out. Output_File starts its walk from the descriptor that Output_Folder holds, so the folder
 * object must outlive its files. The first Write opens the file, small pieces gather in a buffer,
 * and Commit flushes, closes and renames. The first failure stays in failure_, which stops further
 * writing and is what Commit reports.
 */
#include "cli/output_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "messages/messages.h"
#include "messages/system_error.h"

namespace glyphora::cli {

using messages::_;
using messages::System_Error_Text;

namespace {

constexpr size_t Buffer_Bytes = 65536;

// Makes `path` and the folders above it, as mkdir -p does.
int Make_Folders(const std::string& path) {
  // Searching from 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". EEXIST also lets a
  // plain file pass, which the O_DIRECTORY open in Output_Folder::Open then refuses.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) return 0;
  }
}

// The folder `name` in `parent`, made when missing; never through a link.
int Open_Folder_In(int parent, const std::string& name, int& error) {
  // The first round may find the folder missing and make it; the second opens it with the same
  // flags, whoever made it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    error = errno;
    if (error != ENOENT) break;
    // Another picture's file may make the same folder at the same time.
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
      error = errno;
      break;
    }
  }
  // A link met with O_NOFOLLOW gives ENOTDIR (or ELOOP): either way it is not
  // a folder that is written into.
  return -1;
}

// The process id and the shared counter keep processes and threads apart; O_EXCL in
// Output_File::Open catches a name still taken, and another is tried.
std::string Temporary_Name(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  thread_local std::minstd_rand random(std::random_device{}());
  return "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random() % 1000000);
}

}  // namespace

std::unique_ptr<Output_Folder> Output_Folder::Open(const std::string& path, std::string& error) {
  if (const int made = Make_Folders(path); made != 0) {
    error = System_Error_Text(made);
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = System_Error_Text(errno);
    return nullptr;
  }
  return std::unique_ptr<Output_Folder>(new Output_Folder(path, fd));
}

Output_Folder::~Output_Folder() { ::close(fd_); }

std::string Output_Folder::Shown(const std::string& below) const {
  return !path_.empty() && path_.back() == '/' ? path_ + below : path_ + "/" + below;
}

Output_File::~Output_File() { Discard(); }

bool Output_File::Open() {
  // A duplicate, since the loop closes each parent as it goes down and the folder's own descriptor
  // must stay open for other files. "a/b/cat.txt" opens a, then b, and leaves "cat.txt" as name_.
  int parent = ::dup(folder_.Descriptor());
  size_t start = 0;
  for (size_t slash = below_.find('/'); slash != std::string::npos; slash = below_.find('/', start)) {
    int error = 0;
    const std::string part = below_.substr(start, slash - start);
    const int next = Open_Folder_In(parent, part, error);
    ::close(parent);
    if (next < 0) {
      failure_ = folder_.Shown(below_.substr(0, slash)) + ": " +
                 (error == ENOTDIR || error == ELOOP ? _("is not a folder (a link is not followed)")
                                                     : System_Error_Text(error));
      return false;
    }
    parent = next;
    start = slash + 1;
  }
  parent_ = parent;
  name_ = below_.substr(start);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = Temporary_Name(name_);
    fd_ = ::openat(parent_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    failure_ = folder_.Shown(below_) + ": " + System_Error_Text(errno);
    temporary_.clear();
    return false;
  }
  return true;
}

bool Output_File::Write(std::string_view bytes) {
  if (!failure_.empty()) return false;
  if (fd_ < 0 && !Open()) return false;
  // Pending bytes go out first, which keeps the order: with 65000 pending and 1000 new, the sum
  // passes 65536, so the 65000 are written and the 1000 kept.
  if (pending_.size() + bytes.size() > Buffer_Bytes && !Flush()) return false;
  if (bytes.size() >= Buffer_Bytes) return Write_All(bytes);
  pending_.append(bytes);
  return true;
}

bool Output_File::Flush() {
  if (!failure_.empty()) return false;
  if (pending_.empty()) return true;
  const bool written = Write_All(pending_);
  pending_.clear();
  return written;
}

bool Output_File::Write_All(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      failure_ = folder_.Shown(below_) + ": " + System_Error_Text(count < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(count);
  }
  return true;
}

bool Output_File::Commit(std::string& error) {
  if (fd_ < 0 && failure_.empty()) Open();  // art of no bytes still gets its file
  if (failure_.empty()) Flush();
  if (failure_.empty()) {
    const int closed = ::close(fd_);
    // Cleared even when close fails, so that Discard does not close a number another thread may
    // have been given since.
    fd_ = -1;
    if (closed != 0) failure_ = folder_.Shown(below_) + ": " + System_Error_Text(errno);
  }
  if (failure_.empty()) {
    if (::renameat(parent_, temporary_.c_str(), parent_, name_.c_str()) != 0) {
      failure_ = folder_.Shown(below_) + ": " + System_Error_Text(errno);
    } else {
      temporary_.clear();
    }
  }
  error = failure_;
  Discard();
  return error.empty();
}

// Also runs after a successful Commit, where the empty temporary_ spares the finished file. The
// unlink needs parent_, so it comes before that is closed.
void Output_File::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(parent_, temporary_.c_str(), 0);
  temporary_.clear();
  if (parent_ >= 0) ::close(parent_);
  parent_ = -1;
}

}  // namespace glyphora::cli
