// The editor under Wine: its command line, its window made in-process (edit
// child, font, limit, resizing, insertion) in both forms, and notepad.exe
// started as a program (caption by Windows version, form by the environment,
// opening a file, closing without a question), and the resident that opens the
// windows of editors handing over to it.
#include "testing/editor/editor_window_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/editor/editor_command_line.h"
#include "testing/editor/editor_role.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Caption_Bytes;
using testing::Edit_Bytes;
using testing::Editor_Cleanup;

// The argument is the whole line with blanks and tabs cut off at both ends, so a name with blanks
// needs no quotes: "  C:\My Files\a.txt \t" gives "C:\My Files\a.txt". One enclosing pair of
// quotes is taken off, but a lone quote has no partner and stays as it is. An empty result is what
// makes the window untitled.
TEST(Editor_File_Argument, TakesTheWholeRestOfTheLine) {
  const struct {
    const char16_t* arguments;
    const char16_t* expected;
  } cases[] = {
      {u"", u""},
      {u"   ", u""},
      {u"C:\\a.txt", u"C:\\a.txt"},
      {u"  C:\\My Files\\a.txt \t", u"C:\\My Files\\a.txt"},
      {u"\"C:\\My Files\\a.txt\"", u"C:\\My Files\\a.txt"},
      {u"\"", u"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.arguments));
    EXPECT_EQ(Editor_File_Argument(c.arguments), c.expected);
  }
}

// An editor window of this test process, destroyed with the object.
class In_Process_Editor : public ::testing::Test {
 protected:
  // Form() is virtual, and SetUp runs once the object is fully built, so a derived fixture's form
  // is the one used; a call from the constructor would get Classic. quit_on_close is false because
  // closing the window would otherwise leave a WM_QUIT in the test thread's own queue.
  void SetUp() override {
    window_ = Create_Editor_Window(GetModuleHandleA(nullptr), u"", SW_SHOWNORMAL, false, Form());
    ASSERT_NE(window_, nullptr);
    edit_ = Editor_Edit(window_);
    ASSERT_NE(edit_, nullptr);
  }
  // This runs even when an assertion in SetUp failed, hence the test for null. Destroying the
  // window also deletes the editor object behind it, so there is nothing else to free.
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }

  virtual Editor_Form Form() const { return Editor_Form::Classic; }

  // Compares outer edges: GetWindowRect includes the edit area's sunken border, so the border too
  // must lie within the client area. It holds for the nested form as well, since the text box
  // between them has no border of its own.
  void Expect_Edit_Fills_Client() const {
    RECT client{}, edit{};
    GetClientRect(window_, &client);
    GetWindowRect(edit_, &edit);
    // A RECT is passed as two points, its top left and bottom right corners, to turn screen
    // coordinates into client ones. The client rectangle starts at 0, 0 by definition, so the
    // edges can then be compared directly.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(edit.left, 0);
    EXPECT_EQ(edit.top, 0);
    EXPECT_EQ(edit.right, client.right);
    EXPECT_EQ(edit.bottom, client.bottom);
  }

  // Null until SetUp has made the window. The edit area is a child that goes with its window and
  // is never destroyed separately.
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(In_Process_Editor, IsAnUntitledNotepadWithAMultilineEdit) {
  // The word depends on the Windows version this test process itself runs as: on 95 or NT 4.0 it
  // would be the half-width one. The editor's language variable must not select another language
  // either.
  EXPECT_CP932_EQ(Caption_Bytes(window_), u"無題 - メモ帳");
  char class_name[16] = {};
  GetClassNameA(edit_, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "Edit");
  // FindWindowExA looks at direct children only, so this also proves that nothing lies between the
  // window and its edit area.
  EXPECT_EQ(FindWindowExA(window_, nullptr, "Edit", nullptr), edit_);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(edit_, GWL_STYLE));
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_GT(SendMessageA(edit_, EM_GETLIMITTEXT, 0, 0), 60000);
  const auto window_style = static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE));
  EXPECT_TRUE(window_style & WS_THICKFRAME);
  EXPECT_TRUE(window_style & WS_MINIMIZEBOX);
}

