// The languages the user asks messages in, read from the environment as GNU
// gettext reads it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glyphora::messages {

// The environment's value of a variable, or nullptr.
using Environment = std::function<const char*(const char* name)>;

// The languages the user asks messages in, most wanted first, each as its
// catalogue folders are named ("ja_JP", then "ja"), as GNU gettext reads the
// environment: the first set of LC_ALL, LC_MESSAGES and LANG names the locale,
// and unless that is C or POSIX, LANGUAGE may list languages instead. Empty
// when the messages stay English, also when the terminal's character set (from
// LC_ALL, LC_CTYPE or LANG, or the messages' locale when none is set) is not
// UTF-8.
std::vector<std::string> Wanted_Languages(const Environment& environment);

}  // namespace glyphora::messages
