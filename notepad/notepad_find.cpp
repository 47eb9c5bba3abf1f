// Finding or starting Notepad and waiting for its window.
#include "notepad/notepad_find.h"

#include <algorithm>

#include "notepad/os_name.h"
#include "paths/file_manage.h"

namespace glyphora {

namespace {

// XP is NT 5.1; Vista to 11 report 6.0 and later.
bool Is_Nt_After_2000(Text_View os_name) { return Is_Nt_From(os_name, {5, 1}); }

}  // namespace

Notepad_Recognition Notepad_Recognition_For(unsigned ansi_code_page) {
  return ansi_code_page == 932 ? Notepad_Recognition::By_Caption : Notepad_Recognition::By_Class;
}

std::optional<Text> Notepad_Word(Text_View os_name) {
  for (const Text_View name : {u"95", u"95OSR2", u"NT3.51", u"NT4.0"}) {
    if (os_name == name) return Text(u"ﾒﾓ帳");
  }
  for (const Text_View name : {u"98", u"NT5.0"}) {
    if (os_name == name) return Text(u"メモ帳");
  }
  if (Is_Nt_After_2000(os_name)) return Text(u"メモ帳");
  return std::nullopt;
}

bool May_Have_Nested_Edit(Text_View os_name) { return Is_Nt_After_2000(os_name); }

// The texts below are built by appending: GCC 12 at -O2 warns falsely
// (-Wrestrict) about a literal added in front of a temporary string.
Text Notepad_Caption(Text_View file_name, Text_View word) {
  Text caption = file_name.empty() ? Text(u"無題") : Path_Name(file_name);
  caption.append(u" - ").append(word);
  return caption;
}

Text Notepad_Command_Line(Text_View file_name) {
  Text command = u"notepad";
  if (!file_name.empty()) command.append(u" ").append(file_name);
  return command;
}

Text Unsupported_System_Message(Text_View os_name) {
  Text message = u"未対応のＯＳ:";
  message.append(os_name);
  return message;
}

Text Missing_File_Message(Text_View file_name) {
  Text message = u"『";
  message.append(file_name).append(u"』がありません。");
  return message;
}

namespace {

bool Contains(const std::vector<Window_Handle>& windows, Window_Handle window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The search of one waiting pass. With no window of that caption before the
// start, the first one found is ours; otherwise the first one that is new.
Window_Handle Search_After_Start(Notepad_Desktop& desktop, Text_View caption,
                                 const std::vector<Window_Handle>& before) {
  if (before.empty()) return desktop.Find_Window(caption);
  for (const Window_Handle window : desktop.Matching_Windows(caption)) {
    if (!Contains(before, window)) return window;
  }
  return 0;
}

// Waits as long as the channel waits for a window: `search` gives the window
// of one pass, or 0.
template <typename Search>
Window_Handle Wait_For(Notepad_Desktop& desktop, Search search) {
  for (int pass = 0; pass < Notepad_Wait_Passes; ++pass) {
    desktop.Sleep(Notepad_Wait_Step_Ms);
    const Window_Handle window = search();
    if (window != 0) return window;
  }
  return 0;
}

Window_Handle Wait_For_Window(Notepad_Desktop& desktop, Text_View caption,
                              const std::vector<Window_Handle>& before) {
  return Wait_For(desktop, [&] { return Search_After_Start(desktop, caption, before); });
}

// The first window of Notepad's class that was not there before the start;
// 0 for none.
Window_Handle New_Notepad(Notepad_Desktop& desktop, const std::vector<Window_Handle>& before) {
  for (const Window_Handle window : desktop.Windows_Of_Class(Notepad_Class)) {
    if (!Contains(before, window)) return window;
  }
  return 0;
}

Window_Handle Wait_For_New_Notepad(Notepad_Desktop& desktop,
                                   const std::vector<Window_Handle>& before) {
  return Wait_For(desktop, [&] { return New_Notepad(desktop, before); });
}

// The windows there before a start: those with the caption, and those of
// Notepad's class.
struct Windows_Before_Start {
  std::vector<Window_Handle> with_caption;
  std::vector<Window_Handle> of_class;
};

// The window that a start brought up: the caption is waited for, the whole
// wait, so that a Notepad that shows it is found exactly as by the caption
// alone; when it never turns up, the new window of Notepad's class, looked for
// once after the last pass. `by_class` tells which of the two it is.
Window_Handle Wait_For_Caption_Or_Class(Notepad_Desktop& desktop, Text_View caption,
                                        const Windows_Before_Start& before, bool& by_class) {
  by_class = false;
  if (const Window_Handle window = Wait_For_Window(desktop, caption, before.with_caption)) {
    return window;
  }
  const Window_Handle window = New_Notepad(desktop, before.of_class);
  by_class = window != 0;
  return window;
}

// The Notepad remembered is still open, and was started for this file.
bool Is_Still_There(Notepad_Desktop& desktop, const Started_Notepad& started,
                    Text_View file_name) {
  return started.window != 0 && started.file_name == file_name &&
         desktop.Is_Window_Of_Class(started.window, Notepad_Class);
}

// The edit area of the window found: restored first when it is minimised.
Notepad_Edit Edit_Area_Of(Notepad_Desktop& desktop, Text_View os_name, Window_Handle window) {
  if (desktop.Is_Minimised(window)) desktop.Restore(window);
  Window_Handle edit = desktop.Edit_Child(window);
  if (edit == 0 && May_Have_Nested_Edit(os_name)) edit = desktop.Nested_Child(window, Nested_Edit_Class);
  return {edit, edit != 0 ? Notepad_Status::Found : Notepad_Status::No_Edit};
}

// A named file must exist before Notepad is started for it. Nothing when
// Notepad may be started.
std::optional<Notepad_Edit> Refusal_Before_Start(Notepad_Desktop& desktop, Text_View file_name) {
  if (!file_name.empty() && !desktop.File_Exists(file_name)) {
    desktop.Show_Message(Missing_File_Message(file_name));
    return Notepad_Edit{0, Notepad_Status::File_Missing};
  }
  return std::nullopt;
}

}  // namespace

Notepad_Edit Find_Notepad_Edit(Notepad_Desktop& desktop, Text_View os_name, Text_View file_name,
                               bool start_new, Started_Notepad& started) {
  const std::optional<Text> word = Notepad_Word(os_name);
  if (!word) {
    desktop.Show_Message(Unsupported_System_Message(os_name));
    return {0, Notepad_Status::Unsupported};
  }
  const Text caption = Notepad_Caption(file_name, *word);
  const Window_Handle shown = desktop.Find_Window(caption);
  if (!start_new) {
    if (shown != 0) return Edit_Area_Of(desktop, os_name, shown);
    if (Is_Still_There(desktop, started, file_name)) {
      return Edit_Area_Of(desktop, os_name, started.window);
    }
  }
  if (const auto refused = Refusal_Before_Start(desktop, file_name)) return *refused;
  // After the start only a window that is new counts.
  Windows_Before_Start before;
  if (shown != 0) before.with_caption = desktop.Matching_Windows(caption);
  before.of_class = desktop.Windows_Of_Class(Notepad_Class);
  if (!desktop.Start(Notepad_Command_Line(file_name))) return {0, Notepad_Status::Start_Failed};
  started = {};
  bool by_class = false;
  const Window_Handle window = Wait_For_Caption_Or_Class(desktop, caption, before, by_class);
  if (window == 0) return {0, Notepad_Status::No_Window};
  if (by_class) started = {window, Text(file_name)};
  return Edit_Area_Of(desktop, os_name, window);
}

Notepad_Edit Find_Started_Notepad_Edit(Notepad_Desktop& desktop, Text_View os_name,
                                       Text_View file_name, bool start_new,
                                       Started_Notepad& started) {
  if (!Notepad_Word(os_name)) {
    desktop.Show_Message(Unsupported_System_Message(os_name));
    return {0, Notepad_Status::Unsupported};
  }
  if (!start_new && Is_Still_There(desktop, started, file_name)) {
    return Edit_Area_Of(desktop, os_name, started.window);
  }
  if (const auto refused = Refusal_Before_Start(desktop, file_name)) return *refused;
  const std::vector<Window_Handle> before = desktop.Windows_Of_Class(Notepad_Class);
  if (!desktop.Start(Notepad_Command_Line(file_name))) return {0, Notepad_Status::Start_Failed};
  const Window_Handle window = Wait_For_New_Notepad(desktop, before);
  if (window == 0) return {0, Notepad_Status::No_Window};
  started = {window, Text(file_name)};
  return Edit_Area_Of(desktop, os_name, window);
}

}  // namespace glyphora
