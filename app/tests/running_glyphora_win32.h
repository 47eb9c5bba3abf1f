// A copy of glyphora.exe running in a scratch folder of its own, so that its
// settings file glyphora.ini sits there and nothing carries over between
// tests. The test drives it through messages and reads it back through window
// texts, scroll positions, rectangles, its tooltips and the settings file.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/text.h"
#include "testing/support/win32_test_support.h"

namespace glyphora::testing {

class Running_Glyphora {
 public:
  // Copies glyphora.exe and its readme glyphora.txt from the build's shipped
  // folder, and notepad.exe from beside the test, into the folder.
  explicit Running_Glyphora(const Scratch_Folder& folder);
  // Terminates the program if it still runs.
  ~Running_Glyphora();
  Running_Glyphora(const Running_Glyphora&) = delete;
  Running_Glyphora& operator=(const Running_Glyphora&) = delete;

  // Writes glyphora.ini with these lines under the section [glyphora].
  void Write_Settings(const std::string& lines) const;
  // The value of a key as it stands in glyphora.ini, byte for byte; nothing
  // when the file or the key is missing.
  std::optional<std::string> Setting(const std::string& key) const;

  // Starts the program and waits until its window is shown; a failure says
  // what went wrong.
  ::testing::AssertionResult Start();
  // WM_CLOSE, then waits for the program to end. True when it ended with 0.
  bool Close();
  bool Running() const;

  HWND Window() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  Text Caption(int id) const;
  RECT Screen_Rect(HWND window) const;
  // The tooltip text the program holds for one of its controls; empty when none.
  Text Tooltip(HWND control) const;
  HWND Focused() const;

 private:
  const Scratch_Folder& folder_;
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// Pixels at the screen's resolution, as the program converts its twips.
int Twips_To_Pixels(double twips);
double Pixels_To_Twips(int pixels);

}  // namespace glyphora::testing
