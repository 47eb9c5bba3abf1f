// The Notepad text sink on Win32: the desktop that the finding rules of
// notepad_find.h work on, and the insertion with EM_REPLACESEL.
#include "notepad/notepad_sink_win32.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "notepad/notepad_channel.h"
#include "notepad/system_win32.h"
#include "paths/file_manage_win32.h"
#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"

namespace glyphora {

namespace {

HWND To_Hwnd(Window_Handle window) { return reinterpret_cast<HWND>(window); }
Window_Handle From_Hwnd(HWND window) { return reinterpret_cast<Window_Handle>(window); }

// ASCII letters in lower case; every other byte as it is.
char Ascii_Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Class names compare without regard to case, as the system compares them;
// the name looked for is plain ASCII.
bool Has_Class(HWND window, std::string_view window_class) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, sizeof name);
  if (length <= 0 || static_cast<size_t>(length) != window_class.size()) return false;
  return std::equal(window_class.begin(), window_class.end(), name,
                    [](char wanted, char got) { return Ascii_Lower(wanted) == Ascii_Lower(got); });
}

// Depth first: a child, then its descendants, then the next child. The class
// is compared here, not by FindWindowEx: a class that another program
// registered is not known by its name to every system's FindWindowEx (Wine's).
HWND Find_Descendant(HWND parent, std::string_view window_class) {
  for (HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(parent, child, nullptr, nullptr)) {
    if (Has_Class(child, window_class)) return child;
    if (HWND found = Find_Descendant(child, window_class)) return found;
  }
  return nullptr;
}

class Win32_Notepad_Desktop : public Notepad_Desktop {
 public:
  Window_Handle Find_Window(Text_View caption) override {
    return From_Hwnd(Find_Wild_Window(u"", Text(caption)));
  }
  std::vector<Window_Handle> Matching_Windows(Text_View caption) override {
    std::vector<Window_Handle> windows;
    for (HWND window : Find_All_Wild_Windows(u"", caption)) windows.push_back(From_Hwnd(window));
    return windows;
  }
  bool File_Exists(Text_View path) override { return glyphora::File_Exists(path); }
  bool Start(Text_View command_line) override { return Start_Program(command_line).has_value(); }
  void Sleep(unsigned milliseconds) override { ::Sleep(milliseconds); }
  bool Is_Minimised(Window_Handle window) override { return IsIconic(To_Hwnd(window)) != 0; }
  void Restore(Window_Handle window) override { ShowWindow(To_Hwnd(window), SW_RESTORE); }
  Window_Handle Edit_Child(Window_Handle window) override {
    return From_Hwnd(FindWindowExA(To_Hwnd(window), nullptr, "Edit", nullptr));
  }
  Window_Handle Nested_Child(Window_Handle window, Text_View window_class) override {
    return From_Hwnd(Find_Descendant(To_Hwnd(window), To_Ansi(window_class)));
  }
  void Show_Message(Text_View message) override { Message_Box(message); }
  std::vector<Window_Handle> Windows_Of_Class(Text_View window_class) override {
    std::vector<Window_Handle> windows;
    for (HWND window : Find_All_Wild_Windows(window_class, u"")) windows.push_back(From_Hwnd(window));
    return windows;
  }
  bool Is_Window_Of_Class(Window_Handle window, Text_View window_class) override {
    return IsWindow(To_Hwnd(window)) && Has_Class(To_Hwnd(window), To_Ansi(window_class));
  }
};

// The Notepad started last and taken by its class. The search by caption
// keeps one only when the caption never showed. The code page does not change
// while the program runs, so one search alone ever uses it.
Started_Notepad started_notepad;

Notepad_Edit Find_Edit(Text_View file_name, bool start_new) {
  Win32_Notepad_Desktop desktop;
  if (Notepad_Recognition_For(Ansi_Code_Page()) == Notepad_Recognition::By_Caption) {
    return Find_Notepad_Edit(desktop, Get_OS_Name(), file_name, start_new, started_notepad);
  }
  return Find_Started_Notepad_Edit(desktop, Get_OS_Name(), file_name, start_new, started_notepad);
}

}  // namespace

HWND Notepad_Edit_Find(const Text& file_name, int16_t start_new) {
  return To_Hwnd(Find_Edit(file_name, start_new != 0).edit);
}

Notepad_Status Notepad_Send(Text_View text, bool add_line_break, bool start_new) {
  const Notepad_Edit found = Find_Edit(u"", start_new);
  if (found.edit == 0) return found.status;
  Text line(text);
  if (add_line_break) line += u"\r\n";
  // wParam 0: the insertion cannot be undone. The text replaces the selection,
  // and the caret ends behind it, so the next call continues there. On NT it
  // goes as UTF-16 (SendMessageW): Notepad there keeps its text so.
  Send_Text_Message(To_Hwnd(found.edit), EM_REPLACESEL, 0, line);
  return found.status;
}

void Notepad_Out(Text text, int16_t add_line_break, int16_t start_new) {
  if (Notepad_Send(text, add_line_break != 0, start_new != 0) == Notepad_Status::Start_Failed) {
    Message_Box(Notepad_Start_Failure);
  }
}

std::unique_ptr<Output_Channel> Open_Notepad_Output_Channel() {
  return std::make_unique<Notepad_Channel>(Notepad_Send);
}

}  // namespace glyphora
