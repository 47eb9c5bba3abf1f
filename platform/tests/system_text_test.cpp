// The boundary where texts cross into Win32, on both of its paths in one
// program: the W entry points, as the rig's NT system takes them, and the A
// ones through code page 932, as on Windows 95 and 98 (Ansi_Texts_For_Tests).
// What the system got is read back through the W functions directly, so that a
// text mangled the same way there and back cannot pass.
#include "platform/system_text_win32.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/win32_handles.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::Scratch_Folder;
using testing::Text_Path;

// Gives UTF-16 even while the A path is in use, so the checks ask the system through W calls that
// do not depend on the path under test.
std::wstring Wide(Text_View text) { return System_String<wchar_t>(text); }
Text From_Wide(const wchar_t* text) { return From_System(std::wstring_view(text)); }

// Reads at most 511 units, since the buffer's last place goes to the terminator. A length of zero
// means an untitled window or a failed call, and both give an empty text.
Text Wide_Window_Text(HWND window) {
  wchar_t text[512] = {};
  const int length = GetWindowTextW(window, text, 512);
  return Text(text, text + (length > 0 ? length : 0));
}

// A folder counts as well as a file, and any failure to read the attributes counts as absent.
bool Exists(Text_View path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A text and what the system holds after it took that text: the same on the
// W path; on the A path, what code page 932 lacks comes back as "?".
struct Text_Case {
  const char* what;
  Text text;
  Text through_ansi;
};

// In code page 932, 表, ソ and 能 are 95 5C, 83 5C and 94 5C: the second byte equals a backslash, so
// code walking the bytes one at a time would take it for the real backslash that the text also
// holds. In the last case each of the three Hangul syllables becomes one "?", while the space and
// 猫 survive.
const Text_Case Text_Cases[] = {
    {"kanji and kana", u"無題 - メモ帳", u"無題 - メモ帳"},
    {"half-width kana", u"ｾｸｼｮﾝ｢a｣", u"ｾｸｼｮﾝ｢a｣"},
    {"0x5C trail bytes", u"表示ソフト\\能", u"表示ソフト\\能"},
    {"beyond code page 932", u"고양이 猫", u"??? 猫"},
};

// The body runs only if SetUp finds the requested path in use; otherwise Expected could pick the
// wrong column of a case and the comparisons would mean nothing.
class System_Text : public ::testing::TestWithParam<Text_Path> {
 protected:
  void SetUp() override { ASSERT_TRUE(path_.In_Use()); }

  bool Wide_Path() const { return path_.Wide(); }
  const Text& Expected(const Text_Case& c) const { return Wide_Path() ? c.text : c.through_ansi; }

  // GetParam is valid while the members are initialised, so the path is chosen before SetUp checks
  // it, and the member holds it until the fixture is destroyed.
  testing::On_Text_Path path_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Path, System_Text, testing::Both_Text_Paths, testing::Text_Path_Name);

// The scopes nest: when the inner object goes, the A path must stay because the outer one still
// lives, and only the end of the outer one brings W back. The first assertion fixes the starting
// point, without which the last check would prove nothing.
TEST(Ansi_Texts_For_Tests, TakesTheAPathWhileItLivesAndGivesItBack) {
  ASSERT_TRUE(Texts_Are_Wide()) << "the rig plays Windows 2000, an NT system";
  {
    const Ansi_Texts_For_Tests outer;
    EXPECT_FALSE(Texts_Are_Wide());
    {
      const Ansi_Texts_For_Tests inner;
      EXPECT_FALSE(Texts_Are_Wide());
    }
    EXPECT_FALSE(Texts_Are_Wide());
  }
  EXPECT_TRUE(Texts_Are_Wide());
}

// A buffer's text ends at its first null, so the "c" behind it is left out, or at the given size
// when there is no null, as with the two-unit "xy". In the A buffer 95 5C must be read as one
// character, 表.
TEST(System_String, IsTheUnitsForWAndTheCodePage932BytesForA) {
  EXPECT_EQ(System_String<wchar_t>(u"表示"), L"表示");
  EXPECT_EQ(System_String<char>(u"表示"), "\x95\x5C\x8E\xA6");
  EXPECT_EQ(From_System(std::wstring_view(L"고양이")), u"고양이");
  EXPECT_EQ(From_System(std::string_view("\xB1\xB2")), u"ｱｲ");
  const wchar_t wide_buffer[6] = {L'a', L'表', L'\0', L'c'};
  EXPECT_EQ(From_System_Buffer(wide_buffer, 6), u"a表");
  const char ansi_buffer[6] = {'a', '\x95', '\x5C', '\0', 'c'};
  EXPECT_EQ(From_System_Buffer(ansi_buffer, 6), u"a表");
  const wchar_t unterminated[2] = {L'x', L'y'};
  EXPECT_EQ(From_System_Buffer(unterminated, 2), u"xy");
}

// The same error's text on both paths: the A one through code page 932.
TEST(System_Error_Text, IsTheSameOnBothPaths) {
  const Text wide = System_Error_Text(ERROR_FILE_NOT_FOUND);
  Text ansi;
  {
    const Ansi_Texts_For_Tests on_ansi;
    ansi = System_Error_Text(ERROR_FILE_NOT_FOUND);
  }
  // Two failed lookups would both be empty and compare equal, so the W text has to hold something
  // first.
  EXPECT_FALSE(wide.empty());
  EXPECT_EQ(ansi, wide) << Text_To_Utf8(ansi) << " vs " << Text_To_Utf8(wide);
}

// ---- Windows, their classes and texts, and the message loop ----

struct Seen_Message {
  UINT message = 0;
  WPARAM wparam = 0;
};
// Shared by the window procedure and the tests, since the procedure has no test object to write
// to. A window's procedure runs on the thread that created it, so no lock is needed. The contents
// outlive a test, so a test clears them before it posts.
std::vector<Seen_Message> seen_messages;

LRESULT CALLBACK Test_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only WM_APP is recorded; the messages that creating and destroying a window brings would
  // otherwise upset the expected count.
  if (message == WM_APP) seen_messages.push_back({message, wparam});
  return Default_Window_Procedure(window, message, wparam, lparam);
}

