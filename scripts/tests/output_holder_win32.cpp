// SPDX-License-Identifier: MIT
// A Windows program that leaves its output open after it ends, as Wine's
// desktop process does with the standard error of the program that started it:
//   output_holder.exe          prints, starts "output_holder.exe hold" with its
//                              own standard handles inherited, and ends;
//   output_holder.exe hold     creates "holding" in the current folder, waits
//                              until a file "stop" appears there (a minute at
//                              most), removes "holding" and ends;
//   output_holder.exe exit N   ends at once with exit code N.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Hold() {
  HANDLE marker = CreateFileA("holding", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  for (int tenth = 0; tenth < 600; ++tenth) {
    if (GetFileAttributesA("stop") != INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  DeleteFileA("holding");
  return 0;
}

int Start_Holder() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = "\"";
  command += self;
  command += "\" hold";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started = {};
  std::printf("holder: started\n");
  std::fflush(stdout);
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &started)) {
    std::printf("holder: could not start the second process (error %lu)\n", GetLastError());
    return 1;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  std::printf("holder: second process started\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "hold") == 0) return Hold();
  if (argc > 2 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  return Start_Holder();
}
