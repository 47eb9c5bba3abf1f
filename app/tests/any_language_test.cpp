// glyphora.exe on an NT system set to another language than Japanese, and on a
// Japanese one, end to end under Wine. Wine takes a process's ANSI code page
// from its locale variables, and a program started from a Windows process
// keeps its parent's, so glyphora_exe_test runs once per language (ctest's
// glyphora_exe_test_english and _chinese run it through
// scripts/wine-run-in-locale.sh), and each run takes the cases of its own
// code page; the others are skipped. In every language:
// the window's texts are the Japanese ones, the sample's text art reaches that
// language's Notepad whole, and a picture named with characters outside the
// system's code page opens and converts into a file that holds what it says
// (code page 932 on 932, UTF-8 with a byte-order mark elsewhere).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/tests/running_glyphora_win32.h"
#include "conversion/win32/working_picture_win32.h"
#include "paths/file_manage.h"
#include "platform/cp932.h"
#include "platform/runtime.h"
#include "testing/editor/editor_language.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/run_fakes.h"
#include "testing/support/win32_test_support.h"
#include "ui/form1_controls.h"
#include "ui/form1_layout.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Dialog_Answerer;
using testing::Editor_Cleanup;
using testing::Read_File_Bytes;
using testing::Running_Glyphora;
using testing::Scratch_Folder;
using testing::Wait_Until;

struct Language_Case {
  const char* name;
  unsigned code_page;         // what Wine gives the locale of this run
  Editor_Language language;   // the Notepad the stand-in plays
  const char16_t* caption;    // that Notepad's untitled caption
  const char16_t* picture;    // a name outside the code page (and outside 932)
  const char* version;        // what Wine reports to both programs
};

const Language_Case Cases[] = {
    {"english_win10", 1252, Editor_Language::English, u"Untitled - Notepad", u"猫.bmp", "win10"},
    {"english_win2k", 1252, Editor_Language::English, u"Untitled - Notepad", u"猫.bmp", "win2k"},
    {"chinese_win10", 936, Editor_Language::Chinese, u"无标题 - 记事本", u"고양이.bmp", "win10"},
    {"chinese_win2k", 936, Editor_Language::Chinese, u"无标题 - 记事本", u"고양이.bmp", "win2k"},
    {"japanese_win10", 932, Editor_Language::Japanese, u"無題 - メモ帳", u"고양이.bmp", "win10"},
    {"japanese_win2k", 932, Editor_Language::Japanese, u"無題 - メモ帳", u"고양이.bmp", "win2k"},
};

Text Wide_Window_Text(HWND window) {
  wchar_t text[1024] = {};
  const int length = GetWindowTextW(window, text, 1024);
  return Text(text, text + (length > 0 ? length : 0));
}

// The whole text of an edit control, read as UTF-16.
Text Wide_Edit_Text(HWND edit) {
  const LRESULT length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return Text(text.begin(), text.begin() + copied);
}