// A class of this test's own, registered on the path in use: a class is
// registered once per process, so each path names its own.
class Own_Window_Class {
 public:
  // Checks that the name is free, registers it and checks that it is found, so a class left over
  // from an earlier test shows here. These are EXPECTs because a fatal gtest assertion returns
  // from its function, which a constructor does not allow.
  explicit Own_Window_Class(bool wide) : name_(wide ? "GlyphoraTextTestW" : "GlyphoraTextTestA") {
    EXPECT_FALSE(Class_Is_Registered(Instance(), name_));
    registered_ = Register_Window_Class({name_, Test_Procedure, Instance()});
    EXPECT_TRUE(registered_);
    EXPECT_TRUE(Class_Is_Registered(Instance(), name_));
  }
  // Windows refuses to unregister a class that still has windows, so this object must be declared
  // before its windows: they are then destroyed first.
  ~Own_Window_Class() {
    Unregister_Window_Class(name_, Instance());
    EXPECT_FALSE(Class_Is_Registered(Instance(), name_));
  }
  Own_Window_Class(const Own_Window_Class&) = delete;
  Own_Window_Class& operator=(const Own_Window_Class&) = delete;

  const char* Name() const { return name_; }
  static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

 private:
  // Only the pointer is kept, which is enough because both names are string literals.
  const char* name_;
  bool registered_ = false;
};

