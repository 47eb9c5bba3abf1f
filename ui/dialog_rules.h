// The text rules of the open-picture dialog, apart from the dialog itself: in
// which folder it starts, and which drive to make current again afterwards.
#pragma once

#include <optional>

#include "platform/text.h"

namespace glyphora {

// The folder handed to the dialog as its start: the initial folder argument,
// else the last chosen folder with a "\" added, else the current directory with
// a "\" added; of that choice its folder part (up to the last "\", without it).
//   C:\pics\  => C:\pics       C:\pics => C:      "" with last C:\pics => C:\pics
//   "" with last C: => C:      "" and no last, current D:\work => D:\work
Text Dialog_Initial_Folder(Text_View argument, Text_View last_dir, Text_View current_directory);

// The drive letter a saved current directory begins with (C for C:\pics);
// nothing for a network path (\\server\share) or anything else without one.
std::optional<char16_t> Drive_Letter_Of(Text_View directory);

}  // namespace glyphora
