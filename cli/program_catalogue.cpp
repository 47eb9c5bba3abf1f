/*
 * Chooses the message catalogue for the running program and puts it in use. The environment's
 * languages are worked out first, then the folder beside the executable is searched before
 * GLYPHORA_LOCALE_FOLDER.
 */
#include "cli/program_catalogue.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "messages/catalogue.h"
#include "messages/languages.h"
#include "messages/messages.h"

namespace glyphora::cli {

std::string Locale_Folder_Of_Program() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // A result that fills the buffer may have been cut short, so it counts as a failure.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return GLYPHORA_LOCALE_FOLDER;
  std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  return program.substr(0, slash == std::string::npos ? 0 : slash) + "/../share/locale";
}

void Use_Catalogue_Of_Environment() {
  const std::vector<std::string> languages =
      messages::Wanted_Languages([](const char* name) { return std::getenv(name); });
  if (languages.empty()) return;  // English: no file is read
  std::optional<messages::Catalogue> catalogue = messages::Find_Catalogue(languages, Locale_Folder_Of_Program());
  if (!catalogue) catalogue = messages::Find_Catalogue(languages, GLYPHORA_LOCALE_FOLDER);
  // May pass on an empty optional, which leaves messages in English.
  messages::Use_Catalogue(std::move(catalogue));
}

}  // namespace glyphora::cli
