// The editor's window: caption, edit child, font, and the file it shows.
#include "editor/editor_window_win32.h"

#include <string>

#include "editor/editor_command_line.h"
#include "notepad/notepad_find.h"
#include "notepad/system_win32.h"
#include "platform/ansi.h"
#include "platform/runtime.h"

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

// What each window owns, kept in its user data.
struct Window_State {
  HFONT font = nullptr;
  bool quit_on_close = false;
};

HFONT Create_Gothic_Font() {
  LOGFONTA font{};
  font.lfHeight = Font_Height;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynA(font.lfFaceName, Gothic_Face, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

bool Create_Edit(HWND window, Window_State& state) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                      ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", style, 0, 0, 0, 0, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(Edit_Id)),
                              GetModuleHandleA(nullptr), nullptr);
  if (!edit) return false;
  state.font = Create_Gothic_Font();
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  SendMessageA(edit, EM_SETLIMITTEXT, Edit_Limit_Bytes, 0);
  return true;
}

Window_State* State_Of(HWND window) {
  return reinterpret_cast<Window_State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Destroy_State(HWND window) {
  Window_State* state = State_Of(window);
  if (!state) return;
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (state->font) DeleteObject(state->font);
  if (state->quit_on_close) PostQuitMessage(0);
  delete state;
}

LRESULT CALLBACK Editor_Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      auto* state = static_cast<Window_State*>(create->lpCreateParams);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
      return Create_Edit(window, *state) ? 0 : -1;
    }
    case WM_SIZE:
      MoveWindow(Editor_Edit(window), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(Editor_Edit(window));
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);  // nothing is ever saved, so nothing is asked
      return 0;
    case WM_NCDESTROY:
      Destroy_State(window);
      return DefWindowProcA(window, message, wparam, lparam);
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

bool Register_Editor_Class(HINSTANCE instance) {
  WNDCLASSA existing{};
  if (GetClassInfoA(instance, Editor_Window_Class, &existing)) return true;
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = Editor_Proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = Editor_Window_Class;
  return RegisterClassA(&window_class) != 0;
}

// Notepad's own word for the running system. Systems the channel does not know
// get the word of the newer ones, so that the window still has a name.
Text Word_For_This_System() { return Notepad_Word(Get_OS_Name()).value_or(u"メモ帳"); }

// The file's bytes as they are (code page 932). False when it cannot be read.
bool Read_File(const Text& path, std::string& bytes) {
  const std::string ansi = To_Ansi(path);
  HANDLE file = CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(file);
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
  if (!Register_Editor_Class(instance)) return nullptr;
  const Text file = Editor_File_Argument(arguments);
  const std::string caption = To_Ansi(Notepad_Caption(file, Word_For_This_System()));
  auto* state = new Window_State{nullptr, quit_on_close};
  HWND window = CreateWindowExA(0, Editor_Window_Class, caption.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, Initial_Width, Initial_Height,
                                nullptr, nullptr, instance, state);
  if (!window) return nullptr;  // WM_NCDESTROY has released the state
  ShowWindow(window, show);
  UpdateWindow(window);
  SetForegroundWindow(window);
  if (!file.empty()) Load_File(window, file);
  return window;
}

}  // namespace glyphora
