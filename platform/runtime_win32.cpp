/*
 * Wraps Windows services behind plain texts and optional results, leaving the choice between
 * UTF-16 and ANSI calls to the functions of system_text_win32.h. The program's facts are read once
 * and kept for the run. Drive and directory changes work together through hidden environment
 * variables: Set_Current_Directory records where a drive stands, and Set_Current_Drive relies on
 * that record to return there.
 */
#include "platform/runtime.h"

#include <string>

#include "platform/system_text_win32.h"
#include "platform/win32_handles.h"

namespace glyphora {

Message_Answer Message_Box(Text_View text, Message_Buttons buttons, Text_View caption, HWND owner) {
  const UINT type = buttons == Message_Buttons::Yes_No ? MB_YESNO : MB_OK;
  // With no active window either, the owner stays null and the box has none.
  if (!owner) owner = GetActiveWindow();
  const int pressed =
      Show_Message_Box(owner, text, caption.empty() ? Text_View(Application_Title) : caption, type);
  switch (pressed) {
    case IDOK: return Message_Answer::Ok;
    case IDYES: return Message_Answer::Yes;
    case IDNO: return Message_Answer::No;
    default: return Message_Answer::Failed;
  }
}

void End_At_Once() { ExitProcess(0); }

bool Process_Pending_Events() {
  MSG msg;
  while (Peek_Message(msg)) {
    if (msg.message == WM_QUIT) {
      // Peek_Message removes what it finds, so without this post the exit code would be lost and
      // the main loop would wait on.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    Dispatch_Message(msg);
  }
  return true;
}

std::optional<DWORD> Start_Program(Text_View command_line) {
  PROCESS_INFORMATION process{};
  // The program started gets the system's usual error mode, not ours.
  if (!Create_Process(command_line, CREATE_DEFAULT_ERROR_MODE, SW_SHOWNORMAL, process)) {
    return std::nullopt;
  }
  // Nothing waits for the program: both handles go at once.
  const Kernel_Handle thread(process.hThread);
  const Kernel_Handle started(process.hProcess);
  return process.dwProcessId;
}

namespace {

void Read_Version(Text_View module_path, Program_Facts& facts) {
  const std::optional<VS_FIXEDFILEINFO> info = File_Version(module_path);
  // Without a version resource the three numbers stay 0.
  if (!info) return;
  facts.major = HIWORD(info->dwFileVersionMS);
  facts.minor = LOWORD(info->dwFileVersionMS);
  facts.revision = HIWORD(info->dwFileVersionLS);
}

Program_Facts Read_Program_Facts() {
  Program_Facts facts;
  facts.instance = GetModuleHandleA(nullptr);
  const Text full = Module_File_Name(nullptr);
  const size_t slash = full.find_last_of(u'\\');
  Text folder = slash == Text::npos ? Text() : full.substr(0, slash);
  if (folder.size() == 2 && folder[1] == u':') folder += u'\\';  // a drive's root keeps its "\"
  Text file = slash == Text::npos ? full : full.substr(slash + 1);
  // Only the last extension is cut: "a.b.exe" gives "a.b".
  const size_t dot = file.find_last_of(u'.');
  facts.folder = folder;
  facts.name = dot == Text::npos ? file : file.substr(0, dot);
  Read_Version(full, facts);
  return facts;
}

}  // namespace

const Program_Facts& Program() {
  static const Program_Facts facts = Read_Program_Facts();
  return facts;
}

Text Current_Directory() { return Current_Directory_Text(); }

bool Set_Current_Drive(char16_t letter) {
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - 0x20);
  if (letter < u'A' || letter > u'Z') return false;
  // Each drive keeps its own current directory in the hidden "=X:" variable.
  const char16_t drive[3] = {letter, u':', u'\0'};
  // A drive given without a "\" means its current directory, not its root.
  return Set_Current_Directory_Text(drive);
}

bool Set_Current_Directory(Text_View path) {
  if (!Set_Current_Directory_Text(path)) return false;
  // Remember it as its drive's current directory in the hidden "=X:" variable,
  // as the C runtime's chdir does, so that coming back to the drive finds it.
  const Text now = Current_Directory_Text();
  // A network path such as \\server\share has no drive letter, so there is nothing to record.
  if (now.size() >= 2 && now[1] == u':') {
    char16_t letter = now[0];
    if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - u'a' + u'A');
    const char16_t variable[4] = {u'=', letter, u':', u'\0'};
    Set_Environment_Text(variable, now);
  }
  return true;
}

Text First_Directory_Entry(Text_View pattern, unsigned include) {
  Text query(pattern);
  if (query.empty()) return {};
  // "C:\pics\" becomes "C:\pics\*.*", which matches names without a dot too.
  if (query.back() == u'\\' || query.back() == u':') query += u"*.*";
  const unsigned filtered = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  Directory_Listing listing;
  for (auto entry = listing.Open(query); entry; entry = listing.Next()) {
    if (entry->name == u"." || entry->name == u"..") continue;
    // A plain file has none of the three filtered bits and passes; a hidden folder needs both its
    // bits in include.
    if ((entry->attributes & filtered & ~include) != 0) continue;
    return entry->name;
  }
  return {};
}

Text Error_Text(DWORD error) {
  Text text = System_Error_Text(error);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
    text.pop_back();
  }
  // A code the system has no text for still gives one, such as "error 99999".
  if (text.empty()) {
    const std::string code = "error " + std::to_string(error);
    text.assign(code.begin(), code.end());
  }
  return text;
}

}  // namespace glyphora
