// The Documents folder from the shell, through functions looked up at run time
// (Made_Special_Folder_Path): the program's headers and imports stay those of
// Windows 95 (checks/check-shipped-exe.sh).
#include "platform/runtime.h"
#include "platform/system_text_win32.h"

namespace glyphora {

namespace {

// The shell's number of the time (shlobj.h of Internet Explorer 4 and 5).
constexpr int Csidl_Personal = 0x0005;  // "My Documents"

}  // namespace

std::optional<Text> Documents_Folder() { return Made_Special_Folder_Path(Csidl_Personal); }

}  // namespace glyphora
