// The version seal: a small picture at its natural size that tells its parent
// of every mouse move over it (Seal_Mouse_Move, wparam and lparam as in
// WM_MOUSEMOVE) and of a click (WM_COMMAND with STN_CLICKED, as a label with
// SS_NOTIFY would). A click is a press and a release over the seal; the second
// press of a double-click is no click of its own, so a double-click opens one
// readme, not two.
#pragma once

#include <windows.h>

#include "platform/window_win32.h"

namespace glyphora {

inline constexpr UINT Seal_Mouse_Move = WM_APP + 1;

class Seal final : public Window {
 public:
  Seal() = default;
  ~Seal() override;

  // The picture is the caller's and must outlive the seal's window.
  bool Create(HWND parent, int id, POINT corner, SIZE size, HBITMAP picture);

 private:
  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint();

  HBITMAP picture_ = nullptr;
  SIZE size_{};
  bool pressed_ = false;
};

}  // namespace glyphora