TEST_F(In_Process_Editor, ShowsItsTextInGothic) {
  // The handle still belongs to the editor window, so it is only looked at here and not deleted.
  // Null would mean that the control draws in the system font.
  auto font = reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTA described{};
  ASSERT_TRUE(GetObjectA(font, sizeof described, &described));
  EXPECT_STREQ(described.lfFaceName, To_Ansi(u"ＭＳ ゴシック").c_str());
  EXPECT_EQ(described.lfCharSet, SHIFTJIS_CHARSET);
}

// With nothing selected, EM_REPLACESEL inserts at the caret and leaves the caret behind the new
// text, so successive calls append. The second string holds one double-byte character whose trail
// byte is a backslash, which must not be taken for a character of its own.
TEST_F(In_Process_Editor, InsertionsFollowTheCaretAndGoBeyondTheDefaultLimit) {
  SendMessageA(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abc"));
  SendMessageA(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\x95\x5C\r\n"));
  EXPECT_CP932_EQ(testing::Edit_Bytes(window_), "abc\x95\x5C\r\n");
  const std::string big(70000, 'x');
  SendMessageA(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
  // The length is in bytes: 3 for "abc", 2 for the double-byte character, 2 for the line end and
  // 70000 for the run of x, 70007 together. Under the default limit of 30,000 the last insertion
  // would not have fitted.
  EXPECT_EQ(SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0), 70007);
}

// The edit area is moved only by the window's WM_SIZE, which also comes on minimising and is not
// treated apart there. The check after restoring shows that the edit area gets its full size back.
TEST_F(In_Process_Editor, TheEditFollowsResizingMinimisingAndRestoring) {
  Expect_Edit_Fills_Client();
  SetWindowPos(window_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  Expect_Edit_Fills_Client();
  ShowWindow(window_, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window_));
  ShowWindow(window_, SW_RESTORE);
  EXPECT_FALSE(IsIconic(window_));
  Expect_Edit_Fills_Client();
}

// The same window in Windows 11's form.
class In_Process_Windows_11_Editor : public In_Process_Editor {
 protected:
  Editor_Form Form() const override { return Editor_Form::Windows_11; }
};

std::string Class_Of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

TEST_F(In_Process_Windows_11_Editor, HasNoEditChildButANestedRichEditD2DPT) {
  EXPECT_CP932_EQ(Caption_Bytes(window_), u"無題 - メモ帳");
  EXPECT_EQ(FindWindowExA(window_, nullptr, "Edit", nullptr), nullptr);
  EXPECT_EQ(Class_Of(edit_), "RichEditD2DPT");
  HWND box = GetParent(edit_);
  EXPECT_EQ(Class_Of(box), "NotepadTextBox");
  EXPECT_EQ(GetParent(box), window_);
  // The tests of a started notepad.exe reach the edit area through the support code's Edit_Of, so
  // it must find the same window as Editor_Edit in this form too.
  EXPECT_EQ(testing::Edit_Of(window_), edit_);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(edit_, GWL_STYLE));
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_GT(SendMessageA(edit_, EM_GETLIMITTEXT, 0, 0), 60000);
}

// Resizing takes two steps here: the window's WM_SIZE moves the text box, and the text box's own
// WM_SIZE then moves the edit area.
TEST_F(In_Process_Windows_11_Editor, TakesTheSameMessagesAndFollowsResizing) {
  SendMessageA(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abc"));
  SendMessageA(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\x95\x5C\r\n"));
  EXPECT_CP932_EQ(testing::Edit_Bytes(window_), "abc\x95\x5C\r\n");
  SetWindowPos(window_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  Expect_Edit_Fills_Client();
}

const Text Editor_Program = testing::Beside_This_Test(u"notepad.exe");

TEST(Editor_Program, NamesItselfAsNotepadDoesOnEachSystem) {
  const struct {
    const char* version;
    const char16_t* caption;
  } cases[] = {
      {"win95", u"無題 - ﾒﾓ帳"},  {"nt40", u"無題 - ﾒﾓ帳"},  {"win98", u"無題 - メモ帳"},
      {"win2k", u"無題 - メモ帳"}, {"winxp", u"無題 - メモ帳"}, {"win10", u"無題 - メモ帳"},
      {"win31", u"無題 - メモ帳"},  // a system the channel does not know: the newer word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Set before the start, as the new process picks its word from the version it runs under. The
    // objects are made anew for each case, so that one version does not carry over to the next.
    App_Version version("notepad.exe", c.version);
    Editor_Cleanup cleanup;
    ASSERT_TRUE(Start_Program(Editor_Program).has_value());
    HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
    ASSERT_NE(editor, nullptr);
    EXPECT_CP932_EQ(Caption_Bytes(editor), c.caption);
  }
}

TEST(Editor_Program, TakesWindows11sFormWhenTheEnvironmentAsks) {
  const struct {
    const char* value;  // nullptr: the variable is not set
    const char* edit_class;
  } cases[] = {{"windows11", "RichEditD2DPT"}, {nullptr, "Edit"}, {"windows10", "Edit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    std::optional<testing::Editor_Form_Choice> choice;
    // The optional keeps the choice alive past this line, until the editor has started and
    // inherited the variable; a plain object inside the if would be gone by then. "windows10" is a
    // value the editor does not know, which leaves it in the classic form.
    if (c.value) choice.emplace(c.value);
    Editor_Cleanup cleanup;
    ASSERT_TRUE(Start_Program(Editor_Program).has_value());
    HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
    ASSERT_NE(editor, nullptr);
    HWND edit = testing::Edit_Of(editor);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Class_Of(edit), c.edit_class);
    // A direct "Edit" child must exist exactly when the classic form is expected: present for the
    // unset and the unknown value, absent for "windows11".
    EXPECT_EQ(FindWindowExA(editor, nullptr, "Edit", nullptr) != nullptr,
              std::string(c.edit_class) == "Edit");
  }
}

TEST(Editor_Program, OpensTheFileNamedOnItsCommandLine) {
  testing::Scratch_Folder folder;
  const Text path = folder.File(u"表 ソ.txt");  // a blank, and trail bytes of "\"
  const std::string bytes = "\x95\x5C \x83\x5C\r\n\xB1\xB2\r\nend";
  ASSERT_TRUE(testing::Write_File_Bytes(path, bytes));
  Editor_Cleanup cleanup;
  // The path goes on the line without quotes although it has a blank, since the editor takes the
  // whole rest of the line as one name.
  ASSERT_TRUE(Start_Program(Editor_Program + u" " + path).has_value());
  HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Caption_Bytes(editor), u"表 ソ.txt - メモ帳");
  EXPECT_CP932_EQ(Edit_Bytes(editor), bytes);
}

TEST(Editor_Program, AFileThatCannotBeReadIsSaidSo) {
  testing::Scratch_Folder folder;
  const Text path = folder.File(u"none.txt");
  Editor_Cleanup cleanup;
  // The answerer has to be waiting before the program starts: the message box is modal, and the
  // editor goes no further until it is answered. The file is never written, which is what makes
  // the reading fail.
  testing::Dialog_Answerer answerer(Application_Title, IDOK);
  ASSERT_TRUE(Start_Program(Editor_Program + u" " + path).has_value());
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, u"『" + path + u"』を開けません。");
  HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
  ASSERT_NE(editor, nullptr);
  // The caption is set before the file is read, so a failed reading leaves the file's name there
  // and the edit area empty.
  EXPECT_CP932_EQ(Caption_Bytes(editor), u"none.txt - メモ帳");
  EXPECT_CP932_EQ(Edit_Bytes(editor), "");
}

TEST(Editor_Program, ClosesWithoutAskingEvenWithText) {
  Editor_Cleanup cleanup;
  ASSERT_TRUE(Start_Program(Editor_Program).has_value());
  HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
  ASSERT_NE(editor, nullptr);
  // The text's address means nothing in the editor's process, but EM_REPLACESEL is a system
  // message, for which Windows carries the string across.
  SendMessageA(testing::Edit_Of(editor), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("unsaved"));
  EXPECT_TRUE(testing::Close_Editor(editor));  // ended on its own, no question in the way
  EXPECT_TRUE(cleanup.New_Editors().empty());
}

// The prefix must match exactly, case and colon included, and something must follow it.
// "resident:" is 9 characters long and so is its prefix, which leaves no name and gives
// Own_Window; "resident:r-1" has 12, and the 3 after the prefix become the name.
TEST(Editor_Role, IsReadFromTheEnvironmentValue) {
  const struct {
    const char* value;
    Editor_Role_Kind kind;
    const char* name;
  } cases[] = {
      {"", Editor_Role_Kind::Own_Window, ""},
      {"resident:r-1", Editor_Role_Kind::Resident, "r-1"},
      {"handoff:r-1", Editor_Role_Kind::Handoff, "r-1"},
      {"resident:", Editor_Role_Kind::Own_Window, ""},  // a resident needs a name
      {"handoff", Editor_Role_Kind::Own_Window, ""},
      {"Resident:r", Editor_Role_Kind::Own_Window, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Editor_Role role = Editor_Role_Of(c.value);
    EXPECT_EQ(role.kind, c.kind);
    EXPECT_EQ(role.resident_name, c.name);
  }
}

DWORD Process_Of(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
}

// notepad.exe started by this test with arguments, in a folder (empty: this
// one's), with CreateProcess flags. A process that did not start has no handles.
PROCESS_INFORMATION Start_Editor_Process(const char* arguments, const Text& folder, DWORD flags) {
  // The arguments are joined on directly behind the closing quote, so they must bring their own
  // leading blank, as " readme.txt" does.
  std::string command = "\"";  // appended, as GCC 12 warns falsely of "..." + temporary
  command.append(To_Ansi(Editor_Program)).append("\"").append(arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::string in_folder = To_Ansi(folder);
  // Without an environment block of its own the new process inherits this one's variables, which
  // is how the editor's role reaches it.
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                     in_folder.empty() ? nullptr : in_folder.c_str(), &startup, &process)) {
    testing::Note_Own_Process(process.dwProcessId);
  }
  // The caller owns both handles and gives them to Exit_Code_Of, after which only the process id
  // may still be read.
  return process;
}

// Waits for the process to end and lets go of it; its exit code, 99 when it
// did not end in time.
DWORD Exit_Code_Of(PROCESS_INFORMATION& process) {
  // 99 is neither of the codes, 0 and 1, with which an editor that hands over ends. The real code
  // is asked for only after the wait has succeeded, since a running process would report
  // STILL_ACTIVE.
  DWORD exit_code = 99;
  if (WaitForSingleObject(process.hProcess, testing::Scaled_Ms(30000)) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exit_code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exit_code;
}

TEST(Editor_Resident, OpensTheWindowOfAnEditorThatHandsOverInItsFolder) {
  // It applies by program name, and the resident is a notepad.exe too, so it must be set before
  // the resident starts to give the half-width word below.
  App_Version version("notepad.exe", "win95");
  testing::Scratch_Folder folder;
  ASSERT_TRUE(testing::Write_File_Bytes(folder.File(u"readme.txt"), "from the resident\r\n"));
  Editor_Cleanup cleanup;
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  // Started in the file's folder with a relative name: the resident opens the
  // same file, and the editor that handed over ends at once.
  PROCESS_INFORMATION process = Start_Editor_Process(" readme.txt", folder.Path(), 0);
  ASSERT_NE(process.hProcess, nullptr);
  EXPECT_EQ(Exit_Code_Of(process), 0u);

  // No wait is needed: the process ends with 0 only after the hand-over, so the window is there
  // already. The same code would come without a resident, which is why the count is checked as
  // well.
  const auto editors = cleanup.New_Editors();
  ASSERT_EQ(editors.size(), 1u);
  EXPECT_NE(Process_Of(editors[0]), process.dwProcessId);
  EXPECT_CP932_EQ(Caption_Bytes(editors[0]), u"readme.txt - ﾒﾓ帳");  // the resident's system
  EXPECT_CP932_EQ(Edit_Bytes(editors[0]), "from the resident\r\n");
}

TEST(Editor_Resident, EndsWhenItsLastWindowIsClosed) {
  Editor_Cleanup cleanup;
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  for (int i = 0; i < 2; ++i) {
    const auto child = testing::Run_Child(Editor_Program);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exit_code, 0u);
  }
  const auto editors = cleanup.New_Editors();
  ASSERT_EQ(editors.size(), 2u);
  // Both windows must belong to one process, or closing the first would say nothing about when the
  // resident ends.
  ASSERT_EQ(Process_Of(editors[0]), Process_Of(editors[1]));
  // Opened while the process surely runs, since its id stops being valid once it has ended.
  // SYNCHRONIZE is all that waiting needs.
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, Process_Of(editors[0]));
  ASSERT_NE(process, nullptr);
  PostMessageA(editors[0], WM_CLOSE, 0, 0);
  // The timeout is the expected result, so this step takes its full time on every successful run.
  EXPECT_EQ(WaitForSingleObject(process, testing::Scaled_Ms(1000)), WAIT_TIMEOUT) << "ended with a window still open";
  EXPECT_TRUE(testing::Close_Editor(editors[1]));  // the last one: the resident ends
  CloseHandle(process);
}

TEST(Editor_Resident, OpensTheWindowAsSoonAsTheProcessAppears) {
  Editor_Cleanup cleanup;
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  // Suspended, the started editor runs none of its own code: the window comes
  // from the resident alone.
  PROCESS_INFORMATION process = Start_Editor_Process("", u"", CREATE_SUSPENDED);
  ASSERT_NE(process.hProcess, nullptr);
  // The suspended process cannot end and so gives no sign that the window is ready; the test has
  // to wait for the window itself.
  HWND editor = testing::Wait_For_New_Editor(cleanup.Before());
  EXPECT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Caption_Bytes(editor), u"無題 - メモ帳");
  // Let go, it hands over and ends, and the resident opens no second window.
  ResumeThread(process.hThread);
  EXPECT_EQ(Exit_Code_Of(process), 0u);
  EXPECT_EQ(cleanup.New_Editors().size(), 1u);
}

TEST(Editor_Resident, WithoutItAnEditorThatWouldHandOverEndsWithoutAWindow) {
  Editor_Cleanup cleanup;
  // Set in this process's own environment for the child to inherit, and cleared before the first
  // assertion, which could leave the test early and let later editors start as handing over.
  SetEnvironmentVariableA(Editor_Role_Variable, Handoff_Role_Value("nobody-here").c_str());
  const auto child = testing::Run_Child(Editor_Program);
  SetEnvironmentVariableA(Editor_Role_Variable, nullptr);
  ASSERT_TRUE(child.finished);
  // 0 because no resident window of that name exists; were there one that did not take the
  // hand-over, the code would be 1.
  EXPECT_EQ(child.exit_code, 0u);
  EXPECT_TRUE(cleanup.New_Editors().empty());  // it has ended: no window can follow
}

}  // namespace
}  // namespace glyphora
