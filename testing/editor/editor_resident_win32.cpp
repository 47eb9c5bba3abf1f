// The resident editor. It watches the system's list of processes, and the
// moment a new notepad.exe appears, before that process has even finished
// loading, it opens an untitled editor window on its behalf. When the new
// process itself gets going, it hands over its show state, current folder and
// command line (WM_COPYDATA to the resident's hidden window) and ends; a
// command line that names a file turns the window into that file's.
#include "testing/editor/editor_resident_win32.h"

#include <tlhelp32.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/ansi.h"
#include "platform/win32_handles.h"
#include "platform/window_win32.h"
#include "testing/editor/editor_role.h"
#include "testing/editor/editor_window_win32.h"

namespace glyphora {

namespace {

// Tells a hand-over apart from any other WM_COPYDATA.
constexpr ULONG_PTR Handoff_Tag = 0x476C4864;  // "GlHd"
// How often the list of processes is looked at: small beside the 3.1 s that
// a program gives a Notepad it starts.
constexpr DWORD Poll_Ms = 25;
constexpr char Editor_Exe_Name[] = "notepad.exe";

struct Request {
  DWORD process_id = 0;
  int32_t show = SW_SHOWNORMAL;
  std::string folder;
  std::string arguments;
};

// The request's bytes: the process id and the show state (4 bytes each), then
// the folder and the command line, each ended by a NUL.
std::string Pack_Request(const Request& request) {
  std::string bytes(2 * sizeof(uint32_t), '\0');
  const uint32_t process_id = request.process_id;
  std::memcpy(bytes.data(), &process_id, sizeof process_id);
  std::memcpy(bytes.data() + sizeof process_id, &request.show, sizeof request.show);
  bytes.append(request.folder).push_back('\0');
  bytes.append(request.arguments).push_back('\0');
  return bytes;
}

bool Unpack_Request(const COPYDATASTRUCT& data, Request& request) {
  const char* bytes = static_cast<const char*>(data.lpData);
  const size_t size = data.cbData;
  constexpr size_t fixed = 2 * sizeof(uint32_t);
  if (data.dwData != Handoff_Tag || bytes == nullptr || size < fixed + 2 || bytes[size - 1] != '\0') {
    return false;
  }
  uint32_t process_id = 0;
  std::memcpy(&process_id, bytes, sizeof process_id);
  request.process_id = process_id;
  std::memcpy(&request.show, bytes + sizeof process_id, sizeof request.show);
  const char* folder = bytes + fixed;
  const size_t folder_length = strnlen(folder, size - fixed);
  if (fixed + folder_length + 1 >= size) return false;
  request.folder.assign(folder, folder_length);
  request.arguments = folder + folder_length + 1;
  return true;
}

struct Resident_State {
  HINSTANCE instance;
  Editor_Form form;
  std::set<DWORD> known;                // every notepad.exe seen, served or not
  std::map<DWORD, HWND> window_of;      // the window opened for each process
};

// The ids of the notepad.exe processes running now.
std::vector<DWORD> Editor_Processes() {
  std::vector<DWORD> found;
  // Like CreateFile's, a failed snapshot is INVALID_HANDLE_VALUE, not null.
  const File_Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.Get(), &entry); more;
       more = Process32Next(snapshot.Get(), &entry)) {
    if (lstrcmpiA(entry.szExeFile, Editor_Exe_Name) == 0) found.push_back(entry.th32ProcessID);
  }
  return found;
}

HWND Open_Window(Resident_State& state, DWORD process_id, Text_View arguments, int show) {
  state.known.insert(process_id);
  HWND editor = Create_Editor_Window(state.instance, arguments, show, false, state.form);
  if (editor) state.window_of[process_id] = editor;
  return editor;
}

// An untitled window for every notepad.exe that has appeared since the last look.
void Serve_New_Processes(Resident_State& state) {
  for (const DWORD process_id : Editor_Processes()) {
    if (state.known.count(process_id) == 0) Open_Window(state, process_id, u"", SW_SHOWNORMAL);
  }
}

// The hand-over of a started editor: its window is there already, unless the
// process came and went between two looks; a file it names is shown in it, as
// seen from the folder the editor was started in.
LRESULT Take_Hand_Over(Resident_State& state, const COPYDATASTRUCT& data) {
  Request request;
  if (!Unpack_Request(data, request)) return FALSE;
  if (!request.folder.empty()) SetCurrentDirectoryA(request.folder.c_str());
  const Text arguments = From_Ansi(request.arguments);
  const auto opened = state.window_of.find(request.process_id);
  if (opened == state.window_of.end()) {
    return Open_Window(state, request.process_id, arguments, request.show) ? TRUE : FALSE;
  }
  if (!IsWindow(opened->second)) return FALSE;
  Show_Editor_File(opened->second, arguments);
  return TRUE;
}

// The resident's hidden window, which takes the hand-overs.
class Resident_Window final : public Window {
 public:
  explicit Resident_Window(Resident_State& state) : state_(state) {}
  ~Resident_Window() override { Destroy(); }
  Resident_Window(const Resident_Window&) = delete;
  Resident_Window& operator=(const Resident_Window&) = delete;

  // Hidden and top-level, so that FindWindow finds it by class and name.
  bool Create(HINSTANCE instance, const std::string& name) {
    return Register_Class(instance, Window_Class{Editor_Resident_Class}) &&
           Create_Window(0, Editor_Resident_Class, Text(name.begin(), name.end()), WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                         nullptr, instance);
  }

 private:
  LRESULT Handle_Message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_COPYDATA:
        return Take_Hand_Over(state_, *reinterpret_cast<const COPYDATASTRUCT*>(lparam));
      case WM_CLOSE:
        Destroy();
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  Resident_State& state_;
};

// True once a window has been opened and every one of them is closed again.
bool All_Served_Windows_Closed(const Resident_State& state) {
  if (state.window_of.empty()) return false;
  for (const auto& [process_id, window] : state.window_of) {
    if (IsWindow(window)) return false;
  }
  return true;
}

// Handles what has come in; false once the resident is to end.
bool Pump_Messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

}  // namespace

int Run_Resident_Editor(HINSTANCE instance, const std::string& name, Editor_Form form) {
  Resident_State state{instance, form, {}, {}};
  // The editors already running, this one among them, are not ours to serve.
  for (const DWORD process_id : Editor_Processes()) state.known.insert(process_id);
  Resident_Window resident(state);
  if (!resident.Create(instance, name)) return 1;
  while (Pump_Messages()) {
    Serve_New_Processes(state);
    if (All_Served_Windows_Closed(state)) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, Poll_Ms, QS_ALLINPUT);
  }
  return 0;
}

bool Hand_Over_To_Resident(const std::string& name, const std::string& arguments, int show) {
  HWND resident = FindWindowA(Editor_Resident_Class, name.c_str());
  if (!resident) return false;
  Request request;
  request.process_id = GetCurrentProcessId();
  request.show = show;
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  request.folder.assign(folder, length < sizeof folder ? length : 0);
  request.arguments = arguments;
  const std::string bytes = Pack_Request(request);
  COPYDATASTRUCT data{};
  data.dwData = Handoff_Tag;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = const_cast<char*>(bytes.data());
  DWORD_PTR taken = FALSE;
  return SendMessageTimeoutA(resident, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL, 60000, &taken) != 0 &&
         taken == TRUE;
}

}  // namespace glyphora