class Own_Window {
 public:
  // With a parent the window is a child, otherwise an overlapped one; neither style includes
  // WS_VISIBLE, so it does not appear on screen. If creation fails the handle is null and the
  // destructor does nothing. Declare a parent before its child, so that the child is destroyed
  // first and its handle is still valid then.
  Own_Window(const char* window_class, Text_View caption, HWND parent = nullptr)
      : window_(Create_Window_Ex(0, window_class, caption, parent ? WS_CHILD : WS_OVERLAPPED, 0, 0,
                                 200, 100, parent, nullptr, Own_Window_Class::Instance(),
                                 nullptr)) {}
  ~Own_Window() {
    if (window_) DestroyWindow(window_);
  }
  Own_Window(const Own_Window&) = delete;
  Own_Window& operator=(const Own_Window&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

TEST_P(System_Text, AWindowOfItsClassTakesAndGivesItsText) {
  const Own_Window_Class window_class(Wide_Path());
  for (const Text_Case& c : Text_Cases) {
    SCOPED_TRACE(c.what);
    const Own_Window window(window_class.Name(), c.text);
    ASSERT_NE(window.Get(), nullptr);
    // The class, and so its window, is a W one on the W path only.
    EXPECT_EQ(IsWindowUnicode(window.Get()) != 0, Wide_Path());
    EXPECT_EQ(Wide_Window_Text(window.Get()), Expected(c));
    EXPECT_EQ(Window_Text(window.Get()), Expected(c));

    ASSERT_TRUE(Set_Window_Text(window.Get(), u"『" + c.text + u"』"));
    EXPECT_EQ(Wide_Window_Text(window.Get()), u"『" + Expected(c) + u"』");
    EXPECT_EQ(Window_Text(window.Get()), u"『" + Expected(c) + u"』");
  }
  // A length of zero is a proper answer here and must come back as an empty text.
  const Own_Window untitled(window_class.Name(), u"");
  EXPECT_EQ(Window_Text(untitled.Get()), u"");
}

TEST_P(System_Text, AnEditControlTakesTextByMessage) {
  const Own_Window_Class window_class(Wide_Path());
  const Own_Window parent(window_class.Name(), u"");
  for (const Text_Case& c : Text_Cases) {
    SCOPED_TRACE(c.what);
    const Own_Window edit("Edit", u"前:", parent.Get());
    ASSERT_NE(edit.Get(), nullptr);
    // "前:" is two UTF-16 units but three bytes in code page 932, so position 3 is at or past the
    // end either way and the control puts the caret at the end. With nothing selected,
    // EM_REPLACESEL inserts there and leaves the first text in place.
    SendMessageW(edit.Get(), EM_SETSEL, 3, 3);
    Send_Text_Message(edit.Get(), EM_REPLACESEL, FALSE, c.text);
    EXPECT_EQ(Wide_Window_Text(edit.Get()), u"前:" + Expected(c));
  }
}

TEST_P(System_Text, PostedMessagesComeThroughTheLoop) {
  const Own_Window_Class window_class(Wide_Path());
  const Own_Window window(window_class.Name(), u"表示");
  // The list still holds what the run on the other path recorded.
  seen_messages.clear();
  ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 7, 0));
  MSG message{};
  // Peek_Message must take the message off the queue. Were it left there, Get_Message would return
  // 7 again, and the last peek would still find 8.
  ASSERT_TRUE(Peek_Message(message));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
  Dispatch_Message(message);
  ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 8, 0));
  // Compared with TRUE and not merely tested, because GetMessage gives -1 on an error, which would
  // also count as true.
  ASSERT_EQ(Get_Message(message), TRUE);
  Dispatch_Message(message);
  EXPECT_FALSE(Peek_Message(message));
  ASSERT_EQ(seen_messages.size(), 2u);
  EXPECT_EQ(seen_messages[0].wparam, 7u);
  EXPECT_EQ(seen_messages[1].wparam, 8u);
}

