/*
 * Answers the parent's colour and cursor messages for one label and opens its address. Follow sets
 * the followed state, which Colours reads when the repaint makes the parent pass WM_CTLCOLORSTATIC
 * on again.
 */
#include "ui/link_label_win32.h"

#include <shellapi.h>

#include "platform/system_text_win32.h"

namespace glyphora {

intptr_t Shell_Open(HWND owner, Text_View file, Text_View directory) {
  HINSTANCE result = Shell_Open_File(owner, file, directory, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result);
}

std::optional<LRESULT> Link_Label::Parent_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (!label_) return std::nullopt;
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lparam) == label_) {
    return Colours(reinterpret_cast<HDC>(wparam));
  }
  if (message == WM_SETCURSOR && reinterpret_cast<HWND>(wparam) == label_ && LOWORD(lparam) == HTCLIENT &&
      cursor_) {
    SetCursor(cursor_);
    return TRUE;
  }
  return std::nullopt;
}

LRESULT Link_Label::Colours(HDC dc) const {
  SetTextColor(dc, followed_ ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  // The label's background is filled with this brush; it belongs to the system, so nobody deletes
  // it.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Link_Label::Follow(HWND owner) {
  followed_ = true;
  InvalidateRect(label_, nullptr, TRUE);
  // Repaints at once, so the red shows before the shell call, which may take a while.
  UpdateWindow(label_);
  Shell_Open(owner, Window_Text(label_), u"");
}

}  // namespace glyphora
