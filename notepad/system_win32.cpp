// Module System on Win32.
#include "notepad/system_win32.h"

#include <string>
#include <utility>

#include "notepad/window_match.h"
#include "platform/ansi.h"
#include "platform/runtime.h"

namespace glyphora {

namespace {

// The record layout the system expects; a smaller size is refused.
constexpr DWORD Version_Record_Size = 148;
// Five 4-byte numbers and a 128-byte text make 20 + 128 = 148, so a changed packing or the wide
// record stops the build here.
static_assert(sizeof(OSVERSIONINFOA) == Version_Record_Size);

// The readers hand the system a buffer of this many NULs and a size one less.
constexpr size_t Caption_Buffer_Characters = 101;
constexpr size_t Class_Buffer_Characters = 100;

class System_Version_Query : public Os_Version_Query {
 public:
  Os_Version Ask() override { return Query_Windows_Version(); }
};

Os_Name_Cache os_name_cache;

// The last search's patterns and result. One search at a time: the program
// has one thread and never searches from inside a search.
Window_Search_State search_state;

// Each text is fetched from the system only when the matching rules ask for it.
class Win32_Window_Texts : public Window_Texts {
 public:
  Text Caption(Window_Handle window) override {
    return Get_Win_Text(reinterpret_cast<HWND>(window));
  }
  Text Class_Name(Window_Handle window) override {
    return Get_Win_Class(reinterpret_cast<HWND>(window));
  }
};

// GetWindowTextA and GetClassNameA take the same arguments and both return the length copied, so
// either can be passed as the reader.
template <typename Reader>
Text Read_Window_Text(HWND window, size_t characters, Reader read) {
  std::string buffer = To_Ansi(Text(characters, u'\0'));
  // The size passed counts the closing NUL: for a caption, 101 characters give a size of 100, so
  // 99 bytes of text at most.
  const int copied = read(window, buffer.data(), static_cast<int>(characters - 1));
  // Zero stands for an empty text as well as for a failed call, such as a window closed during the
  // search; both give an empty text.
  if (copied <= 0) return {};
  return From_Ansi_Buffer(buffer.data(), buffer.size());
}

// Each collecting search has its own patterns here, so it leaves search_state alone.
struct Collected_Windows {
  Window_Search_State search;
  std::vector<HWND> windows;
};

// The pointer in `data` is to a local of Find_All_Wild_Windows, which stays valid because
// EnumWindows returns only after its last callback.
BOOL CALLBACK Collect_Matching_Window(HWND window, LPARAM data) {
  auto* collected = reinterpret_cast<Collected_Windows*>(data);
  Win32_Window_Texts texts;
  if (Window_Matches(collected->search, reinterpret_cast<Window_Handle>(window), texts)) {
    collected->windows.push_back(window);
  }
  // TRUE even after a match, so that the later windows are visited too.
  return TRUE;
}

}  // namespace

Os_Version Query_Windows_Version() {
  OSVERSIONINFOA record{};
  record.dwOSVersionInfoSize = Version_Record_Size;
  GetVersionExA(&record);  // a failed query leaves the record cleared: "Win32s"
  Os_Version version;
  version.platform_id = static_cast<int32_t>(record.dwPlatformId);
  version.major = record.dwMajorVersion;
  version.minor = record.dwMinorVersion;
  version.build = record.dwBuildNumber;
  return version;
}

Text Get_OS_Name() {
  System_Version_Query query;
  return os_name_cache.Get(query);
}

HWND Find_Wild_Window(Text class_pattern, Text caption_pattern) {
  if (class_pattern.empty() && caption_pattern.empty()) {
    Message_Box(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Find_Wild_Window&()");
    End_At_Once();
  }
  search_state.caption_pattern = std::move(caption_pattern);
  search_state.class_pattern = std::move(class_pattern);
  // The state outlives the call: without this reset, a search that matches nothing would return
  // the window of the one before.
  search_state.found = 0;
  int32_t unused_extra = 0;
  // The return value is no sign of failure, as EnumWindows also returns FALSE when the callback
  // stops it; the result is read from search_state.
  EnumWindows(Find_Wild_Window_Proc, reinterpret_cast<LPARAM>(&unused_extra));
  return reinterpret_cast<HWND>(search_state.found);
}

BOOL CALLBACK Find_Wild_Window_Proc(HWND window, LPARAM /*extra*/) {
  Win32_Window_Texts texts;
  return Search_Step(search_state, reinterpret_cast<Window_Handle>(window), texts) ? TRUE : FALSE;
}

std::vector<HWND> Find_All_Wild_Windows(Text_View class_pattern, Text_View caption_pattern) {
  Collected_Windows collected;
  collected.search.caption_pattern = Text(caption_pattern);
  collected.search.class_pattern = Text(class_pattern);
  EnumWindows(Collect_Matching_Window, reinterpret_cast<LPARAM>(&collected));
  return collected.windows;
}

Text Get_Win_Text(HWND window) {
  return Read_Window_Text(window, Caption_Buffer_Characters, GetWindowTextA);
}

Text Get_Win_Class(HWND window) {
  return Read_Window_Text(window, Class_Buffer_Characters, GetClassNameA);
}

}  // namespace glyphora
