// The catalogue of the installed program: found beside the program itself, in
// the language the environment asks for (messages/).
#pragma once

#include <string>

namespace glyphora::cli {

// Where the installed catalogues lie: share/locale beside the program's own
// bin folder, wherever the program was installed or unpacked.
std::string Locale_Folder_Of_Program();

// Sets the catalogue that the process's environment asks for.
void Use_Catalogue_Of_Environment();

}  // namespace glyphora::cli