// The Documents folder of the user as Windows lays it out from Vista on.
Text Documents_Of_This_User() {
  wchar_t profile[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
  return Text(profile, profile + (length < MAX_PATH ? length : 0)) + u"\\Documents";
}

class Fixed_Line_Width : public Working_Picture_Host {
 public:
  Text Line_Width_Caption() const override { return u"60"; }
  void Set_Size_Label(Text_View) override {}
};

// The sample's text art at 60 characters as the row loop makes it in this
// process (newer_windows_test.cpp compares its bytes the same way).
Text Expected_Sample_Text_Art() {
  testing::Test_Parent_Window parent;
  Fixed_Line_Width host;
  Working_Picture_Boxes boxes(host);
  if (!boxes.Create(parent.Handle(), {0, 0}, {10, 10}, {0, 0}) || !boxes.Pic_Resize()) {
    return u"(the working picture could not be made)";
  }
  return From_Cp932(testing::Expected_Cp932_Bytes(boxes, {boxes.Pic_File()}));
}

std::vector<Text> Lines_Of(Text_View text) {
  std::vector<Text> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != Text_View::npos; start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// A run meant for one language that got another code page would skip every
// case and pass; it fails here instead.
TEST(Language_Run, HasTheCodePageItWasStartedFor) {
  char expected[16] = {};
  const DWORD length = GetEnvironmentVariableA("GLYPHORA_EXPECTED_CODE_PAGE", expected, sizeof expected);
  const unsigned code_page =
      length > 0 && length < sizeof expected ? static_cast<unsigned>(atoi(expected)) : 932u;
  EXPECT_EQ(GetACP(), code_page);
}

class Glyphora_In_Any_Language : public ::testing::TestWithParam<Language_Case> {
 protected:
  void SetUp() override {
    if (GetACP() != GetParam().code_page) {
      GTEST_SKIP() << "runs where the ANSI code page is " << GetParam().code_page << ", here "
                   << GetACP();
    }
  }

  const Language_Case& Case() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Language, Glyphora_In_Any_Language, ::testing::ValuesIn(Cases),
                         [](const auto& language) { return std::string(language.param.name); });

TEST_P(Glyphora_In_Any_Language, TheWindowShowsTheJapaneseTexts) {
  App_Version version("glyphora.exe", Case().version);
  Scratch_Folder folder;
  Running_Glyphora program(folder);
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(Wide_Window_Text(program.Window()), u"Glyphora");
  int japanese = 0;
  for (const Control_Layout& row : Form1_Layout) {
    const bool fixed_caption = row.id != Id_Lab_N && row.id != Id_Lab_BYT && row.id != Id_Lab_B;
    if (row.caption.empty() || !fixed_caption) continue;
    SCOPED_TRACE(Text_To_Utf8(row.caption));
    EXPECT_EQ(Wide_Window_Text(program.Control(row.id)), row.caption);
    if (row.caption.find_first_not_of(u" -~") != Text_View::npos) ++japanese;
  }
  EXPECT_GE(japanese, 4);  // 開く, 表示, 明暗反転, 明度補正
  EXPECT_EQ(Wide_Window_Text(program.Control(Id_Lab_N)), u"60");
  EXPECT_TRUE(program.Close());
}

TEST_P(Glyphora_In_Any_Language, TheSampleReachesThatLanguagesNotepadWhole) {
  const Text expected = Expected_Sample_Text_Art();
  ASSERT_EQ(expected.rfind(u"■　文字数 60×56\r\n", 0), 0u) << Text_To_Utf8(expected.substr(0, 40));
  App_Version program_version("glyphora.exe", Case().version);
  App_Version editor_version("notepad.exe", Case().version);
  testing::Editor_Language_Choice language(Editor_Language_Value(Case().language));
  // The editor is handed over to a resident started ahead (in that language),
  // so that its window shows within the program's wait also in the emulated
  // PC; the program still starts "notepad" and looks for the window itself.
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  Editor_Cleanup editors;
  Scratch_Folder folder;
  Running_Glyphora program(folder);
  ASSERT_TRUE(program.Start());
  Dialog_Answerer answer(u"Glyphora", IDOK, 1000);
  PostMessageA(program.Control(Id_Command1), BM_CLICK, 0, 0);
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Wide_Window_Text(editor), Case().caption);
  HWND edit = testing::Edit_Of(editor);
  EXPECT_TRUE(Wait_Until("the whole text art in the editor",
                         [&] { return Wide_Edit_Text(edit).size() >= expected.size(); }));
  EXPECT_TRUE(Wait_Until("the display button to be enabled again", [&] {
    return IsWindowEnabled(program.Control(Id_Command1)) != 0;
  }));
  EXPECT_EQ(Wide_Edit_Text(edit), expected);
  EXPECT_EQ(editors.New_Editors().size(), 1u);
  EXPECT_FALSE(answer.Result().seen) << Text_To_Utf8(answer.Result().message);
  EXPECT_TRUE(program.Close());
}

// A picture whose name the system's code page cannot hold, chosen in the
// open-picture dialog and converted at 160 characters, too large for Notepad:
// the file named after it holds the header with its name and every row.
TEST_P(Glyphora_In_Any_Language, APictureNamedOutsideTheCodePageConvertsIntoAFile) {
  App_Version version("glyphora.exe", Case().version);
  Scratch_Folder folder;
  const Text picture = folder.File(Case().picture);
  const Text fixture = Program().folder + u"\\fixtures\\tall-60x90.bmp";
  ASSERT_TRUE(CopyFileW(std::wstring(fixture.begin(), fixture.end()).c_str(),
                        std::wstring(picture.begin(), picture.end()).c_str(), FALSE));
  // The program writes into C:\ up to XP, into the Documents folder after.
  const Text output_folder =
      std::string_view(Case().version) == "win2k" ? Text(u"C:") : Documents_Of_This_User();
  const Text output = output_folder + u"\\" +
                      Path_Name(picture).substr(0, Path_Name(picture).size() - 4) + u".txt";
  const std::wstring wide_output(output.begin(), output.end());
  DeleteFileW(wide_output.c_str());
  Running_Glyphora program(folder);
  program.Write_Settings("width=\" 160\"\r\n");
  ASSERT_TRUE(program.Start());

  PostMessageA(program.Control(Id_Cmd_OPEN), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(Wait_Until("the open-picture dialog", [&] {
    const std::vector<HWND> dialogs = testing::Find_Dialogs(u"開くピクチャ");
    dialog = dialogs.empty() ? nullptr : dialogs.front();
    return dialog && GetDlgItem(dialog, 0x47C);
  }));
  const std::wstring typed(picture.begin(), picture.end());
  SendMessageW(GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // The tooltip names the picture and its size; the test reads it through the
  // ANSI code page, so only the size is compared.
  ASSERT_TRUE(Wait_Until("the picture to be loaded", [&] {
    const Text tip = program.Tooltip(program.Control(Id_Pic));
    return !IsWindow(dialog) && tip.size() > 7 && tip.substr(tip.size() - 7) == u"(60×90)";
  })) << Text_To_Utf8(program.Tooltip(program.Control(Id_Pic)));

  Dialog_Answerer answer(u"Glyphora", IDYES);
  PostMessageA(program.Control(Id_Command1), BM_CLICK, 0, 0);
  const testing::Seen_Dialog question = answer.Result();
  EXPECT_TRUE(question.seen);
  // The question names the file whole, read back as UTF-16.
  Text asked = u"ファイル『";
  asked.append(output).append(u"』に出力しますか？");
  EXPECT_NE(question.message.find(asked), Text::npos) << Text_To_Utf8(question.message);
  const bool cp932 = Case().code_page == 932;
  const std::string bom = cp932 ? "" : "\xEF\xBB\xBF";
  Text text;
  ASSERT_TRUE(Wait_Until("the output file to be written and the button enabled again", [&] {
    if (IsWindowEnabled(program.Control(Id_Command1)) == 0) return false;
    const std::string bytes = Read_File_Bytes(output);
    if (bytes.compare(0, bom.size(), bom) != 0) return false;
    const std::string body = bytes.substr(bom.size());
    text = cp932 ? From_Cp932(body) : Text_From_Utf8(body);
    return !text.empty();
  })) << Text_To_Utf8(output);
  const std::vector<Text> lines = Lines_Of(text);
  ASSERT_GT(lines.size(), 100u);
  // Code page 932 holds neither 고양이 nor an emoji: each character is a "？".
  Text name_in_file = picture;
  if (cp932) {
    for (char16_t& c : name_in_file) {
      if (To_Cp932(Text(1, c)) == "?") c = u'？';
    }
  }
  EXPECT_EQ(lines[0], u"■" + name_in_file + u"　文字数 160×" +
                          Text_From_Utf8(std::to_string(lines.size() - 1)));
  for (size_t row = 1; row < lines.size(); ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(lines[row].size(), 160u);
    ASSERT_EQ(lines[row].find_first_of(u"?\uFFFD"), Text::npos);
  }
  // The bytes are exactly those characters in the file's encoding.
  const std::string bytes = Read_File_Bytes(output);
  EXPECT_EQ(bytes, bom + (cp932 ? To_Cp932(text) : Text_To_Utf8(text)));
  EXPECT_TRUE(program.Close());
  DeleteFileW(wide_output.c_str());
}

}  // namespace
}  // namespace glyphora
