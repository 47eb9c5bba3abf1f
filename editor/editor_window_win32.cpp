// The editor's window: caption, edit child, font, and the file it shows.
#include "editor/editor_window_win32.h"

#include <string>

#include "editor/editor_command_line.h"
#include "notepad/notepad_find.h"
#include "notepad/system_win32.h"
#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/win32_handles.h"
#include "platform/window_win32.h"

namespace glyphora {

namespace {

constexpr int Edit_Id = 15;
constexpr int Text_Box_Id = 16;
constexpr char Text_Box_Class[] = "NotepadTextBox";
constexpr char Nested_Edit_Class[] = "RichEditD2DPT";
// Well above the 60,000 bytes the conversion run sends; the default is 30,000.
constexpr WPARAM Edit_Limit_Bytes = 16 * 1024 * 1024;
constexpr int Font_Height = -12;
constexpr int Initial_Width = 640;
constexpr int Initial_Height = 480;

// "ＭＳ ゴシック" in code page 932.
constexpr char Gothic_Face[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

HFONT Create_Gothic_Font() {
  LOGFONTA font{};
  font.lfHeight = Font_Height;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynA(font.lfFaceName, Gothic_Face, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

// The child that holds the edit area in Windows 11's form: it keeps the edit
// area filling it and passes the focus on.
LRESULT CALLBACK Text_Box_Procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      MoveWindow(GetDlgItem(box, Edit_Id), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(box, Edit_Id));
      return 0;
    default:
      return DefWindowProcA(box, message, wparam, lparam);
  }
}

// The classes of Windows 11's form, once per instance: the text box, and the
// nested edit area, which is the system's "Edit" under Windows 11's class name,
// so that it takes the same messages.
bool Register_Windows_11_Classes(HINSTANCE instance) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, Nested_Edit_Class, &existing)) return true;
  WNDCLASSEXA box{};
  box.cbSize = sizeof box;
  box.lpfnWndProc = Text_Box_Procedure;
  box.hInstance = instance;
  box.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  box.lpszClassName = Text_Box_Class;
  WNDCLASSEXA edit{};
  edit.cbSize = sizeof edit;
  if (!RegisterClassExA(&box) || !GetClassInfoExA(nullptr, "Edit", &edit)) return false;
  edit.hInstance = instance;
  edit.lpszClassName = Nested_Edit_Class;
  return RegisterClassExA(&edit) != 0;
}

// One editor window. The object lives as long as its window and deletes
// itself when the window is gone.
class Editor_Window final : public Window {
 public:
  Editor_Window(bool quit_on_close, Editor_Form form) : quit_on_close_(quit_on_close), form_(form) {}

  bool Create(HINSTANCE instance, const std::string& caption) {
    const Window_Class editor_class{Editor_Window_Class, 0,
                                    LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                                    LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)),
                                    nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)};
    // The caption is given once the edit area exists: the channel finds the
    // window by its caption and takes its edit area at once, and a window
    // seen by its caption while it was still being built had none yet.
    created_ = Register_Class(instance, editor_class) &&
               Create_Window(0, Editor_Window_Class, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, Initial_Width, Initial_Height, nullptr, nullptr,
                             instance);
    if (created_) SetWindowTextA(Handle(), caption.c_str());
    return created_;
  }

 private:
  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_CREATE:
        return Create_Edit() ? 0 : -1;
      case WM_SIZE:
        MoveWindow(Filling_Child(), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        return 0;
      case WM_SETFOCUS:
        SetFocus(Editor_Edit(Handle()));
        return 0;
      case WM_CLOSE:
        DestroyWindow(Handle());  // nothing is ever saved, so nothing is asked
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  void Window_Gone() override {
    if (quit_on_close_) PostQuitMessage(0);
    // A window that failed while being made leaves its object to Create's caller.
    if (created_) delete this;
  }

  // The child that fills the client area: the edit area itself, or the text
  // box around it.
  HWND Filling_Child() const {
    return GetDlgItem(Handle(), form_ == Editor_Form::Windows_11 ? Text_Box_Id : Edit_Id);
  }

  // Where the edit area goes: the window itself, or a new text box in it.
  HWND Edit_Parent() {
    if (form_ == Editor_Form::Classic) return Handle();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!Register_Windows_11_Classes(instance)) return nullptr;
    return CreateWindowExA(0, Text_Box_Class, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                           0, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Text_Box_Id)),
                           instance, nullptr);
  }

  bool Create_Edit() {
    HWND parent = Edit_Parent();
    if (!parent) return false;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    const char* edit_class = form_ == Editor_Form::Windows_11 ? Nested_Edit_Class : "Edit";
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, edit_class, "", style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(Edit_Id)),
                                GetModuleHandleA(nullptr), nullptr);
    if (!edit) return false;
    font_.Reset(Create_Gothic_Font());
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    SendMessageA(edit, EM_SETLIMITTEXT, Edit_Limit_Bytes, 0);
    return true;
  }

  // Released after the edit child, which is gone with the window.
  Font_Handle font_;
  bool quit_on_close_;
  Editor_Form form_;
  bool created_ = false;
};

// Notepad's own word for the running system. Systems the channel does not know
// (Win32s, say) get the word of the newer ones, so that the window still has a name.
Text Word_For_This_System() { return Notepad_Word(Get_OS_Name()).value_or(u"メモ帳"); }

// The file's bytes as they are (code page 932). False when it cannot be read.
bool Read_File(const Text& path, std::string& bytes) {
  const std::string ansi = To_Ansi(path);
  const File_Handle file(CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) {
    bytes.append(buffer, got);
  }
  return ok;
}

// A file that cannot be read is said so; the window keeps the file's caption,
// so that it is never taken for an untitled Notepad.
void Load_File(HWND window, const Text& path) {
  std::string bytes;
  if (!Read_File(path, bytes)) {
    Message_Box(u"『" + path + u"』を開けません。", Message_Buttons::Ok, u"", window);
    return;
  }
  SetWindowTextA(Editor_Edit(window), bytes.c_str());
}

}  // namespace

HWND Editor_Edit(HWND window) {
  if (HWND edit = GetDlgItem(window, Edit_Id)) return edit;
  HWND box = GetDlgItem(window, Text_Box_Id);
  return box ? GetDlgItem(box, Edit_Id) : nullptr;
}

void Show_Editor_File(HWND window, Text_View arguments) {
  const Text file = Editor_File_Argument(arguments);
  if (file.empty()) return;
  SetWindowTextA(window, To_Ansi(Notepad_Caption(file, Word_For_This_System())).c_str());
  Load_File(window, file);
}

HWND Create_Editor_Window(HINSTANCE instance, Text_View arguments, int show, bool quit_on_close,
                          Editor_Form form) {
  const Text file = Editor_File_Argument(arguments);
  const std::string caption = To_Ansi(Notepad_Caption(file, Word_For_This_System()));
  auto* editor = new Editor_Window(quit_on_close, form);
  if (!editor->Create(instance, caption)) {
    delete editor;
    return nullptr;
  }
  HWND window = editor->Handle();
  ShowWindow(window, show);
  UpdateWindow(window);
  SetForegroundWindow(window);
  if (!file.empty()) Load_File(window, file);
  return window;
}

}  // namespace glyphora
