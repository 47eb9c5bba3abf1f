#include "platform/text_file.h"

#include "platform/ansi.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {
constexpr size_t Flush_Threshold = 64 * 1024;
}

bool Text_Output_File::Open(Text_View path) {
  Close();
  error_ = 0;
  const std::string ansi = To_Ansi(path);
  handle_ = CreateFileA(ansi.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    error_ = GetLastError();
    return false;
  }
  return true;
}

bool Text_Output_File::Write_Line(Text_View line) {
  if (!Is_Open() || error_ != 0) return false;
  pending_ += To_Ansi(line);
  pending_ += "\r\n";
  return pending_.size() < Flush_Threshold || Flush();
}

bool Text_Output_File::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(pending_.size() - done);
    if (!WriteFile(handle_, pending_.data() + done, chunk, &written, nullptr) || written == 0) {
      error_ = GetLastError();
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
  if (!Is_Open()) return error_ == 0;
  const bool flushed = error_ == 0 && Flush();
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  return flushed;
}

bool Can_Open_For_Input(Text_View path) {
  if (path.empty()) return false;
  const std::string ansi = To_Ansi(path);
  const File_Handle file(CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace glyphora
