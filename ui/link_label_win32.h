// The address label: a plain label whose text is a web address, shown with the
// magnifier cursor over it and in red once it has been followed. Clicking it
// reaches its parent as WM_COMMAND with STN_CLICKED, as from any label made
// with SS_NOTIFY; the parent then calls Follow. The colour and the cursor are
// asked of the parent (WM_CTLCOLORSTATIC, WM_SETCURSOR), which hands those
// messages to Parent_Message first.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace glyphora {

// Hands a document or an address to the shell with the verb "open"; an empty
// directory passes none. Gives what ShellExecuteA gives (above 32 on success).
intptr_t Shell_Open(HWND owner, Text_View file, Text_View directory);

class Link_Label {
 public:
  // `cursor` belongs to the caller and must outlive the label.
  void Attach(HWND label, HCURSOR cursor) {
    label_ = label;
    cursor_ = cursor;
  }

  // The answer to a message of the parent's that concerns this label, or
  // nothing when the parent should handle the message itself.
  std::optional<LRESULT> Parent_Message(UINT message, WPARAM wparam, LPARAM lparam);

  // Shows the label as followed and opens its address with the shell.
  void Follow(HWND owner);

 private:
  LRESULT Colours(HDC dc) const;

  HWND label_ = nullptr;
  HCURSOR cursor_ = nullptr;
  bool followed_ = false;
};

}  // namespace glyphora
