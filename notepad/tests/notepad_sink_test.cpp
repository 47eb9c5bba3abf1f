// The Notepad sink and channel under Wine, against our editor (notepad.exe
// beside the test): what arrives in the editor, byte for byte in code page 932,
// in each of the situations a run can meet. Every editor a test causes to
// start is closed when the test ends.
#include "notepad/notepad_sink_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "notepad/tests/notepad_run_host.h"
#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/run_fakes.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Beside_This_Test;
using testing::Caption_Bytes;
using testing::Dialog_Answerer;
using testing::Notepad_Run_Host;
using testing::Tiny_Picture;
using testing::Edit_Bytes;
using testing::Edit_Of;
using testing::Editor_Cleanup;
using testing::Editor_Windows;
using testing::Run_Child;

const Text Probe = Beside_This_Test(u"notepad_probe.exe");

class Notepad_Sink : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Editor_Windows().empty()) << "an editor was left open"; }

  // The one editor started since the test began.
  HWND Only_New_Editor() const {
    const auto editors = cleanup_.New_Editors();
    EXPECT_EQ(editors.size(), 1u);
    return editors.empty() ? nullptr : editors.front();
  }

  Editor_Cleanup cleanup_;
};

TEST_F(Notepad_Sink, HeaderAndRowsArriveByteForByte) {
  Notepad_Out(u"■　文字数 3×2", 1, 1);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Caption_Bytes(editor), "\x96\xB3\x91\xE8 - \x83\x81\x83\x82\x92\xA0");  // 無題 - メモ帳
  Notepad_Out(u"表示ｱ\\~", 1, 0);
  Notepad_Out(u"半分", 0, 0);
  Notepad_Out(u"と残り", 1, 0);
  Notepad_Out(u"", 1, 0);
  EXPECT_EQ(cleanup_.New_Editors().size(), 1u);  // the rows found it without a start

  const std::string expected = To_Ansi(u"■　文字数 3×2") + "\r\n" +
                               "\x95\x5C\x8E\xA6\xB1\\~\r\n" +  // 表示ｱ\~
                               To_Ansi(u"半分と残り") + "\r\n" + "\r\n";
  EXPECT_CP932_EQ(Edit_Bytes(editor), expected);
  // The caret stands behind the last insertion, at the end of the text (both
  // counted in the edit control's own units).
  HWND edit = Edit_Of(editor);
  const auto selection = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
  const auto end = static_cast<WORD>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
  EXPECT_GT(end, 0);
  EXPECT_EQ(LOWORD(selection), end);
  EXPECT_EQ(HIWORD(selection), end);
}

TEST_F(Notepad_Sink, StartNewWithAnEditorOpenWritesToTheNewOne) {
  Notepad_Out(u"first", 1, 1);
  HWND first = Only_New_Editor();
  ASSERT_NE(first, nullptr);
  Notepad_Out(u"second", 1, 1);
  const auto editors = cleanup_.New_Editors();
  ASSERT_EQ(editors.size(), 2u);
  HWND second = editors[0] == first ? editors[1] : editors[0];
  EXPECT_CP932_EQ(Edit_Bytes(first), "first\r\n");
  EXPECT_CP932_EQ(Edit_Bytes(second), "second\r\n");
}

TEST_F(Notepad_Sink, AMinimisedEditorIsRestoredFirst) {
  Notepad_Out(u"head", 1, 1);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  ShowWindow(editor, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(editor));
  Notepad_Out(u"row", 1, 0);
  EXPECT_FALSE(IsIconic(editor));
  EXPECT_CP932_EQ(Edit_Bytes(editor), "head\r\nrow\r\n");
  EXPECT_EQ(cleanup_.New_Editors().size(), 1u);
}

TEST_F(Notepad_Sink, AnEditorClosedBetweenRowsIsReplacedByANewOne) {
  Notepad_Out(u"head", 1, 1);
  HWND first = Only_New_Editor();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(testing::Close_Editor(first));
  Notepad_Out(u"row", 1, 0);
  HWND second = Only_New_Editor();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_CP932_EQ(Edit_Bytes(second), "row\r\n");
}

TEST_F(Notepad_Sink, SelectedTextIsReplacedByTheNextLine) {
  Notepad_Out(u"head", 1, 1);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  SendMessageA(Edit_Of(editor), EM_SETSEL, 0, 4);  // "head"
  Notepad_Out(u"XY", 1, 0);
  EXPECT_CP932_EQ(Edit_Bytes(editor), "XY\r\n\r\n");
}

TEST_F(Notepad_Sink, AnUnsupportedSystemGetsAMessageAndNoText) {
  App_Version version("notepad_probe.exe", "win31");
  Dialog_Answerer answerer(Application_Title, IDOK);
  const auto child = Run_Child(Probe + u" out hello");
  const auto seen = answerer.Result();
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.exit_code, 0u);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, u"未対応のＯＳ:Win32s");
  EXPECT_TRUE(cleanup_.New_Editors().empty());
}