TEST_P(System_Text, ATooltipTakesItsText) {
  // Registers the tooltip class, so it has to come before the window is created.
  InitCommonControls();
  const Own_Window_Class window_class(Wide_Path());
  const Own_Window owner(window_class.Name(), u"");
  const Own_Window tooltip(TOOLTIPS_CLASSA, u"");
  ASSERT_NE(tooltip.Get(), nullptr);
  // Asks with the W message on both paths. The control finds the tool by its owner window and id
  // together; if it finds none, the buffer stays empty and the comparison fails. The V1 size
  // covers the structure up to lpszText, which is all that is needed here.
  const auto read_back = [&] {
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = owner.Get();
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tooltip.Get(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return From_Wide(text);
  };
  Send_Tool_Text(tooltip.Get(), false, owner.Get(), 1, 0, u"画像を開く");
  EXPECT_EQ(read_back(), u"画像を開く");
  // Same owner and id with the flag now true: the new text has to take the place of the first.
  Send_Tool_Text(tooltip.Get(), true, owner.Get(), 1, 0, u"ｾｰﾌﾞ");
  EXPECT_EQ(read_back(), u"ｾｰﾌﾞ");
}

TEST_P(System_Text, AMessageBoxShowsItsTextAndCaption) {
  for (const Text_Case& c : Text_Cases) {
    SCOPED_TRACE(c.what);
    testing::Dialog_Answerer answerer(u"確認 " + Expected(c), IDNO);
    EXPECT_EQ(Show_Message_Box(nullptr, c.text + u"\r\n二行目", u"確認 " + c.text, MB_YESNO),
              IDNO);
    const testing::Seen_Dialog seen = answerer.Result();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.message, Expected(c) + u"\r\n二行目");
  }
}

