// Module Dialog: the system's open-file dialog for choosing a picture. It
// decides where the dialog starts, remembers the folder of the last choice
// until the program ends, and leaves the current drive and directory as they
// were before the call.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "platform/text.h"

namespace glyphora {

// GetOpenFileNameA and GetOpenFileNameW behind a narrow seam, so that tests
// see the record the system gets: the A one on Windows 95 and 98, the W one on
// the NT family, where a picture's name may hold any character.
class Open_File_Name_Call {
 public:
  virtual ~Open_File_Name_Call() = default;
  // True when the user chose a file; its path is then in record.lpstrFile.
  virtual bool Show(OPENFILENAMEA& record) = 0;
  virtual bool Show(OPENFILENAMEW& record) = 0;
};

// The system's own dialog.
Open_File_Name_Call& System_Open_File_Name();

// Explorer style, existing folders and files only, read-only box hidden; the
// dialog may change the current directory, which Open_File_Dialog puts back.
inline constexpr DWORD Open_Dialog_Flags =
    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

// The full path of the file the user chose, or empty when the dialog was
// cancelled or failed. filter: description, NUL, patterns, NUL for each pair.
// initial_folder: a folder ending in "\" or a file in it; may be empty, and
// then the last chosen folder or else the current directory is used. An empty
// title leaves the dialog its own.
Text Open_File_Dialog(HWND owner, Text_View filter, Text_View initial_folder, Text_View title);

// The folder of the file chosen last in this run, without a final "\"; empty
// until a file is chosen.
const Text& Last_Dir();

// The same with the folder memory and the dialog given by the caller. The
// record is the W one when Texts_Are_Wide(), else the A one.
Text Open_File_Dialog(Text& last_dir, Open_File_Name_Call& call, HWND owner, Text_View filter,
                      Text_View initial_folder, Text_View title);

}  // namespace glyphora
