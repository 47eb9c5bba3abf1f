// End to end: glyphora.exe shows its window and ends cleanly when it is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/ansi.h"
#include "platform/runtime.h"

namespace glyphora {
namespace {

// Looks every 50 ms and gives null after the timeout. The unsigned difference of ticks stays right
// even when GetTickCount wraps to 0.
HWND Wait_For_Window(const char* class_name, const char* caption, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout_ms) {
    if (HWND window = FindWindowA(class_name, caption)) return window;
    Sleep(50);
  }
  return nullptr;
}

TEST(First_Window, OpensAndClosesCleanly) {
  std::string command = To_Ansi(Program().folder + u"\\glyphora.exe");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(command.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));

  HWND window = Wait_For_Window("GlyphoraMainWindow", "Glyphora", 20000);
  // Not an ASSERT: a missing window must still reach the wait, the termination and the closing of
  // the handles below.
  EXPECT_NE(window, nullptr);
  if (window) {
    EXPECT_TRUE(IsWindowVisible(window));
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // FindWindowA searches the whole desktop, so the process id tells this window from that of
    // another running copy.
    EXPECT_EQ(owner, process.dwProcessId);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }

  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  // The non-zero code keeps a killed program from passing the exit code check as well.
  if (!ended) TerminateProcess(process.hProcess, 99);
  DWORD exit_code = 99;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(ended);
  EXPECT_EQ(exit_code, 0u);
  EXPECT_EQ(FindWindowA("GlyphoraMainWindow", nullptr), nullptr);
}

}  // namespace
}  // namespace glyphora
