// Start folder and drive rules of the open-picture dialog.
#include "ui/dialog_rules.h"

#include "paths/file_manage.h"

namespace glyphora {

Text Dialog_Initial_Folder(Text_View argument, Text_View last_dir, Text_View current_directory) {
  Text choice(argument);
  if (choice.empty() && !last_dir.empty()) choice = Dir_Sep_Adjust(last_dir, u"+");
  if (choice.empty()) choice = Dir_Sep_Adjust(current_directory, u"+");
  // The argument may name a file, so only its folder part is the start folder.
  return Path_Part_Of(choice, Path_Part::Folder);
}

std::optional<char16_t> Drive_Letter_Of(Text_View directory) {
  if (directory.size() < 2 || directory[1] != u':') return std::nullopt;
  const char16_t letter = directory[0];
  const bool is_letter = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
  if (!is_letter) return std::nullopt;
  return letter;
}

}  // namespace glyphora
