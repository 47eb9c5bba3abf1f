// A small program the Windows tests start as a child, under a Windows version
// of their choosing, to see the Notepad channel as a program on that system
// sees it. Its first argument chooses what it does:
//   os-name FILE   writes the OS name (code page 932) into FILE
//   out TEXT       Notepad_Out(TEXT, line break, start new)
//   find-empty     Find_Wild_Window with two empty patterns (never returns)
#include <windows.h>

#include <cstring>
#include <string>

#include "notepad/notepad_sink_win32.h"
#include "notepad/system_win32.h"
#include "platform/ansi.h"

namespace {

constexpr int Bad_Usage = 2;
constexpr int Returned_From_Guard = 3;

int Write_Os_Name(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const std::string name = glyphora::To_Ansi(glyphora::Get_OS_Name());
  DWORD written = 0;
  WriteFile(file, name.data(), static_cast<DWORD>(name.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}

// The rest of the command line after the mode word and one blank.
const char* Argument_After(const char* command_line, const char* mode) {
  const char* at = std::strstr(command_line, mode);
  if (!at) return "";
  at += std::strlen(mode);
  return *at == ' ' ? at + 1 : at;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Bad_Usage;
  const std::string mode = argv[1];
  if (mode == "os-name" && argc == 3) return Write_Os_Name(argv[2]);
  if (mode == "out") {
    const char* text = Argument_After(GetCommandLineA(), " out");
    glyphora::Notepad_Out(glyphora::From_Ansi(text), 1, 1);
    return 0;
  }
  if (mode == "find-empty") {
    glyphora::Find_Wild_Window(u"", u"");
    return Returned_From_Guard;
  }
  return Bad_Usage;
}
