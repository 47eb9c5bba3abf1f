// Form1, the program's one window: the open button, the line-width and
// correction scroll bars with their number labels, the inversion check box, the
// working picture, the size estimate, the display button, the version seal and
// the address of the author's web page. It restores itself from the settings
// file when it is created and stores its position and line width when it closes.
//
// Values pass between the handlers through the captions of the labels: Lab_N
// carries the line width that Pic_Resize reads, Lab_B the correction that the
// conversion run reads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "conversion/win32/working_picture_win32.h"
#include "platform/text.h"
#include "platform/win32_handles.h"
#include "platform/window_win32.h"
#include "ui/display_run.h"
#include "ui/form1_drawings_win32.h"
#include "ui/form1_rules.h"
#include "ui/link_label_win32.h"
#include "ui/seal_win32.h"

namespace glyphora {

class Form1 final : public Window, public Run_Host, private Working_Picture_Host {
 public:
  explicit Form1(HINSTANCE instance);
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Builds the window and its controls and runs Form_Load; the window is
  // still hidden afterwards. False when the system refused a window.
  bool Create();
  // Shows the window where Form_Load put it, the working picture focused.
  void Show(int show_command);

  // Moves the keyboard focus on Tab and Shift+Tab through the controls in their
  // tab order. True when the message was such a key and has been handled.
  bool Handle_Tab_Key(const MSG& message);

  // The event handlers.
  void Form_Load();
  void Form_Unload(int16_t& cancel);
  void Cmd_OPEN_Click();
  void Command1_Click();
  void HScroll1_Change();
  void HScroll2_Change();
  void Img_HAN_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Img_HAN_Click();
  void Lab_URL_Click();

  // Run_Host: what the conversion run reads from and does to the window.
  Text Correction_Caption() const override;
  bool Negative() const override;
  Text Picture_File() const override;
  const Working_Picture& Picture() const override;
  bool Ask_Yes_No(Text_View question) override;
  void Show_Message(Text_View message) override;
  std::unique_ptr<Output_Channel> Open_Notepad_Channel() override;
  Text Output_Folder() override;
  std::unique_ptr<Output_Channel> Open_File_Channel(Text_View path, Text& why) override;
  void Set_Display_Button_Enabled(bool enabled) override;
  bool Process_Pending_Events() override;

 private:
  // Working_Picture_Host.
  Text Line_Width_Caption() const override;
  void Set_Size_Label(Text_View caption) override;

  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override;
  bool Create_Controls();
  HWND Create_Control(int id, const char* window_class, Text_View text, DWORD style,
                      DWORD extended_style = 0);
  void Create_Fonts();
  void Add_Tooltip(HWND control, Text_View text);
  void Set_Tooltip_Text(HWND control, Text_View text);
  void Restore_Picture();
  void On_Command(int id, int code);
  void On_Scroll(HWND scroll_bar, int request, int thumb_position);
  void Close_Window();
  // Runs Form_Unload the first time only: closing and the end of the session
  // both store the settings, whichever comes first.
  void Unload_Once();
  // The window's top-left corner in its normal state, in screen pixels, also
  // while it is minimised or maximised.
  POINT Normal_Corner() const;
  void Remember_Focus(WPARAM activation);
  void Restore_Focus();

  HWND Control(int id) const { return GetDlgItem(Handle(), id); }
  int Scroll_Value(int id) const;
  // Sets a new value and raises the bar's change event.
  void Set_Scroll_Value(int id, int value);
  // Twips to pixels at the screen's resolution.
  int Pixels(int twips) const;
  Text Caption_Of(int id) const;
  void Set_Caption(int id, Text_View caption);

  HINSTANCE instance_;
  HWND tooltip_ = nullptr;
  int dots_per_inch_ = 96;
  Form1_Drawings drawings_;
  std::vector<Font_Handle> fonts_;
  Seal seal_;
  Working_Picture_Boxes boxes_;
  bool img_han_tooltip_added_ = false;
  Link_Label address_label_;
  bool running_ = false;
  bool close_requested_ = false;
  bool unloaded_ = false;
  // The control that had the focus when the window was last deactivated.
  HWND focus_before_ = nullptr;
  Scroll_Rules scroll_rules_;
};

// Dispatches messages until WM_QUIT, giving Tab keys to the window first;
// returns the exit code.
int Run_Message_Loop(Form1& form);

}  // namespace glyphora
