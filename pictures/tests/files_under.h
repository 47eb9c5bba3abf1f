// SPDX-License-Identifier: MIT
// The regular files below a folder, its sub-folders included, in name order:
// the test inputs kept in the tree (regression pictures, fuzzing seeds).
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace glyphora::pictures::testing {

inline std::vector<std::filesystem::path> Files_Under(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace glyphora::pictures::testing