TEST_P(System_Text, AFontIsFoundByItsJapaneseName) {
  const Font_Handle font(Create_Font_Named(-12, FW_NORMAL, true, SHIFTJIS_CHARSET,
                                           FIXED_PITCH | FF_MODERN, u"ＭＳ ゴシック"));
  ASSERT_TRUE(font);
  // GetObjectW returns the logical font as it was requested, so this shows that the name, height
  // and underline reached the system intact.
  LOGFONTW record{};
  ASSERT_EQ(GetObjectW(font.Get(), sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_EQ(From_Wide(record.lfFaceName), u"ＭＳ ゴシック");
  EXPECT_EQ(record.lfHeight, -12);
  EXPECT_TRUE(record.lfUnderline);
}

// ---- Files, folders and programs ----

// A name for each path: the W path reaches names code page 932 lacks.
Text Japanese_Name(bool wide) { return wide ? u"表示ソフト 고양이" : u"表示ソフト ｱｲ"; }

TEST_P(System_Text, AFileWithAJapaneseNameIsMadeAndListed) {
  Scratch_Folder folder;
  const Text name = Japanese_Name(Wide_Path()) + u".txt";
  {
    // Opened with no sharing, so the handle is closed by this scope before the name is used again.
    // The second CREATE_NEW then fails because the file exists, not because it is locked.
    const File_Handle file(Create_File(folder.File(name), GENERIC_WRITE, 0, CREATE_NEW, 0));
    ASSERT_TRUE(file);
  }
  EXPECT_TRUE(Exists(folder.File(name)));
  EXPECT_FALSE(File_Handle(Create_File(folder.File(name), GENERIC_WRITE, 0, CREATE_NEW, 0)));
  EXPECT_FALSE(
      File_Handle(Create_File(folder.File(u"無い.txt"), GENERIC_READ, 0, OPEN_EXISTING, 0)));
  ASSERT_TRUE(CreateDirectoryW(Wide(folder.File(u"能力")).c_str(), nullptr));
  // A name beyond code page 932 is reached on the W path only; the A path
  // lists it as code page 932 gives it.
  const Text korean = u"고양이.bmp";
  const bool made_korean = static_cast<bool>(
      File_Handle(Create_File(folder.File(korean), GENERIC_WRITE, 0, CREATE_NEW, 0)));
  EXPECT_EQ(made_korean, Wide_Path());
  // The A path could not make the file, so it is made directly with the W function; the listing
  // below needs it on both paths.
  if (!Exists(folder.File(korean))) {
    const File_Handle made(CreateFileW(Wide(folder.File(korean)).c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(made);
  }

  std::vector<Text> listed;
  Directory_Listing listing;
  for (auto entry = listing.Open(folder.File(u"*")); entry; entry = listing.Next()) {
    if (entry->name == u"." || entry->name == u"..") continue;
    const bool folder_entry = (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A final backslash marks a folder, so comparing the lists checks the attributes along with
    // the names.
    listed.push_back(entry->name + (folder_entry ? u"\\" : u""));
  }
  std::vector<Text> expected = {Wide_Path() ? korean : u"???.bmp", u"能力\\", name};
  // The order in which a folder is listed depends on the file system, so both lists are sorted.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_FALSE(Directory_Listing().Open(folder.File(u"無い*")).has_value());
}

TEST_P(System_Text, TheCurrentDirectoryMayHaveAJapaneseName) {
  Scratch_Folder folder;
  const Text japanese = folder.File(Japanese_Name(Wide_Path()));
  ASSERT_TRUE(CreateDirectoryW(Wide(japanese).c_str(), nullptr));
  const Text before = Current_Directory_Text();
  // Without a folder to return to, the process would be left in the scratch folder.
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(Set_Current_Directory_Text(japanese));
  const Text now = Current_Directory_Text();
  wchar_t system_now[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, system_now);
  // The current directory belongs to the whole process, and Windows cannot remove a folder while
  // it is one. It is put back before the checks, so that a failed check does not leave it changed.
  ASSERT_TRUE(Set_Current_Directory_Text(before));
  EXPECT_TRUE(Text_Equal_No_Case(now, japanese)) << Text_To_Utf8(now);
  EXPECT_TRUE(Text_Equal_No_Case(From_Wide(system_now), japanese));
  EXPECT_FALSE(Set_Current_Directory_Text(folder.File(u"無い")));
  const Text korean = folder.File(u"고양이");
  ASSERT_TRUE(CreateDirectoryW(Wide(korean).c_str(), nullptr));
  // The A path cannot name this folder, so the change has to fail there; on the W path it
  // succeeds, which is why the old directory is restored once more.
  EXPECT_EQ(Set_Current_Directory_Text(korean), Wide_Path());
  ASSERT_TRUE(Set_Current_Directory_Text(before));
}

TEST_P(System_Text, AnEnvironmentVariableTakesAJapaneseNameAndValue) {
  const Text name = u"GLYPHORA_表示";
  ASSERT_TRUE(Set_Environment_Text(name, u"ﾒﾓ帳 メモ帳"));
  wchar_t value[64] = {};
  EXPECT_GT(GetEnvironmentVariableW(Wide(name).c_str(), value, 64), 0u);
  EXPECT_EQ(From_Wide(value), u"ﾒﾓ帳 メモ帳");
  // Removed so that the run on the other path cannot pass on a value left by this one.
  SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

TEST_P(System_Text, AProgramStartsWithAJapanesePathInItsCommandLine) {
  Scratch_Folder folder;
  const Text marker = folder.File(Japanese_Name(Wide_Path()) + u".txt");
  PROCESS_INFORMATION process{};
  // The path is quoted because the name holds a space. The command interpreter creates the file by
  // redirection, so the marker appears under its name only if the command line arrived whole.
  ASSERT_TRUE(Create_Process(u"cmd.exe /c echo ok > \"" + marker + u"\"", 0, SW_HIDE, process));
  testing::Note_Own_Process(process.dwProcessId);
  const Kernel_Handle thread(process.hThread);
  const Kernel_Handle started(process.hProcess);
  // The marker is looked for only after the program has ended; before that it might not have been
  // written yet.
  EXPECT_EQ(WaitForSingleObject(started.Get(), testing::Scaled_Ms(20000)), WAIT_OBJECT_0);
  EXPECT_TRUE(Exists(marker));
  EXPECT_FALSE(Create_Process(u"無いプログラム.exe", 0, SW_HIDE, process));
}

TEST_P(System_Text, AProgramInAJapaneseFolderKnowsItsNameAndVersion) {
  EXPECT_EQ(Module_File_Name(nullptr), testing::This_Executable());
  Scratch_Folder folder;
  const Text copy = folder.File(Japanese_Name(Wide_Path()) + u".exe");
  // The copy carries the version resource of the test program, so the version can be read from a
  // file with a Japanese name.
  ASSERT_TRUE(CopyFileW(Wide(testing::This_Executable()).c_str(), Wide(copy).c_str(), TRUE));
  const std::optional<VS_FIXEDFILEINFO> version = File_Version(copy);
  ASSERT_TRUE(version.has_value());
  // MAKELONG takes the low word first, and the major number is in the high word: 0x00010002 is
  // 1.2.
  EXPECT_EQ(version->dwFileVersionMS, static_cast<DWORD>(MAKELONG(2, 1)));  // 1.2
  EXPECT_FALSE(File_Version(folder.File(u"無い.exe")).has_value());
}

TEST_P(System_Text, TheShellOpensABatchFileInAJapaneseFolder) {
  Scratch_Folder folder;
  const Text japanese = folder.File(Japanese_Name(Wide_Path()));
  ASSERT_TRUE(CreateDirectoryW(Wide(japanese).c_str(), nullptr));
  // The batch file writes to a relative name, so its mark lands in the Japanese folder only if
  // that folder was passed on as the working directory.
  ASSERT_TRUE(testing::Write_File_Bytes(folder.File(u"mark.bat"), "echo ok > mark.txt\r\n"));
  const Text marker = japanese + u"\\mark.txt";
  const HINSTANCE result = Shell_Open_File(nullptr, folder.File(u"mark.bat"), japanese, SW_HIDE);
  // The shell reports success with a value above 32; it is not a real instance handle.
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  EXPECT_TRUE(testing::Wait_Until("the batch file to write its mark in its folder",
                                  [&] { return Exists(marker); }));
  // Written, but maybe not yet closed: the folder goes once the file can.
  EXPECT_TRUE(testing::Wait_Until("the mark to be closed", [&] {
    return DeleteFileW(Wide(marker).c_str()) != 0;
  }));
}

// As the rig sets it up, and as on Windows from Vista on, the folder is
// "Documents" in the user's profile.
TEST_P(System_Text, TheDocumentsFolderIsTheProfilesDocuments) {
  const std::optional<Text> documents = Documents_Folder();
  ASSERT_TRUE(documents.has_value());
  wchar_t profile[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
  EXPECT_EQ(*documents, From_Wide(profile) + u"\\Documents");
}

// ---- The calls whose records the caller fills ----

// Both overloads reach the system whatever the path in use: the caller's
// record decides.
TEST_P(System_Text, ProfileCallsOfEitherCharacterReachTheFile) {
  Scratch_Folder folder;
  const Text ini = folder.File(u"設定.ini");
  ASSERT_TRUE(Write_Private_Profile_String(L"表示", L"pas", L"C:\\表示\\", Wide(ini).c_str()));
  char ansi_value[64] = {};
  EXPECT_EQ(Get_Private_Profile_String(System_String<char>(u"表示").c_str(), "pas", "",
                                       ansi_value, 64, System_String<char>(ini).c_str()),
            8u);
  EXPECT_EQ(From_System_Buffer(ansi_value, 64), u"C:\\表示\\");

  // 83 5C is ソ, so the two bytes written through the A call come back from the W call as one unit,
  // hence the length of 1.
  ASSERT_TRUE(Write_Private_Profile_String("s", "k", "\x83\x5C", System_String<char>(ini).c_str()));
  wchar_t wide_value[64] = {};
  EXPECT_EQ(Get_Private_Profile_String(L"s", L"k", L"", wide_value, 64, Wide(ini).c_str()), 1u);
  EXPECT_EQ(From_Wide(wide_value), u"ソ");
}

}  // namespace
}  // namespace glyphora
