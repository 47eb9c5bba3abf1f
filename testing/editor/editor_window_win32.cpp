// The editor's window: caption, edit child, font, and the file it shows.
#include "testing/editor/editor_window_win32.h"

#include <string>

#include "notepad/notepad_find.h"
#include "notepad/system_win32.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"
#include "platform/win32_handles.h"
#include "platform/window_win32.h"
#include "testing/editor/editor_command_line.h"
#include "testing/editor/editor_language.h"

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

HFONT Create_Gothic_Font() {
  return Create_Font_Named(Font_Height, FW_NORMAL, false, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN,
                           u"ＭＳ ゴシック");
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
      return Default_Window_Procedure(box, message, wparam, lparam);
  }
}

// The classes of Windows 11's form, once per instance: the text box, and the
// nested edit area, which is the system's "Edit" under Windows 11's class name,
// so that it takes the same messages.
// The system's "Edit" under another name: its record, with the A or the W
// window procedure as the editor's windows are A or W ones (system_text_win32.h).
// The editor is never shipped, so it may import the W functions.
bool Register_Edit_As(HINSTANCE instance, const char* name) {
  if (Texts_Are_Wide()) {
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof edit;
    if (!GetClassInfoExW(nullptr, L"Edit", &edit)) return false;
    const std::wstring wide_name(name, name + std::char_traits<char>::length(name));
    edit.hInstance = instance;
    edit.lpszClassName = wide_name.c_str();
    return RegisterClassExW(&edit) != 0;
  }
  WNDCLASSEXA edit{};
  edit.cbSize = sizeof edit;
  if (!GetClassInfoExA(nullptr, "Edit", &edit)) return false;
  edit.hInstance = instance;
  edit.lpszClassName = name;
  return RegisterClassExA(&edit) != 0;
}

bool Register_Windows_11_Classes(HINSTANCE instance) {
  if (Class_Is_Registered(instance, Nested_Edit_Class)) return true;
  return Register_Window_Class({Text_Box_Class, Text_Box_Procedure, instance, 0,
                                LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW))}) &&
         Register_Edit_As(instance, Nested_Edit_Class);
}

// One editor window. The object lives as long as its window and deletes
// itself when the window is gone.
class Editor_Window final : public Window {
 public:
  Editor_Window(bool quit_on_close, Editor_Form form) : quit_on_close_(quit_on_close), form_(form) {}

  bool Create(HINSTANCE instance, Text_View caption) {
    const Window_Class editor_class{Editor_Window_Class, 0,
                                    LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                                    LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)),
                                    nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)};
    // The caption is given once the edit area exists: the channel finds the
    // window by its caption and takes its edit area at once, and a window
    // seen by its caption while it was still being built had none yet.
    created_ = Register_Class(instance, editor_class) &&
               Create_Window(0, Editor_Window_Class, u"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, Initial_Width, Initial_Height, nullptr, nullptr,
                             instance);
    if (created_) Set_Window_Text(Handle(), caption);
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
    return Create_Window_Ex(0, Text_Box_Class, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            0, 0, Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(Text_Box_Id)), instance,
                            nullptr);
  }

  bool Create_Edit() {
    HWND parent = Edit_Parent();
    if (!parent) return false;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    const char* edit_class = form_ == Editor_Form::Windows_11 ? Nested_Edit_Class : "Edit";
    // A Unicode edit area on NT, as Notepad's is there: text sent with
    // SendMessageW arrives whole whatever the system's code page.
    HWND edit = Create_Window_Ex(WS_EX_CLIENTEDGE, edit_class, u"", style, 0, 0, 0, 0, parent,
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

// The caption of the language the editor plays (editor_language.h).
Text Caption_For(Text_View file) {
  char value[64] = {};
  const DWORD length = GetEnvironmentVariableA(Editor_Language_Variable, value, sizeof value);
  const Editor_Language language = Editor_Language_Of(
      length < sizeof value ? std::string_view(value, length) : std::string_view());
  if (language == Editor_Language::Japanese) return Notepad_Caption(file, Word_For_This_System());
  return Foreign_Notepad_Caption(file, language);
}

// The file's bytes as they are (code page 932). False when it cannot be read.
bool Read_File(const Text& path, std::string& bytes) {
  const File_Handle file(Create_File(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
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
  Set_Window_Text(window, Caption_For(file));
  Load_File(window, file);
}

HWND Create_Editor_Window(HINSTANCE instance, Text_View arguments, int show, bool quit_on_close,
                          Editor_Form form) {
  const Text file = Editor_File_Argument(arguments);
  const Text caption = Caption_For(file);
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
