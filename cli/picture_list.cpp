#include "cli/picture_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "messages/messages.h"
#include "messages/system_error.h"
#include "pictures/byte_input.h"
#include "pictures/row_source.h"

namespace glyphora::cli {

using messages::_;
using messages::System_Error_Text;

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names in a folder but "." and "..", or the reason it cannot be read.
bool Folder_Names(const std::string& path, std::vector<std::string>& names, std::string& why) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) {
    why = System_Error_Text(errno);
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int read_error = errno;
  ::closedir(folder);
  if (read_error != 0) {
    why = System_Error_Text(read_error);
    return false;
  }
  return true;
}

// The regular files under `root` (links to them included) as paths below it,
// in byte order; folders that cannot be read go into `errors`.
std::vector<std::string> Files_Below(const std::string& root, std::vector<Gathering_Error>& errors) {
  std::vector<std::string> files;
  std::vector<std::string> folders = {""};  // below root; "" is root itself
  while (!folders.empty()) {
    const std::string below = std::move(folders.back());
    folders.pop_back();
    const std::string path = Joined(root, below);
    std::vector<std::string> names;
    std::string why;
    if (!Folder_Names(path, names, why)) {
      errors.push_back({path, why});
      continue;
    }
    for (const std::string& name : names) {
      const std::string entry = Joined(below, name);
      struct stat link {}, target {};
      if (::lstat(Joined(root, entry).c_str(), &link) != 0) continue;  // gone meanwhile
      if (S_ISDIR(link.st_mode)) {
        folders.push_back(entry);
      } else if (S_ISREG(link.st_mode) ||
                 (S_ISLNK(link.st_mode) && ::stat(Joined(root, entry).c_str(), &target) == 0 &&
                  S_ISREG(target.st_mode))) {
        files.push_back(entry);
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Whether the file starts as a picture; a file that cannot be read is an
// error, as it might be one.
bool Is_Picture_File(const std::string& path, std::vector<Gathering_Error>& errors) {
  std::string why;
  pictures::Byte_Input input = pictures::Byte_Input::From_File(path, why);
  if (why.empty()) {
    if (pictures::Starts_As_Picture(input)) return true;
    why = input.Error();
  }
  if (!why.empty()) errors.push_back({path, why});
  return false;
}

}  // namespace

std::string Last_Name(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const size_t slash = path.rfind('/', end - 1);
  return slash == std::string::npos ? path.substr(0, end) : path.substr(slash + 1, end - slash - 1);
}

Picture_List Gather_Pictures(const std::vector<std::string>& arguments, bool recursive) {
  Picture_List list;
  for (const std::string& argument : arguments) {
    if (argument == "-") {
      list.pictures.push_back({argument, Standard_Input_Output_Name});
      continue;
    }
    struct stat status {};
    const bool is_folder = ::stat(argument.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    if (!is_folder) {
      // A file named is read as given: what it is, is for its reader to say.
      list.pictures.push_back({argument, Last_Name(argument)});
      continue;
    }
    if (!recursive) {
      list.errors.push_back({argument, _("is a folder (give -r to take the pictures under it)")});
      continue;
    }
    for (const std::string& below : Files_Below(argument, list.errors)) {
      const std::string path = Joined(argument, below);
      if (Is_Picture_File(path, list.errors)) list.pictures.push_back({path, below});
    }
  }
  return list;
}

}  // namespace glyphora::cli
