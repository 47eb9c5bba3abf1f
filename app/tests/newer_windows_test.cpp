// glyphora.exe end to end on the systems after Windows 2000, as Wine reports
// them to it: XP (NT 5.1), Vista (6.0), 7 (6.1), and 8 to 11, which tell a
// program without a compatibility manifest 6.2. The text art goes into the
// editor, also when its edit area is nested as in Windows 11's Notepad, and a
// large output goes to the user's Documents folder from Vista on, byte for byte
// the rows that the row loop makes of the same picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tests/running_glyphora_win32.h"
#include "conversion/win32/working_picture_win32.h"
#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/run_fakes.h"
#include "testing/support/win32_test_support.h"
#include "ui/display_run.h"
#include "ui/form1_controls.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Dialog_Answerer;
using testing::Edit_Bytes;
using testing::Editor_Cleanup;
using testing::Editor_Form_Choice;
using testing::Editor_Language_Choice;
using testing::Editor_Start;
using testing::Read_File_Bytes;
using testing::Running_Glyphora;
using testing::Scratch_Folder;
using testing::Wait_Until;

class Fixed_Line_Width : public Working_Picture_Host {
 public:
  explicit Fixed_Line_Width(Text width) : width_(std::move(width)) {}
  Text Line_Width_Caption() const override { return width_; }
  void Set_Size_Label(Text_View) override {}

 private:
  Text width_;
};

// What a first run of the program puts out for a picture (empty: the built-in
// one) at a line width, without correction or inversion: the same picture
// loader, working picture and row loop in this process, with the random source
// at its start. The Linux front end gives the same rows (cross_build_identity).
std::string Expected_Text_Art(Text_View picture, Text_View width) {
  testing::Test_Parent_Window parent;
  Fixed_Line_Width host{Text(width)};
  Working_Picture_Boxes boxes(host);
  if (!boxes.Create(parent.Handle(), {0, 0}, {10, 10}, {0, 0}) || !boxes.Pic_Resize()) {
    return "(the working picture could not be made)";
  }
  if (!picture.empty() && !boxes.Load_Picture(picture)) return "(the picture could not be loaded)";
  return testing::Expected_Cp932_Bytes(boxes, {boxes.Pic_File()});
}

