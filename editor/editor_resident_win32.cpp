// The resident editor: a hidden window that takes WM_COPYDATA requests, each
// the show state, the current folder and the command line of an editor that
// was started, and opens that editor's window here.
#include "editor/editor_resident_win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor_role.h"
#include "editor/editor_window_win32.h"
#include "platform/ansi.h"

namespace glyphora {

namespace {

// Tells a hand-over apart from any other WM_COPYDATA.
constexpr ULONG_PTR Handoff_Tag = 0x476C4864;  // "GlHd"

// The request's bytes: the show state (4 bytes), then the folder and the
// command line, each ended by a NUL.
std::string Pack_Request(int show, const std::string& folder, const std::string& arguments) {
  std::string bytes(sizeof(int32_t), '\0');
  const auto show_value = static_cast<int32_t>(show);
  std::memcpy(bytes.data(), &show_value, sizeof show_value);
  bytes.append(folder).push_back('\0');
  bytes.append(arguments).push_back('\0');
  return bytes;
}

struct Request {
  int show = SW_SHOWNORMAL;
  std::string folder;
  std::string arguments;
};

bool Unpack_Request(const COPYDATASTRUCT& data, Request& request) {
  const char* bytes = static_cast<const char*>(data.lpData);
  const size_t size = data.cbData;
  if (data.dwData != Handoff_Tag || bytes == nullptr || size < sizeof(int32_t) + 2 ||
      bytes[size - 1] != '\0') {
    return false;
  }
  int32_t show = 0;
  std::memcpy(&show, bytes, sizeof show);
  request.show = show;
  const char* folder = bytes + sizeof show;
  const size_t folder_length = strnlen(folder, size - sizeof show);
  if (sizeof show + folder_length + 1 >= size) return false;
  request.folder.assign(folder, folder_length);
  request.arguments = folder + folder_length + 1;
  return true;
}

struct Resident_State {
  HINSTANCE instance;
  Editor_Form form;
  std::vector<HWND> editors;
  bool served = false;
};

Resident_State* State_Of(HWND window) {
  return reinterpret_cast<Resident_State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Opens the requested window in the folder the started editor was in, so that
// a relative file name means the same file.
LRESULT Open_Requested(Resident_State& state, const COPYDATASTRUCT& data) {
  Request request;
  if (!Unpack_Request(data, request)) return FALSE;
  if (!request.folder.empty()) SetCurrentDirectoryA(request.folder.c_str());
  HWND editor = Create_Editor_Window(state.instance, From_Ansi(request.arguments), request.show,
                                     false, state.form);
  if (!editor) return FALSE;
  state.editors.push_back(editor);
  state.served = true;
  return TRUE;
}

LRESULT CALLBACK Resident_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_COPYDATA:
      return Open_Requested(*State_Of(window), *reinterpret_cast<const COPYDATASTRUCT*>(lparam));
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// True once an editor has been opened and every one of them is closed again.
bool All_Served_Editors_Closed(Resident_State& state) {
  auto& editors = state.editors;
  editors.erase(std::remove_if(editors.begin(), editors.end(), [](HWND w) { return !IsWindow(w); }),
                editors.end());
  return state.served && editors.empty();
}

}  // namespace

int Run_Resident_Editor(HINSTANCE instance, const std::string& name, Editor_Form form) {
  WNDCLASSA resident_class{};
  resident_class.lpfnWndProc = Resident_Procedure;
  resident_class.hInstance = instance;
  resident_class.lpszClassName = Editor_Resident_Class;
  if (!RegisterClassA(&resident_class)) return 1;
  Resident_State state{instance, form, {}, false};
  // Hidden and top-level, so that FindWindow finds it by class and name.
  HWND resident = CreateWindowA(Editor_Resident_Class, name.c_str(), WS_OVERLAPPED, 0, 0, 0, 0,
                                nullptr, nullptr, instance, &state);
  if (!resident) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (All_Served_Editors_Closed(state)) break;
  }
  if (IsWindow(resident)) DestroyWindow(resident);
  return 0;
}

bool Hand_Over_To_Resident(const std::string& name, const std::string& arguments, int show) {
  HWND resident = FindWindowA(Editor_Resident_Class, name.c_str());
  if (!resident) return false;
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  const std::string request =
      Pack_Request(show, std::string(folder, length < sizeof folder ? length : 0), arguments);
  COPYDATASTRUCT data{};
  data.dwData = Handoff_Tag;
  data.cbData = static_cast<DWORD>(request.size());
  data.lpData = const_cast<char*>(request.data());
  DWORD_PTR opened = FALSE;
  // The resident answers as soon as the window is up; a resident that hangs is
  // given up on, and this editor then opens its own window.
  return SendMessageTimeoutA(resident, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL, 60000, &opened) != 0 &&
         opened == TRUE;
}

}  // namespace glyphora
