// The names of -O's files: each picture's art in a file of its own, named as
// the picture with the format's extension in place of the picture's own.
//
// The names are given in the pictures' order, so the same run names them the
// same way. When a name is taken (by an earlier picture of the run, by a
// folder that pictures go into, or by a file that is itself one of the
// pictures), the next of these is tried:
//   cat.jpg -> cat.txt, then cat.jpg.txt, then cat.jpg.2.txt, cat.jpg.3.txt, ...
// so that no picture's art takes another's place and no picture is lost.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora::cli {

// The extension of -O's files for a format name of -f ("text" gives ".txt").
std::string Extension_For(std::string_view format_name);

// `below_output` is each picture's place below the folder (picture_list.h);
// `is_a_picture` tells whether a name below it is one of the pictures (the
// same file, by device and inode). Every part of a name is a plain name: none
// is empty, "." or "..".
std::vector<std::string> Output_Names(const std::vector<std::string>& below_output, std::string_view extension,
                                      const std::function<bool(const std::string&)>& is_a_picture);

}  // namespace glyphora::cli
