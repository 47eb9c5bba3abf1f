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

// One editor window. The object lives as long as its window and deletes
// itself when the window is gone.
class Editor_Window final : public Window {
 public:
  explicit Editor_Window(bool quit_on_close) : quit_on_close_(quit_on_close) {}

  bool Create(HINSTANCE instance, const std::string& caption) {
    const Window_Class editor_class{Editor_Window_Class, 0,
                                    LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)),
                                    LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)),
                                    nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)};
    created_ = Register_Class(instance, editor_class) &&
               Create_Window(0, Editor_Window_Class, caption.c_str(), WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, Initial_Width, Initial_Height, nullptr,
                             nullptr, instance);
    return created_;
  }

 private:
  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_CREATE:
        return Create_Edit() ? 0 : -1;
      case WM_SIZE:
        MoveWindow(Editor_Edit(Handle()), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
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

  bool Create_Edit() {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", style, 0, 0, 0, 0, Handle(),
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
  bool created_ = false;
};

// Notepad's own word for the running system. Systems the channel does not know
// get the word of the newer ones, so that the window still has a name.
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

HWND Editor_Edit(HWND window) { return GetDlgItem(window, Edit_Id); }

HWND Create_Editor_Window(HINSTANCE instance, Text_View arguments, int show, bool quit_on_close) {
  const Text file = Editor_File_Argument(arguments);
  const std::string caption = To_Ansi(Notepad_Caption(file, Word_For_This_System()));
  auto* editor = new Editor_Window(quit_on_close);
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