TEST_F(Notepad_Sink, ANotepadWhoseCaptionNeverMatchesGetsTheTextAfterTheWait) {
  // The program runs as Windows 95 and looks for "無題 - ﾒﾓ帳"; the editor it
  // starts runs as Windows 2000 and shows "無題 - メモ帳", as Wine's own
  // Notepad shows "(無題) - メモ帳". After its whole wait for the caption the
  // program takes the new window of Notepad's class. The editor comes from a
  // resident, so that its window is there well within that wait.
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  App_Version version("notepad_probe.exe", "win95");
  const DWORD start = GetTickCount();
  const auto child = Run_Child(Probe + u" out hello");
  const DWORD elapsed = GetTickCount() - start;
  ASSERT_TRUE(child.finished);
  EXPECT_GE(elapsed, 3000u);  // it waited its 31 passes for the caption first
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Caption_Bytes(editor), u"無題 - メモ帳");
  EXPECT_CP932_EQ(Edit_Bytes(editor), "hello\r\n");
}

TEST_F(Notepad_Sink, OnWindows95TheTextGoesToNotepadNamedInHalfWidthKana) {
  App_Version program("notepad_probe.exe", "win95");
  App_Version editor_version("notepad.exe", "win95");
  const auto child = Run_Child(Probe + u" out hello");
  ASSERT_TRUE(child.finished);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Caption_Bytes(editor), "\x96\xB3\x91\xE8 - \xD2\xD3\x92\xA0");  // 無題 - ﾒﾓ帳
  EXPECT_CP932_EQ(Edit_Bytes(editor), "hello\r\n");
}

TEST_F(Notepad_Sink, OnSystemsAfter2000TheTextGoesToNotepadInEitherForm) {
  // The program and the editor run as the same system; Windows 8 to 11 all
  // report themselves as 6.2 to a program that does not say it knows them.
  const struct {
    const char* version;
    const char* form;  // the editor's form (testing/editor/editor_form.h)
  } cases[] = {
      {"winxp", "classic"}, {"win7", "classic"}, {"win10", "classic"}, {"win10", "windows11"},
      {"winxp", "windows11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.form);
    App_Version program("notepad_probe.exe", c.version);
    App_Version editor_version("notepad.exe", c.version);
    testing::Editor_Form_Choice form(c.form);
    Editor_Cleanup cleanup;
    const auto child = Run_Child(Probe + u" out hello");
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exit_code, 0u);
    const auto editors = cleanup.New_Editors();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_CP932_EQ(Caption_Bytes(editors[0]), u"無題 - メモ帳");
    EXPECT_CP932_EQ(Edit_Bytes(editors[0]), "hello\r\n");
  }
}

TEST_F(Notepad_Sink, UpTo2000OnlyADirectEditChildIsTaken) {
  // As on Windows 2000 ever since: a Notepad without an "Edit" child gets
  // nothing, and nothing is said.
  testing::Editor_Form_Choice form("windows11");
  Notepad_Out(u"hello", 1, 1);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(Edit_Bytes(editor), "");
}

TEST_F(Notepad_Sink, EditFindOpensAnExistingFileAndReportsAMissingOne) {
  testing::Scratch_Folder folder;
  const Text path = folder.File(u"表示.txt");
  ASSERT_TRUE(testing::Write_File_Bytes(path, "\x95\x5C\x8E\xA6\r\nline 2"));
  HWND edit = Notepad_Edit_Find(path, 0);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(edit, Edit_Of(editor));
  EXPECT_CP932_EQ(Caption_Bytes(editor), u"表示.txt - メモ帳");
  EXPECT_CP932_EQ(Edit_Bytes(editor), "\x95\x5C\x8E\xA6\r\nline 2");

  const Text missing = folder.File(u"none.txt");
  Dialog_Answerer answerer(Application_Title, IDOK);
  EXPECT_EQ(Notepad_Edit_Find(missing, 0), nullptr);
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, u"『" + missing + u"』がありません。");
  EXPECT_EQ(cleanup_.New_Editors().size(), 1u);
}

TEST_F(Notepad_Sink, ARunThroughTheChannelFillsOneEditor) {
  Notepad_Run_Host host(Open_Notepad_Output_Channel);
  Random_Source random;
  Command1_Click(host, random);
  HWND editor = Only_New_Editor();
  ASSERT_NE(editor, nullptr);

  const std::string expected = testing::Expected_Cp932_Bytes(Tiny_Picture());
  EXPECT_EQ(expected.rfind(To_Ansi(u"■　文字数 3×2") + "\r\n", 0), 0u);
  EXPECT_CP932_EQ(Edit_Bytes(editor), expected);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace glyphora
