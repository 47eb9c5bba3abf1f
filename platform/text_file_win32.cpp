/*
 * Collects encoded lines in memory and writes them to disk in blocks. Write_Line appends to
 * pending_, Flush empties it at the threshold, and Close writes the remainder. A write error stays
 * in error_ and stops further lines until Open clears it.
 */
#include "platform/text_file.h"

#include "platform/system_text_win32.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {
constexpr size_t Flush_Threshold = 64 * 1024;
}

File_Encoding System_File_Encoding() {
  return File_Encoding_For(Texts_Are_Wide(), Ansi_Code_Page());
}

bool Text_Output_File::Open(Text_View path, File_Encoding encoding) {
  Close();
  error_ = 0;
  encoding_ = encoding;
  pending_ = File_Start(encoding);
  handle_ = Create_File(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (handle_ == INVALID_HANDLE_VALUE) {
    error_ = GetLastError();
    return false;
  }
  return true;
}

bool Text_Output_File::Write_Line(Text_View line) {
  if (!Is_Open() || error_ != 0) return false;
  pending_ += Encode_For_File(line, encoding_);
  pending_ += "\r\n";
  // Below 65536 pending bytes the line is only held, so true does not yet mean it is on disk.
  return pending_.size() < Flush_Threshold || Flush();
}

bool Text_Output_File::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(pending_.size() - done);
    if (!WriteFile(handle_, pending_.data() + done, chunk, &written, nullptr) || written == 0) {
      error_ = GetLastError();
      // A failure must leave error_ nonzero, because Write_Line and Close read zero as no failure.
      if (error_ == 0) error_ = ERROR_DISK_FULL;
      pending_.clear();
      return false;
    }
    done += written;
  }
  pending_.clear();
  return true;
}

bool Text_Output_File::Close() {
  // Closing again repeats the earlier outcome, as error_ outlives the handle.
  if (!Is_Open()) return error_ == 0;
  const bool flushed = error_ == 0 && Flush();
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  return flushed;
}

bool Can_Open_For_Input(Text_View path) {
  if (path.empty()) return false;
  const File_Handle file(Create_File(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  return static_cast<bool>(file);
}

}  // namespace glyphora
