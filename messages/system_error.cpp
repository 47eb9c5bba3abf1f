/*
 * Maps an error number to a message by a linear search of a small table, and falls back to
 * strerror() for numbers not listed. The table holds English text marked for translation, and the
 * lookup happens at each call, so the catalogue in use at that moment decides the language.
 */
#include "messages/system_error.h"

#include <cerrno>
#include <cstring>

#include "messages/messages.h"

namespace glyphora::messages {

namespace {

struct Reason {
  int error_number;
  const char* text;
};

// The C library's own wording, so that the English messages read as before.
constexpr Reason Known_Reasons[] = {
    {ENOENT, N_("No such file or directory")},
    {EACCES, N_("Permission denied")},
    {EPERM, N_("Operation not permitted")},
    {EISDIR, N_("Is a directory")},
    {ENOTDIR, N_("Not a directory")},
    {ENOSPC, N_("No space left on device")},
    {EDQUOT, N_("Disk quota exceeded")},
    {EROFS, N_("Read-only file system")},
    {ENAMETOOLONG, N_("File name too long")},
    {ELOOP, N_("Too many levels of symbolic links")},
    {EIO, N_("Input/output error")},
    {EFBIG, N_("File too large")},
    {EMFILE, N_("Too many open files")},
    {EPIPE, N_("Broken pipe")},
};

}  // namespace

std::string System_Error_Text(int error_number) {
  for (const Reason& reason : Known_Reasons) {
    if (reason.error_number == error_number) return _(reason.text);
  }
  // Copied into the returned string at once, since strerror() may reuse its buffer on a later
  // call.
  return std::strerror(error_number);
}

}  // namespace glyphora::messages
