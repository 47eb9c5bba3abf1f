#include "cli/output_names.h"

#include <set>

namespace glyphora::cli {

namespace {

// A name's parts, with any that could lead out of the folder ("", ".", "..")
// made plain names.
std::vector<std::string> Plain_Parts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != "." && part != "..") parts.push_back(std::move(part));
    start = slash + 1;
  }
  if (parts.empty()) parts.push_back("picture");
  return parts;
}

std::string Folder_Of(const std::vector<std::string>& parts) {
  std::string folder;
  for (size_t i = 0; i + 1 < parts.size(); ++i) folder += parts[i] + "/";
  return folder;
}

// "cat.jpg" gives "cat"; a name without an extension, or whose only dot
// leads it (".hidden"), stays whole.
std::string Stem_Of(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string Extension_For(std::string_view format_name) {
  return format_name == "text" ? ".txt" : "." + std::string(format_name);
}

std::vector<std::string> Output_Names(const std::vector<std::string>& below_output, std::string_view extension,
                                      const std::function<bool(const std::string&)>& is_a_picture) {
  std::vector<std::vector<std::string>> parts_of;
  std::set<std::string> taken;
  // The folders the files go into are taken before any file is named.
  for (const std::string& below : below_output) {
    parts_of.push_back(Plain_Parts(below));
    std::string folder;
    for (size_t i = 0; i + 1 < parts_of.back().size(); ++i) {
      folder += (i ? "/" : "") + parts_of.back()[i];
      taken.insert(folder);
    }
  }
  std::vector<std::string> names;
  for (const std::vector<std::string>& parts : parts_of) {
    const std::string folder = Folder_Of(parts);
    const std::string& name = parts.back();
    const auto free = [&](const std::string& candidate) {
      return !taken.contains(candidate) && !is_a_picture(candidate);
    };
    std::string chosen = folder + Stem_Of(name) + std::string(extension);
    if (!free(chosen)) chosen = folder + name + std::string(extension);
    for (int count = 2; !free(chosen); ++count) {
      chosen = folder + name + "." + std::to_string(count) + std::string(extension);
    }
    taken.insert(chosen);
    names.push_back(std::move(chosen));
  }
  return names;
}

}  // namespace glyphora::cli