// The Documents folder of the user as Windows lays it out from Vista on.
Text Documents_Of_This_User() {
  char profile[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
  return From_Ansi(std::string_view(profile, length < sizeof profile ? length : 0)) + u"\\Documents";
}

bool Display_Button_Enabled(const Running_Glyphora& program) {
  return IsWindowEnabled(program.Control(Id_Command1)) != 0;
}

void Remove_File(Text_View path) { DeleteFileA(To_Ansi(path).c_str()); }

// The editor the program starts comes up as a new process, or is handed over
// to a resident started ahead (Glyphora_Exe_Into_Editor tells why).
class Glyphora_Exe_After_2000_Into_Editor : public ::testing::TestWithParam<Editor_Start> {};

INSTANTIATE_TEST_SUITE_P(Editor, Glyphora_Exe_After_2000_Into_Editor,
                         ::testing::Values(Editor_Start::New_Process, Editor_Start::Resident),
                         testing::Editor_Start_Name);

TEST_P(Glyphora_Exe_After_2000_Into_Editor, TheSampleGoesIntoTheEditorRowForRow) {
  const std::string expected = Expected_Text_Art(u"", u"60");
  ASSERT_EQ(expected.rfind(To_Ansi(u"■　文字数 60×56") + "\r\n", 0), 0u);
  // The program and the editor run as the same system. Wine's own Japanese
  // Notepad captions its window "(無題) - メモ帳": it is taken by its class
  // once the caption the program knows has not shown within the wait.
  const struct {
    const char* version;
    const char* form;      // the editor's (testing/editor/editor_form.h)
    const char* language;  // the Notepad it plays (testing/editor/editor_language.h)
    const char16_t* caption;
  } cases[] = {
      {"winxp", "classic", "japanese", u"無題 - メモ帳"},
      {"win7", "classic", "japanese", u"無題 - メモ帳"},
      {"win10", "classic", "japanese", u"無題 - メモ帳"},
      {"win10", "windows11", "japanese", u"無題 - メモ帳"},
      {"win10", "classic", "wine-japanese", u"(無題) - メモ帳"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + ", editor " + c.form + ", " + c.language);
    App_Version program_version("glyphora.exe", c.version);
    App_Version editor_version("notepad.exe", c.version);
    Editor_Form_Choice form(c.form);
    Editor_Language_Choice language(c.language);
    Editor_Cleanup editors;
    std::optional<testing::Resident_Editor> resident;
    if (GetParam() == Editor_Start::Resident) {
      resident.emplace();
      ASSERT_TRUE(resident->Ready());
    }
    Scratch_Folder folder;
    Running_Glyphora program(folder);
    ASSERT_TRUE(program.Start());
    // Any message box (an unsupported system, a missing window) is answered
    // and counted.
    Dialog_Answerer answer(u"Glyphora", IDOK, 1000);
    PostMessageA(program.Control(Id_Command1), BM_CLICK, 0, 0);
    HWND editor = testing::Wait_For_New_Editor(editors.Before());
    ASSERT_NE(editor, nullptr);
    EXPECT_CP932_EQ(testing::Caption_Bytes(editor), c.caption);
    EXPECT_TRUE(Wait_Until("the whole text art in the editor",
                           [&] { return Edit_Bytes(editor).size() >= expected.size(); }));
    EXPECT_TRUE(Wait_Until("the display button to be enabled again",
                           [&] { return Display_Button_Enabled(program); }));
    EXPECT_CP932_EQ(Edit_Bytes(editor), expected);
    EXPECT_EQ(editors.New_Editors().size(), 1u);
    EXPECT_FALSE(answer.Result().seen) << Text_To_Utf8(answer.Result().message);
    EXPECT_TRUE(program.Close());
  }
}

TEST(Glyphora_Exe_After_2000, ALargeOutputGoesToDocumentsFromVistaOnToTheRootOfCBefore) {
  const Text documents = Documents_Of_This_User();
  const struct {
    const char* version;
    Text folder;
  } cases[] = {{"win10", documents}, {"vista", documents}, {"win2k", u"C:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    App_Version version("glyphora.exe", c.version);
    Scratch_Folder folder;
    // A name of its own: the other tests write C:\tall-60x90.txt.
    const Text picture = folder.File(u"after-2000-tall-60x90.bmp");
    ASSERT_TRUE(CopyFileA(To_Ansi(Program().folder + u"\\fixtures\\tall-60x90.bmp").c_str(),
                          To_Ansi(picture).c_str(), FALSE));
    const Text output = c.folder + u"\\after-2000-tall-60x90.txt";
    const Text elsewhere = (c.folder == documents ? Text(u"C:") : documents) + u"\\after-2000-tall-60x90.txt";
    Remove_File(output);
    const std::string expected = Expected_Text_Art(picture, u"160");
    ASSERT_GT(expected.size(), static_cast<size_t>(Notepad_Limit_Bytes));

    Running_Glyphora program(folder);
    program.Write_Settings("width=\" 160\"\r\nfile=" + To_Ansi(picture) + "\r\n");
    ASSERT_TRUE(program.Start());
    Dialog_Answerer answer(u"Glyphora", IDYES);
    PostMessageA(program.Control(Id_Command1), BM_CLICK, 0, 0);
    const testing::Seen_Dialog question = answer.Result();
    EXPECT_TRUE(question.seen);
    EXPECT_EQ(question.message, File_Question(output)) << Text_To_Utf8(question.message);

    std::string written;
    EXPECT_TRUE(Wait_Until("the whole output in " + Text_To_Utf8(output), [&] {
      written = Read_File_Bytes(output);
      return written.size() >= expected.size() && Display_Button_Enabled(program);
    }));
    Remove_File(output);
    EXPECT_CP932_EQ(written, expected);
    EXPECT_EQ(GetFileAttributesA(To_Ansi(elsewhere).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(program.Close());
  }
}

}  // namespace
}  // namespace glyphora
