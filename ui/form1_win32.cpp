// Form1: building the window and its controls from the layout table, the
// message handling that turns Windows messages into the window's events, and
// the event handlers themselves.
#include "ui/form1_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "conversion/win32/file_channel_win32.h"
#include "notepad/notepad_sink_win32.h"
#include "notepad/system_win32.h"
#include "paths/file_manage_win32.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/single_precision.h"
#include "platform/system_text_win32.h"
#include "settings/ini_file_win32.h"
#include "settings/user_settings.h"
#include "ui/dialog_win32.h"
#include "ui/form1_controls.h"
#include "ui/form1_layout.h"
#include "ui/form1_rules.h"
#include "platform/win32_handles.h"

namespace glyphora {

namespace {

constexpr DWORD Form1_Style = WS_OVERLAPPEDWINDOW;

struct Control_Class {
  const char* window_class;
  DWORD style;
  DWORD extended_style;
};

// The window class and styles of each kind of control in the layout. Labels
// with a tooltip must see the mouse (SS_NOTIFY), or the tooltip never shows.
Control_Class Class_Of(const Control_Layout& row) {
  const DWORD notify = row.tooltip.empty() ? 0 : SS_NOTIFY;
  switch (row.kind) {
    case Control_Kind::Scroll_Bar:
      return {"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0};
    case Control_Kind::Push_Button:
      return {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case Control_Kind::Check_Box:
      return {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case Control_Kind::Label:
      return {"STATIC", SS_LEFT | notify, 0};
    case Control_Kind::Right_Label:
      return {"STATIC", SS_RIGHT | notify, 0};
    case Control_Kind::Number_Label:
      return {"STATIC", SS_CENTER | notify, WS_EX_CLIENTEDGE};
    case Control_Kind::Link_Label:
      return {"STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0};
    case Control_Kind::Seal:
      break;  // a window of our own, made by Seal
  }
  return {"STATIC", 0, 0};
}

Scroll_Request To_Scroll_Request(int request) {
  switch (request) {
    case SB_LINELEFT: return Scroll_Request::Line_Left;
    case SB_LINERIGHT: return Scroll_Request::Line_Right;
    case SB_PAGELEFT: return Scroll_Request::Page_Left;
    case SB_PAGERIGHT: return Scroll_Request::Page_Right;
    case SB_LEFT: return Scroll_Request::To_Left;
    case SB_RIGHT: return Scroll_Request::To_Right;
    case SB_THUMBTRACK: return Scroll_Request::Thumb_Track;
    case SB_THUMBPOSITION: return Scroll_Request::Thumb_Position;
    case SB_ENDSCROLL: return Scroll_Request::End_Scroll;
    default: return Scroll_Request::Other;
  }
}

}  // namespace


Form1::Form1(HINSTANCE instance) : instance_(instance), drawings_(instance), boxes_(*this) {}

Form1::~Form1() {
  Destroy();
  // The class carries the drawings' icons, which go with this object: a class
  // left registered would hand freed icons to the next window of its name.
  Unregister_Window_Class(Form1_Class, instance_);
}

// ---- Building the window ----

bool Form1::Create() {
  if (const Window_Dc screen(nullptr); screen) {
    dots_per_inch_ = std::max(GetDeviceCaps(screen.Get(), LOGPIXELSY), 1);
  }
  const Window_Class form1_class{Form1_Class,
                                 0,
                                 LoadCursor(nullptr, IDC_ARROW),
                                 drawings_.Large_Icon(),
                                 drawings_.Small_Icon(),
                                 reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  if (!Register_Class(instance_, form1_class)) return false;

  RECT outer{0, 0, Pixels(Client_Width_Twips), Pixels(Client_Height_Twips)};
  AdjustWindowRectEx(&outer, Form1_Style, FALSE, 0);
  if (!Create_Window(0, Form1_Class, Application_Title, Form1_Style, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top, nullptr, nullptr, instance_) ||
      !Create_Controls()) {
    return false;
  }
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(drawings_.Large_Icon()));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(drawings_.Small_Icon()));
  Form_Load();
  return true;
}

void Form1::Show(int show_command) {
  ShowWindow(Handle(), show_command);
  UpdateWindow(Handle());
  SetFocus(Control(Id_Pic));
}

HWND Form1::Create_Control(int id, const char* window_class, Text_View text, DWORD style,
                           DWORD extended_style) {
  return Create_Window_Ex(extended_style, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0,
                          0, 0, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          instance_, nullptr);
}

void Form1::Create_Fonts() {
  // The Japanese font by its own name; a system without it draws the text in
  // the font it substitutes for SHIFTJIS_CHARSET.
  for (const Font_Style& font : Form1_Fonts) {
    fonts_.emplace_back(Create_Font_Named(Font_Height(font.points, dots_per_inch_),
                                          font.bold ? FW_BOLD : FW_NORMAL, font.underline,
                                          SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN,
                                          Form1_Font_Face));
  }
}

bool Form1::Create_Controls() {
  Create_Fonts();
  // InitCommonControls, not InitCommonControlsEx: the first version of the
  // common controls (Windows 95, NT 4.0) has only this one.
  InitCommonControls();
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(),
                             nullptr, instance_, nullptr);

  for (const Control_Layout& row : Form1_Layout) {
    const Control_Class made_as = Class_Of(row);
    const bool natural_size = row.kind == Control_Kind::Seal;
    HWND control = nullptr;
    if (natural_size) {
      if (seal_.Create(Handle(), row.id, {0, 0}, Seal_Size, drawings_.Seal())) {
        control = seal_.Handle();
      }
    } else {
      control = Create_Control(row.id, made_as.window_class, row.caption, made_as.style,
                               made_as.extended_style);
    }
    if (!control) return false;
    MoveWindow(control, Pixels(row.place.left), Pixels(row.place.top),
               natural_size ? Seal_Size.cx : Pixels(row.place.width),
               natural_size ? Seal_Size.cy : Pixels(row.place.height), FALSE);
    if (row.font != Form1_Font::None) {
      SendMessageA(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(fonts_[static_cast<size_t>(row.font)].Get()),
                   FALSE);
    }
    if (!row.tooltip.empty()) Add_Tooltip(control, row.tooltip);
  }

  address_label_.Attach(Control(Id_Lab_URL), drawings_.Magnifier());
  SetScrollRange(Control(Id_HScroll1), SB_CTL, Line_Width_Min, Line_Width_Max, FALSE);
  SetScrollPos(Control(Id_HScroll1), SB_CTL, Line_Width_Min, TRUE);
  SetScrollRange(Control(Id_HScroll2), SB_CTL, Correction_Min, Correction_Max, FALSE);
  SetScrollPos(Control(Id_HScroll2), SB_CTL, 0, TRUE);

  const POINT pic_origin{Pixels(Pic_Place.left), Pixels(Pic_Place.top)};
  const SIZE pic_size{Pixels(Pic_Place.width), Pixels(Pic_Place.height)};
  const POINT pic0_origin{Pixels(Pic0_Place.left), Pixels(Pic0_Place.top)};
  if (!boxes_.Create(Handle(), pic_origin, pic_size, pic0_origin)) return false;
  SetWindowLongPtrA(boxes_.Pic().Handle(), GWLP_ID, Id_Pic);
  SetWindowLongPtrA(boxes_.Pic0().Handle(), GWLP_ID, Id_Pic0);
  return true;
}

void Form1::Add_Tooltip(HWND control, Text_View text) {
  if (!tooltip_) return;
  Send_Tool_Text(tooltip_, false, Handle(), reinterpret_cast<UINT_PTR>(control),
                 TTF_IDISHWND | TTF_SUBCLASS, text);
}

void Form1::Set_Tooltip_Text(HWND control, Text_View text) {
  if (!tooltip_) return;
  Send_Tool_Text(tooltip_, true, Handle(), reinterpret_cast<UINT_PTR>(control), 0, text);
}

// ---- Small services of the window ----

int Form1::Pixels(int twips) const { return Twips_To_Pixels(twips, dots_per_inch_); }

Text Form1::Caption_Of(int id) const {
  return Window_Text(Control(id));
}

void Form1::Set_Caption(int id, Text_View caption) {
  Set_Window_Text(Control(id), caption);
}

POINT Form1::Normal_Corner() const {
  RECT place{};
  GetWindowRect(Handle(), &place);
  if (!IsIconic(Handle()) && !IsZoomed(Handle())) return {place.left, place.top};
  // A minimised window reports a corner off every screen (-32000, -32000) and a
  // maximised one the screen's corner; where it comes back is its normal
  // rectangle, which the system gives relative to the work area.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(Handle(), &placement)) return {place.left, place.top};
  RECT work{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{};
  return {placement.rcNormalPosition.left + work.left, placement.rcNormalPosition.top + work.top};
}

int Form1::Scroll_Value(int id) const { return GetScrollPos(Control(id), SB_CTL); }

void Form1::Set_Scroll_Value(int id, int value) {
  SetScrollPos(Control(id), SB_CTL, value, TRUE);
  if (id == Id_HScroll1) HScroll1_Change();
  if (id == Id_HScroll2) HScroll2_Change();
}

// ---- Messages ----

LRESULT Form1::Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) {
  // The address label's colour and cursor are the label's own business.
  if (const auto answer = address_label_.Parent_Message(message, wparam, lparam)) return *answer;
  switch (message) {
    case WM_COMMAND:
      On_Command(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_HSCROLL:
      // The thumb position is a signed 16-bit value: HScroll2 goes below 0.
      if (lparam) {
        On_Scroll(reinterpret_cast<HWND>(lparam), LOWORD(wparam),
                  static_cast<int16_t>(HIWORD(wparam)));
      }
      return 0;
    case Seal_Mouse_Move:
      Img_HAN_MouseMove(static_cast<int16_t>(wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)), 0,
                        static_cast<float>(static_cast<short>(LOWORD(lparam))),
                        static_cast<float>(static_cast<short>(HIWORD(lparam))));
      return 0;
    case WM_ACTIVATE:
      Remember_Focus(wparam);
      break;
    case WM_SETFOCUS:
      Restore_Focus();
      return 0;
    case WM_CLOSE:
      Close_Window();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends (log-off or shut-down) without a WM_CLOSE: store what
      // closing stores now, since the process may end as soon as this returns.
      if (wparam) Unload_Once();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Default(message, wparam, lparam);
}

void Form1::On_Command(int id, int code) {
  if (id == Id_Cmd_OPEN && code == BN_CLICKED) Cmd_OPEN_Click();
  if (id == Id_Command1 && code == BN_CLICKED) Command1_Click();
  if (id == Id_Img_HAN && code == STN_CLICKED) Img_HAN_Click();
  if (id == Id_Lab_URL && code == STN_CLICKED) Lab_URL_Click();
}

void Form1::On_Scroll(HWND scroll_bar, int request, int thumb_position) {
  const int id = GetDlgCtrlID(scroll_bar);
  if (id != Id_HScroll1 && id != Id_HScroll2) return;
  int low = 0, high = 0;
  GetScrollRange(scroll_bar, SB_CTL, &low, &high);
  if (const auto value = scroll_rules_.Apply(id, To_Scroll_Request(request), Scroll_Value(id), low,
                                             high, thumb_position)) {
    Set_Scroll_Value(id, *value);
  }
}


void Form1::Remember_Focus(WPARAM activation) {
  if (LOWORD(activation) != WA_INACTIVE) return;
  HWND focus = GetFocus();
  if (focus && IsChild(Handle(), focus)) focus_before_ = focus;
}

void Form1::Restore_Focus() {
  HWND target = focus_before_ && IsWindow(focus_before_) && IsWindowEnabled(focus_before_)
                    ? focus_before_
                    : Control(Id_Pic);
  SetFocus(target);
}

bool Form1::Handle_Tab_Key(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (!Handle() || (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd))) return false;
  const bool backwards = GetKeyState(VK_SHIFT) < 0;
  const auto next = Next_Tab_Stop(GetDlgCtrlID(GetFocus()), backwards, [this](int id) {
    HWND candidate = Control(id);
    return candidate && IsWindowEnabled(candidate) && IsWindowVisible(candidate);
  });
  if (next) SetFocus(Control(*next));
  return true;
}

void Form1::Close_Window() {
  if (running_) {
    // The run stops at its next row and closes the window then.
    close_requested_ = true;
    return;
  }
  Unload_Once();
  DestroyWindow(Handle());
}

void Form1::Unload_Once() {
  if (unloaded_) return;
  unloaded_ = true;
  int16_t cancel = 0;
  Form_Unload(cancel);
}

// ---- The event handlers ----

void Form1::Form_Load() {
  // Where the window was when it last closed; the first start has no stored
  // position and opens at the screen's top-left corner.
  const Pixel_Point corner =
      Stored_Corner(App_INI_Read(u"left", 0), App_INI_Read(u"top", 0), dots_per_inch_);
  SetWindowPos(Handle(), nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The stored line width, or the default where the scroll bar could not take it.
  // Set quietly, then the change runs once by hand: it sets Lab_N, stores the
  // width (written back also when it came from the default) and sizes the
  // working picture from the built-in picture.
  SetScrollPos(Control(Id_HScroll1), SB_CTL, Stored_Line_Width(App_INI_Read(u"width", 0)), TRUE);
  HScroll1_Change();

  // The picture opened last, if it is still there. The character palette is a
  // constant table and needs nothing here.
  Restore_Picture();
}

void Form1::Restore_Picture() {
  const Text path = App_INI_Read(u"file", 0);
  if (!Path_Exists(path)) return;
  // The bare name stands in the tooltip while the picture loads; a picture that
  // cannot be loaded leaves the built-in one, with its own tooltip back.
  const Text before = boxes_.Pic().Tooltip();
  boxes_.Pic().Set_Tooltip(Get_Dir_or_Name(path, u"F"));
  if (!boxes_.Load_Picture(path)) boxes_.Pic().Set_Tooltip(before);
}

void Form1::Form_Unload(int16_t& cancel) {
  static_cast<void>(cancel);  // closing always proceeds
  const POINT corner = Normal_Corner();
  const Stored_Position position = Position_To_Store({corner.x, corner.y}, dots_per_inch_);
  App_INI_Write(u"width", Number_To_Plain_Text(Scroll_Value(Id_HScroll1)));
  App_INI_Write(u"top", position.top);
  App_INI_Write(u"left", position.left);
}

void Form1::Cmd_OPEN_Click() {
  const Text folder = App_INI_Read(u"pas", 0);
  const Text_View filter(Picture_Filter, std::size(Picture_Filter) - 1);
  const Text path = Open_File_Dialog(Handle(), filter, folder, Picture_Dialog_Title);
  if (path.empty()) return;  // cancelled: nothing changes
  App_INI_Write(u"pas", Get_Dir_or_Name(path, u"D") + u"\\");
  App_INI_Write(u"file", path);
  boxes_.Load_Picture(path);
}

void Form1::Command1_Click() {
  if (running_) return;  // the button is disabled during a run; a stray click waits
  running_ = true;
  glyphora::Command1_Click(*this, Program_Random());
  running_ = false;
  if (close_requested_) Close_Window();
}

void Form1::HScroll1_Change() {
  const int value = Scroll_Value(Id_HScroll1);
  Set_Caption(Id_Lab_N, Number_To_Plain_Text(value));
  App_INI_Write(u"width", Number_To_Signed_Text(value));
  boxes_.Pic_Resize();
}

void Form1::HScroll2_Change() {
  Set_Caption(Id_Lab_B, Number_To_Plain_Text(Scroll_Value(Id_HScroll2)));
}

void Form1::Img_HAN_MouseMove(int16_t, int16_t, float, float) {
  const Program_Facts& program = Program();
  const Text version =
      Version_Text(program.name, program.major, program.minor, program.revision);
  HWND seal = Control(Id_Img_HAN);
  if (!img_han_tooltip_added_) {
    Add_Tooltip(seal, version);
    img_han_tooltip_added_ = true;
  } else {
    Set_Tooltip_Text(seal, version);
  }
}

void Form1::Img_HAN_Click() {
  Start_Program(Readme_Command(Program().folder, Program().name));
}

void Form1::Lab_URL_Click() { address_label_.Follow(Handle()); }

// ---- What the conversion run and the working picture read and do ----

Text Form1::Correction_Caption() const { return Caption_Of(Id_Lab_B); }

bool Form1::Negative() const {
  return SendMessageA(Control(Id_Check1), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Text Form1::Picture_File() const { return boxes_.Pic_File(); }

const Working_Picture& Form1::Picture() const { return boxes_; }

bool Form1::Ask_Yes_No(Text_View question) {
  return Message_Box(question, Message_Buttons::Yes_No, u"", Handle()) == Message_Answer::Yes;
}

void Form1::Show_Message(Text_View message) {
  Message_Box(message, Message_Buttons::Ok, u"", Handle());
}

std::unique_ptr<Output_Channel> Form1::Open_Notepad_Channel() {
  return Open_Notepad_Output_Channel();
}

Text Form1::Output_Folder() { return Output_Folder_For(Get_OS_Name(), Documents_Folder); }

std::unique_ptr<Output_Channel> Form1::Open_File_Channel(Text_View path, Text& why) {
  return File_Channel::Open(path, why);
}

void Form1::Set_Display_Button_Enabled(bool enabled) {
  HWND button = Control(Id_Command1);
  EnableWindow(button, enabled);
  RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // A disabled button loses the focus; give it back when the run ends.
  if (enabled && !GetFocus() && GetActiveWindow() == Handle()) SetFocus(button);
}

bool Form1::Process_Pending_Events() {
  return glyphora::Process_Pending_Events() && !close_requested_;
}

Text Form1::Line_Width_Caption() const { return Caption_Of(Id_Lab_N); }

void Form1::Set_Size_Label(Text_View caption) { Set_Caption(Id_Lab_BYT, caption); }

int Run_Message_Loop(Form1& form) {
  MSG msg;
  while (Get_Message(msg) > 0) {
    if (form.Handle_Tab_Key(msg)) continue;
    TranslateMessage(&msg);
    Dispatch_Message(msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace glyphora
