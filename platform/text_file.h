// Text files as the program uses them: opened, used and closed within one
// procedure. Lines leave in the file's encoding (file_encoding.h), each
// followed by CR LF.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_encoding.h"
#include "platform/text.h"

namespace glyphora {

// A file opened for output: created, or emptied when it exists.
// The encoding this system's text files get: File_Encoding_For this system.
File_Encoding System_File_Encoding();

class Text_Output_File {
 public:
  Text_Output_File() = default;
  ~Text_Output_File() { Close(); }
  Text_Output_File(const Text_Output_File&) = delete;
  Text_Output_File& operator=(const Text_Output_File&) = delete;

  // Starts the file with File_Start(encoding).
  bool Open(Text_View path, File_Encoding encoding = System_File_Encoding());
  // Writes text + CR LF. False once anything failed; Error() tells why.
  bool Write_Line(Text_View line);
  // Flushes and closes; false when the last bytes could not be written.
  bool Close();

  bool Is_Open() const { return handle_ != INVALID_HANDLE_VALUE; }
  DWORD Error() const { return error_; }

 private:
  bool Flush();

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  File_Encoding encoding_ = File_Encoding::Cp932;
  std::string pending_;
  DWORD error_ = 0;
};

// True when the file can be opened for sequential input (reading); the file is
// closed again at once. Files that other programs hold against reading do not open.
bool Can_Open_For_Input(Text_View path);

}  // namespace glyphora
