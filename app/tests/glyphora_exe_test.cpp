// glyphora.exe end to end under Wine: the window and its controls as the
// program shows them, the start-up from the settings file, the scroll bars,
// closing and the end of the session, the version tooltip, the readme, the
// whole road of a conversion into the editor and into a file, and what the
// program does when a picture, a drive or the editor lets it down. Every test
// runs its own copy of the program in a scratch folder and ends it, and every
// editor it causes to start.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/tests/running_glyphora_win32.h"
#include "notepad/notepad_channel.h"
#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/editor/editor_role.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/win32_test_support.h"
#include "ui/form1_controls.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Dialog_Answerer;
using testing::Edit_Bytes;
using testing::Editor_Cleanup;
using testing::Editor_Start;
using testing::Pixels_To_Twips;
using testing::Read_File_Bytes;
using testing::Running_Glyphora;
using testing::Scratch_Folder;
using testing::Twips_To_Pixels;
using testing::Wait_Until;

const Text Pic_Initial_Tip = u"『開く』ボタンを押して画像を指定して下さい";

// Copies a test picture into the folder; gives its path there.
Text Copy_Fixture(const Scratch_Folder& folder, Text_View name) {
  const Text path = folder.File(name);
  const Text from = Program().folder + u"\\fixtures\\" + Text(name);
  EXPECT_TRUE(CopyFileA(To_Ansi(from).c_str(), To_Ansi(path).c_str(), FALSE)) << Text_To_Utf8(from);
  return path;
}

class Glyphora_Exe : public ::testing::Test {
 protected:
  void TearDown() override {
    if (program_.Running()) program_.Close();
  }

  void Start() { ASSERT_TRUE(program_.Start()); }

  int Scroll_Position(int id) const { return GetScrollPos(program_.Control(id), SB_CTL); }
  void Scroll(int id, WORD request, int16_t position = 0) const {
    SendMessageA(program_.Window(), WM_HSCROLL,
                 MAKEWPARAM(request, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(program_.Control(id)));
  }
  SIZE Size_Of(int id) const {
    const RECT rect = program_.Screen_Rect(program_.Control(id));
    return {rect.right - rect.left, rect.bottom - rect.top};
  }
  // The "width" key as the program wrote it: Wine drops the blank in front.
  void Expect_Stored_Width(const std::string& digits) const {
    const auto width = program_.Setting("width");
    ASSERT_TRUE(width.has_value());
    EXPECT_TRUE(*width == digits || *width == " " + digits) << *width;
  }

  Scratch_Folder folder_;
  Running_Glyphora program_{folder_};
};

TEST_F(Glyphora_Exe, FirstStartWithoutSettings) {
  Start();
  HWND window = program_.Window();
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Glyphora");
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  for (LONG bit : {WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_THICKFRAME}) {
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  }

  // At the screen's top-left corner, client area 3084 x 2616 twips.
  const RECT outer = program_.Screen_Rect(window);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, Twips_To_Pixels(3084));
  EXPECT_EQ(client.bottom, Twips_To_Pixels(2616));

  EXPECT_EQ(Scroll_Position(Id_HScroll1), 60);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"60");
  EXPECT_EQ(Scroll_Position(Id_HScroll2), 0);
  EXPECT_EQ(program_.Caption(Id_Lab_B), u"0");
  EXPECT_EQ(SendMessageA(program_.Control(Id_Check1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Expect_Stored_Width("60");
  EXPECT_FALSE(program_.Setting("top").has_value());

  // The built-in 60 x 56 picture at 60 characters a line.
  EXPECT_EQ(Size_Of(Id_Pic).cx, 62);
  EXPECT_EQ(Size_Of(Id_Pic).cy, 58);
  EXPECT_EQ(program_.Caption(Id_Lab_BYT), u"6,832Bytes");
  EXPECT_FALSE(IsWindowVisible(program_.Control(Id_Pic0)));
  EXPECT_EQ(program_.Focused(), program_.Control(Id_Pic));
}

TEST_F(Glyphora_Exe, ControlsCarryTheirTextsRangesAndTooltips) {
  Start();
  struct Row {
    int id;
    const char16_t* text;
    const char16_t* tooltip;
  };
  const Row rows[] = {
      {Id_Cmd_OPEN, u"開く", u"画像の変更"},
      {Id_Command1, u"表示", u"60,000ﾊﾞｲﾄ未満の時はメモ帳に表示します"},
      {Id_Check1, u"明暗反転", u""},
      {Id_Lab_URL, u"http://glyphora.example/", u"Glyphora のホームページ"},
      {Id_Lab_BYT, u"6,832Bytes", u"保存した場合のサイズ"},
      {Id_Lab_B, u"0", u"－暗い　←→　＋明るい"},
      {Id_Label1_1, u"明度補正", u""},
      {Id_Lab_N, u"60", u"20～160"},
      {Id_Label1_0, u"１行の文字数", u""},
      {Id_Pic, u"", Pic_Initial_Tip.c_str()},
      {Id_Img_HAN, u"", u""},  // no tooltip before the mouse first moves over it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Text_To_Utf8(row.text) + " / id " + std::to_string(row.id));
    ASSERT_NE(program_.Control(row.id), nullptr);
    EXPECT_EQ(program_.Caption(row.id), row.text);
    EXPECT_EQ(program_.Tooltip(program_.Control(row.id)), row.tooltip);
  }

  struct Range_Row {
    int id, low, high;
  };
  for (const Range_Row& row : {Range_Row{Id_HScroll1, 20, 160}, Range_Row{Id_HScroll2, -30, 30}}) {
    SCOPED_TRACE(row.id);
    int low = 0, high = 0;
    GetScrollRange(program_.Control(row.id), SB_CTL, &low, &high);
    EXPECT_EQ(low, row.low);
    EXPECT_EQ(high, row.high);
  }

  // Positions in twips at the screen's resolution, relative to the client area.
  const RECT scroll = program_.Screen_Rect(program_.Control(Id_HScroll1));
  POINT corner{scroll.left, scroll.top};
  ScreenToClient(program_.Window(), &corner);
  EXPECT_EQ(corner.x, Twips_To_Pixels(2400));
  EXPECT_EQ(corner.y, Twips_To_Pixels(300));
  EXPECT_EQ(Size_Of(Id_HScroll1).cx, Twips_To_Pixels(492));
  EXPECT_EQ(Size_Of(Id_Img_HAN).cx, 15);  // the seal at its natural size
  EXPECT_EQ(Size_Of(Id_Img_HAN).cy, 19);
}

TEST_F(Glyphora_Exe, TabMovesTheFocusInTabOrder) {
  Start();
  // The window may show before the program gives the picture the focus; a Tab
  // sent to no window would be lost.
  ASSERT_TRUE(Wait_Until("the picture to have the focus",
                         [&] { return program_.Focused() == program_.Control(Id_Pic); }));
  const int order[] = {Id_Command1, Id_Check1, Id_Cmd_OPEN, Id_HScroll1, Id_HScroll2, Id_Pic};
  for (int id : order) {
    SCOPED_TRACE(id);
    PostMessageA(program_.Focused(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(Wait_Until("the focus to move on to the next control",
                           [&] { return program_.Focused() == program_.Control(id); }, 5000));
  }
}

TEST_F(Glyphora_Exe, StoredWidthIsRoundedAndBadOnesFallBackTo60) {
  struct Row {
    const char* stored;  // as it stands in the file
    int width;
  };
  // The rule itself is tested natively, case by case; here a rounded value, a
  // quoted one (the system's read takes the quotes off) and one the scroll bar
  // cannot take show that the window reads it, shows it and stores it back.
  const Row rows[] = {{"61.5", 62}, {"\" 160\"", 160}, {"500", 60}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    Running_Glyphora program(folder_);
    program.Write_Settings(std::string("width=") + row.stored + "\r\n");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(GetScrollPos(program.Control(Id_HScroll1), SB_CTL), row.width);
    EXPECT_EQ(program.Caption(Id_Lab_N), Text_From_Utf8(std::to_string(row.width)));
    const RECT pic = program.Screen_Rect(program.Control(Id_Pic));
    EXPECT_EQ(pic.right - pic.left, row.width + 2);
    EXPECT_TRUE(program.Close());
    EXPECT_EQ(program.Setting("width"), std::to_string(row.width));
  }
}

TEST_F(Glyphora_Exe, LineWidthStepWritesWidthAndRebuildsThePicture) {
  Start();
  Scroll(Id_HScroll1, SB_LINERIGHT);
  Scroll(Id_HScroll1, SB_ENDSCROLL);
  EXPECT_EQ(Scroll_Position(Id_HScroll1), 61);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"61");
  Expect_Stored_Width("61");
  EXPECT_EQ(Size_Of(Id_Pic).cx, 63);

  // A step past either end changes nothing.
  Scroll(Id_HScroll1, SB_RIGHT);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"160");
  Scroll(Id_HScroll1, SB_LINERIGHT);
  EXPECT_EQ(Scroll_Position(Id_HScroll1), 160);
  Scroll(Id_HScroll1, SB_PAGELEFT);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"159");

  ASSERT_TRUE(program_.Close());
  EXPECT_EQ(program_.Setting("width"), "159");
}

TEST_F(Glyphora_Exe, DraggedThumbChangesTheValueOnlyWhenReleased) {
  Start();
  Scroll(Id_HScroll1, SB_THUMBTRACK, 100);
  Scroll(Id_HScroll1, SB_THUMBTRACK, 120);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"60");
  Expect_Stored_Width("60");
  Scroll(Id_HScroll1, SB_THUMBPOSITION, 120);
  Scroll(Id_HScroll1, SB_ENDSCROLL);
  EXPECT_EQ(program_.Caption(Id_Lab_N), u"120");
  Expect_Stored_Width("120");

  Scroll(Id_HScroll2, SB_THUMBTRACK, -12);
  EXPECT_EQ(program_.Caption(Id_Lab_B), u"0");
  Scroll(Id_HScroll2, SB_THUMBPOSITION, -12);
  EXPECT_EQ(program_.Caption(Id_Lab_B), u"-12");
}

TEST_F(Glyphora_Exe, CorrectionAtBothEndsAndNotStored) {
  Start();
  struct Row {
    WORD request;
    const char16_t* caption;
  };
  const Row rows[] = {{SB_LEFT, u"-30"},      {SB_LINELEFT, u"-30"}, {SB_LINERIGHT, u"-29"},
                      {SB_RIGHT, u"30"},      {SB_PAGERIGHT, u"30"}, {SB_PAGELEFT, u"29"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Text_To_Utf8(row.caption));
    Scroll(Id_HScroll2, row.request);
    EXPECT_EQ(program_.Caption(Id_Lab_B), row.caption);
  }
  Expect_Stored_Width("60");  // the correction changes nothing else
  ASSERT_TRUE(program_.Close());

  Running_Glyphora again(folder_);
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.Caption(Id_Lab_B), u"0");
  EXPECT_TRUE(again.Close());
}

TEST_F(Glyphora_Exe, ClosingStoresPositionAndTheNextStartComesBackThere) {
  // Twips that are whole pixels at the screen's resolution come back unchanged.
  const double top = Pixels_To_Twips(112), left = Pixels_To_Twips(87);
  program_.Write_Settings("top=" + std::to_string(static_cast<int>(top)) +
                          "\r\nleft=" + std::to_string(static_cast<int>(left)) + "\r\n");
  Start();
  RECT outer = program_.Screen_Rect(program_.Window());
  EXPECT_EQ(outer.top, 112);
  EXPECT_EQ(outer.left, 87);

  SetWindowPos(program_.Window(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(program_.Close());
  EXPECT_EQ(program_.Setting("top"), std::to_string(static_cast<int>(Pixels_To_Twips(30))));
  EXPECT_EQ(program_.Setting("left"), std::to_string(static_cast<int>(Pixels_To_Twips(40))));
  EXPECT_EQ(program_.Setting("width"), "60");

  Running_Glyphora again(folder_);
  ASSERT_TRUE(again.Start());
  outer = again.Screen_Rect(again.Window());
  EXPECT_EQ(outer.top, 30);
  EXPECT_EQ(outer.left, 40);
  EXPECT_TRUE(again.Close());
}

TEST_F(Glyphora_Exe, SealShowsTheVersionOnMouseMove) {
  Start();
  HWND seal = program_.Control(Id_Img_HAN);
  EXPECT_EQ(program_.Tooltip(seal), u"");
  SendMessageA(seal, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(program_.Tooltip(seal), u"glyphora Ver.1.2.0");
  SendMessageA(seal, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
  EXPECT_EQ(program_.Tooltip(seal), u"glyphora Ver.1.2.0");
}

TEST_F(Glyphora_Exe, SealClickOpensTheReadmeInTheEditor) {
  Editor_Cleanup editors;
  ASSERT_TRUE(testing::Write_File_Bytes(folder_.File(u"glyphora.txt"), "readme text\r\n"));
  Start();
  HWND seal = program_.Control(Id_Img_HAN);
  PostMessageA(seal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(seal, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Wait_Until("the editor to show the readme",
                         [&] { return Edit_Bytes(editor) == "readme text\r\n"; }, 5000))
      << Edit_Bytes(editor);
  EXPECT_NE(testing::Caption_Bytes(editor).find("glyphora.txt"), std::string::npos)
      << testing::Caption_Bytes(editor);
}

// Whether any pixel of the control, as the screen shows it, is pure red.
bool Shows_Red(const Running_Glyphora& program, HWND control) {
  const RECT place = program.Screen_Rect(control);
  HDC screen = GetDC(nullptr);
  bool red = false;
  for (int y = place.top; y < place.bottom && !red; ++y) {
    for (int x = place.left; x < place.right && !red; ++x) red = GetPixel(screen, x, y) == RGB(255, 0, 0);
  }
  ReleaseDC(nullptr, screen);
  return red;
}

TEST_F(Glyphora_Exe, AddressLabelTurnsRedOnceFollowed) {
  Start();
  HWND label = program_.Control(Id_Lab_URL);
  EXPECT_FALSE(Shows_Red(program_, label));
  PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(Wait_Until("the address label to turn red", [&] { return Shows_Red(program_, label); }, 5000));
  EXPECT_TRUE(program_.Running());
}

TEST_F(Glyphora_Exe, StoredPictureRestoredOnlyWhileItExists) {
  const Text picture = folder_.File(u"quad-64x48.bmp");
  ASSERT_TRUE(CopyFileA(To_Ansi(Program().folder + u"\\fixtures\\quad-64x48.bmp").c_str(),
                        To_Ansi(picture).c_str(), FALSE));
  program_.Write_Settings("file=" + To_Ansi(picture) + "\r\n");
  Start();
  EXPECT_EQ(program_.Tooltip(program_.Control(Id_Pic)), u"quad-64x48.bmp(64×48)");
  EXPECT_EQ(Size_Of(Id_Pic).cx, 62);
  EXPECT_NE(Size_Of(Id_Pic).cy, 58);
  ASSERT_TRUE(program_.Close());

  DeleteFileA(To_Ansi(picture).c_str());
  Running_Glyphora again(folder_);
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.Tooltip(again.Control(Id_Pic)), Pic_Initial_Tip);
  const RECT pic = again.Screen_Rect(again.Control(Id_Pic));
  EXPECT_EQ(pic.bottom - pic.top, 58);  // the built-in picture
  EXPECT_EQ(again.Caption(Id_Lab_BYT), u"6,832Bytes");
  EXPECT_TRUE(again.Close());
  EXPECT_EQ(again.Setting("file"), To_Ansi(picture));  // the key stays as it was
}

// Counts the lines (CR LF ends) of a text.
size_t Line_Count(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

std::string Line(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// The scenarios in which the program starts Notepad and waits for its window.
// The editor it starts comes up as a new process, or is handed over to a
// resident started ahead, whose window shows within the program's wait even in
// the emulated PC, where a new process's window does not.
class Glyphora_Exe_Into_Editor : public Glyphora_Exe,
                                 public ::testing::WithParamInterface<Editor_Start> {
 protected:
  void SetUp() override {
    if (GetParam() != Editor_Start::Resident) return;
    resident_.emplace();
    ASSERT_TRUE(resident_->Ready());
  }

  std::optional<testing::Resident_Editor> resident_;
};

INSTANTIATE_TEST_SUITE_P(Editor, Glyphora_Exe_Into_Editor,
                         ::testing::Values(Editor_Start::New_Process, Editor_Start::Resident),
                         testing::Editor_Start_Name);

TEST_P(Glyphora_Exe_Into_Editor, DisplayButtonPutsTheTextArtIntoANewEditor) {
  Editor_Cleanup editors;
  Start();
  PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr);
  EXPECT_CP932_EQ(testing::Caption_Bytes(editor), u"無題 - メモ帳");
  ASSERT_TRUE(Wait_Until("57 lines in the editor",
                         [&] { return Line_Count(Edit_Bytes(editor)) >= 57; }))
      << Line_Count(Edit_Bytes(editor));
  ASSERT_TRUE(Wait_Until("the display button to be enabled again",
                         [&] { return IsWindowEnabled(program_.Control(Id_Command1)) != 0; }));

  const std::string text = Edit_Bytes(editor);
  EXPECT_EQ(Line_Count(text), 57u);
  EXPECT_CP932_EQ(Line(text, 0), u"■　文字数 60×56");
  for (size_t row = 1; row <= 56; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Line(text, row).size(), 120u);  // 60 characters of two bytes
  }
  EXPECT_EQ(editors.New_Editors().size(), 1u);
}

// A picture whose text art is too large for the editor at 160 characters a
// line (the built-in one is not: 47,680 bytes), chosen from the stored settings.
class Glyphora_Exe_Large_Output : public Glyphora_Exe {
 protected:
  void SetUp() override {
    picture_ = Copy_Fixture(folder_, u"tall-60x90.bmp");
    DeleteFileA(Output.c_str());
    program_.Write_Settings("width=\" 160\"\r\nfile=" + To_Ansi(picture_) + "\r\n");
  }
  void TearDown() override {
    DeleteFileA(Output.c_str());
    Glyphora_Exe::TearDown();
  }

  // The display button asks whether to write a file on C:\, is answered yes,
  // and the file then holds the header and every row of the picture.
  void Expect_Conversion_Into_A_File() {
    ASSERT_EQ(program_.Caption(Id_Lab_N), u"160");
    const int rows = static_cast<int>(Size_Of(Id_Pic).cy) - 2;

    Dialog_Answerer answer(u"Glyphora", IDYES);
    PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
    const testing::Seen_Dialog question = answer.Result();
    EXPECT_TRUE(question.seen);
    EXPECT_NE(question.message.find(u"ファイル『C:\\tall-60x90.txt』に出力しますか？"), Text::npos)
        << Text_To_Utf8(question.message);

    std::string text;
    EXPECT_TRUE(Wait_Until("every row in the output file", [&] {
      text = Read_File_Bytes(Text_From_Utf8(Output));
      return Line_Count(text) >= static_cast<size_t>(rows) + 1;
    })) << Line_Count(text);
    EXPECT_EQ(Line_Count(text), static_cast<size_t>(rows) + 1);
    EXPECT_CP932_EQ(Line(text, 0),
                    u"■" + picture_ + u"　文字数 160×" + Text_From_Utf8(std::to_string(rows)));
    EXPECT_EQ(Line(text, 1).size(), 320u);
    EXPECT_GT(rows * 320, 60000);
  }

  const std::string Output = "C:\\tall-60x90.txt";
  Text picture_;
};

TEST_F(Glyphora_Exe_Large_Output, GoesToAFileInTheRootOfC) {
  Start();
  Expect_Conversion_Into_A_File();
}

// Every other scenario runs as Windows 2000; the program is made for these too.
class Glyphora_Exe_On_Each_System : public Glyphora_Exe_Large_Output,
                                    public ::testing::WithParamInterface<const char*> {};

TEST_P(Glyphora_Exe_On_Each_System, ConvertsIntoAFileAndStoresItsSettingsOnClose) {
  App_Version version("glyphora.exe", GetParam());
  Start();
  Expect_Conversion_Into_A_File();
  SetWindowPos(program_.Window(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(program_.Close());
  EXPECT_EQ(program_.Setting("top"), std::to_string(static_cast<int>(Pixels_To_Twips(30))));
  EXPECT_EQ(program_.Setting("left"), std::to_string(static_cast<int>(Pixels_To_Twips(40))));
  Expect_Stored_Width("160");
}

INSTANTIATE_TEST_SUITE_P(Windows, Glyphora_Exe_On_Each_System,
                         ::testing::Values("win95", "win98", "nt40"),
                         [](const ::testing::TestParamInfo<const char*>& system) {
                           return std::string(system.param);
                         });

TEST_P(Glyphora_Exe_Into_Editor, ClosingDuringARunStopsItAndClosesNormally) {
  Editor_Cleanup editors;
  Start();
  // Both wait in the queue: the run starts and meets the close after its first row.
  PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
  PostMessageA(program_.Window(), WM_CLOSE, 0, 0);
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr);

  ASSERT_TRUE(Wait_Until("the program to end", [&] { return !program_.Running(); }));
  const std::string text = Edit_Bytes(editor);
  EXPECT_GE(Line_Count(text), 2u);   // the header and at least one row
  EXPECT_LT(Line_Count(text), 57u);  // but not the whole picture
  EXPECT_EQ(program_.Setting("width"), "60");
  EXPECT_EQ(program_.Setting("top"), "0");
  EXPECT_EQ(program_.Setting("left"), "0");
}

// The open-picture dialog of the running program, once it has its file name field.
HWND Wait_For_Open_Dialog() {
  constexpr int File_Name_Field = 0x47C;  // the ComboBoxEx32 "cmb13"
  const std::string title = To_Ansi(u"開くピクチャ");
  HWND dialog = nullptr;
  const bool shown = Wait_Until("the open-picture dialog", [&] {
    const std::vector<HWND> dialogs = testing::Find_Dialogs(u"開くピクチャ");
    dialog = dialogs.empty() ? nullptr : dialogs.front();
    return dialog && GetDlgItem(dialog, File_Name_Field);
  });
  return shown ? dialog : nullptr;
}

TEST_F(Glyphora_Exe, OpenButtonLoadsTheChosenPictureAndACancelChangesNothing) {
  const Text picture = folder_.File(u"quad-64x48.bmp");
  ASSERT_TRUE(CopyFileA(To_Ansi(Program().folder + u"\\fixtures\\quad-64x48.bmp").c_str(),
                        To_Ansi(picture).c_str(), FALSE));
  Start();
  HWND pic = program_.Control(Id_Pic);

  PostMessageA(program_.Control(Id_Cmd_OPEN), BM_CLICK, 0, 0);
  HWND dialog = Wait_For_Open_Dialog();
  ASSERT_NE(dialog, nullptr);
  const std::string typed = To_Ansi(picture);
  SendMessageA(GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(Wait_Until("the tooltip of the new picture",
                         [&] { return program_.Tooltip(pic) == u"quad-64x48.bmp(64×48)"; }))
      << Text_To_Utf8(program_.Tooltip(pic));
  EXPECT_EQ(program_.Setting("pas"), To_Ansi(folder_.Path() + u"\\"));
  EXPECT_EQ(program_.Setting("file"), typed);
  EXPECT_NE(Size_Of(Id_Pic).cy, 58);  // rebuilt from the new picture
  const SIZE loaded = Size_Of(Id_Pic);

  // Cancelling leaves the keys, the tooltip and the grid as they were.
  ASSERT_TRUE(DeleteFileA(typed.c_str()));
  PostMessageA(program_.Control(Id_Cmd_OPEN), BM_CLICK, 0, 0);
  dialog = Wait_For_Open_Dialog();
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(Wait_Until("the cancelled dialog to close", [&] { return !IsWindow(dialog); }));
  EXPECT_EQ(program_.Tooltip(pic), u"quad-64x48.bmp(64×48)");
  EXPECT_EQ(program_.Setting("file"), typed);
  EXPECT_EQ(Size_Of(Id_Pic).cy, loaded.cy);
}

// ---- When something lets the program down ----

TEST_F(Glyphora_Exe, ClosingWhileMinimisedOrMaximisedStoresTheNormalPosition) {
  // A minimised window reports (-32000, -32000), a maximised one the corner of
  // the screen; the next start must find the window where it was before.
  for (const int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
    SCOPED_TRACE(show);
    Running_Glyphora program(folder_);
    program.Write_Settings("");
    ASSERT_TRUE(program.Start());
    SetWindowPos(program.Window(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(program.Window(), show);
    ASSERT_TRUE(Wait_Until("the window to be minimised or maximised", [&] {
      return show == SW_MINIMIZE ? IsIconic(program.Window()) : IsZoomed(program.Window());
    }, 5000));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Setting("top"), std::to_string(static_cast<int>(Pixels_To_Twips(30))));
    EXPECT_EQ(program.Setting("left"), std::to_string(static_cast<int>(Pixels_To_Twips(40))));

    Running_Glyphora again(folder_);
    ASSERT_TRUE(again.Start());
    const RECT outer = again.Screen_Rect(again.Window());
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(outer.left, 40);
    EXPECT_TRUE(again.Close());
  }
}

TEST_F(Glyphora_Exe, TheEndOfTheSessionStoresWhatClosingStoresOnce) {
  const struct {
    const char* row;
    BOOL ending;
    LPARAM how;
  } cases[] = {
      {"shut-down", TRUE, 0},
      {"log-off", TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF)},
      {"cancelled", FALSE, 0},
  };
  const std::string top = std::to_string(static_cast<int>(Pixels_To_Twips(30)));
  const std::string left = std::to_string(static_cast<int>(Pixels_To_Twips(40)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Running_Glyphora program(folder_);
    program.Write_Settings("");
    ASSERT_TRUE(program.Start());
    SetWindowPos(program.Window(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_NE(SendMessageA(program.Window(), WM_QUERYENDSESSION, 0, c.how), 0);
    SendMessageA(program.Window(), WM_ENDSESSION, static_cast<WPARAM>(c.ending), c.how);
    if (c.ending) {
      EXPECT_EQ(program.Setting("top"), top);
      EXPECT_EQ(program.Setting("left"), left);
      EXPECT_EQ(program.Setting("width"), "60");
    } else {
      EXPECT_FALSE(program.Setting("top").has_value());
    }
    // A close that still comes stores nothing more after the session's end.
    SetWindowPos(program.Window(), nullptr, 80, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(program.Close());
    const int stored_top = c.ending ? 30 : 70;
    EXPECT_EQ(program.Setting("top"), std::to_string(static_cast<int>(Pixels_To_Twips(stored_top))));
  }
}

TEST_F(Glyphora_Exe, AStoredPictureThatCannotBeLoadedLeavesTheBuiltInOneAndItsTooltip) {
  const Text picture = Copy_Fixture(folder_, u"not-a-picture.bmp");
  program_.Write_Settings("file=" + To_Ansi(picture) + "\r\n");
  // The message comes while the window is being built; a second one would be
  // answered too, and counted.
  Dialog_Answerer answer(u"Glyphora", {IDOK, IDOK}, 8000);
  Start();
  const auto seen = answer.Results();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].message.find(u"画像を読み込めません"), Text::npos)
      << Text_To_Utf8(seen[0].message);
  EXPECT_EQ(program_.Tooltip(program_.Control(Id_Pic)), Pic_Initial_Tip);
  EXPECT_EQ(Size_Of(Id_Pic).cx, 62);
  EXPECT_EQ(Size_Of(Id_Pic).cy, 58);
  EXPECT_EQ(program_.Caption(Id_Lab_BYT), u"6,832Bytes");
}

TEST_F(Glyphora_Exe, CriticalErrorBoxesAreOff) {
  // An empty CD or card drive named by "pas" or "file" must read as missing,
  // without the system's "no disk" box. The program's error mode is asked
  // from a thread started inside it (kernel32 lies at the same address in
  // every process).
  Start();
  const auto get_error_mode = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetErrorMode")));
  ASSERT_NE(get_error_mode, nullptr);
  DWORD process_id = 0;
  GetWindowThreadProcessId(program_.Window(), &process_id);
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, process_id);
  ASSERT_NE(process, nullptr);
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, get_error_mode, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, testing::Scaled_Ms(10000)), WAIT_OBJECT_0);
  DWORD mode = 0;
  GetExitCodeThread(thread, &mode);
  CloseHandle(thread);
  CloseHandle(process);
  EXPECT_EQ(mode & SEM_FAILCRITICALERRORS, static_cast<DWORD>(SEM_FAILCRITICALERRORS)) << mode;
}

// Two presses and releases of the left button at a control's centre, through
// the system's input queue, as a user's double-click comes.
void Double_Click(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  INPUT inputs[4] = {};
  const DWORD buttons[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                            MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dwFlags = buttons[i];
  }
  SendInput(4, inputs, sizeof(INPUT));
}

TEST_F(Glyphora_Exe, DoubleClickOnTheSealOpensOneReadme) {
  Editor_Cleanup editors;
  ASSERT_TRUE(testing::Write_File_Bytes(folder_.File(u"glyphora.txt"), "readme text\r\n"));
  Start();
  Double_Click(program_.Control(Id_Img_HAN));
  ASSERT_NE(testing::Wait_For_New_Editor(editors.Before()), nullptr);
  Sleep(testing::Scaled_Ms(2000));  // time for a second editor to come up, if one was started
  EXPECT_EQ(editors.New_Editors().size(), 1u);
}

TEST_F(Glyphora_Exe, TooManyRowsAreReportedOncePerPicture) {
  // 1 x 10000 pixels ask for 600,000 rows at 60 characters a line.
  const Text picture = Copy_Fixture(folder_, u"column-1x10000.bmp");
  program_.Write_Settings("file=" + To_Ansi(picture) + "\r\n");
  {
    Dialog_Answerer answer(u"Glyphora", IDOK);
    Start();
    const auto seen = answer.Result();
    ASSERT_TRUE(seen.seen);
    EXPECT_NE(seen.message.find(u"32765"), Text::npos) << Text_To_Utf8(seen.message);
  }
  EXPECT_EQ(Size_Of(Id_Pic).cy, 32767);

  // Posted, so that a message box a step brings up cannot hold the test.
  Dialog_Answerer again(u"Glyphora", {IDOK, IDOK}, 3000);
  for (int step = 0; step < 2; ++step) {
    PostMessageA(program_.Window(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                 reinterpret_cast<LPARAM>(program_.Control(Id_HScroll1)));
  }
  EXPECT_TRUE(again.Results().empty());
  ASSERT_TRUE(Wait_Until("the width label to read 62",
                         [&] { return program_.Caption(Id_Lab_N) == u"62"; }, 5000));
  EXPECT_EQ(Size_Of(Id_Pic).cx, 64);
  EXPECT_EQ(Size_Of(Id_Pic).cy, 32767);
}

TEST_F(Glyphora_Exe, OnAnUnsupportedSystemTheRunSaysSoOnceAndEnds) {
  Editor_Cleanup editors;
  App_Version version("glyphora.exe", "win31");
  Start();
  Dialog_Answerer answer(u"Glyphora", {IDOK, IDOK}, 5000);
  PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
  const auto seen = answer.Results();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].message, u"未対応のＯＳ:Win32s");
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(Wait_Until("the display button to be enabled again",
                         [&] { return IsWindowEnabled(program_.Control(Id_Command1)) != 0; },
                         5000));
  EXPECT_TRUE(editors.New_Editors().empty());
}

// Makes the editors started while it lives hand their window to a resident
// that is not there (testing/editor/editor_role.h): they end without showing one.
class Editors_Without_Window {
 public:
  Editors_Without_Window() {
    SetEnvironmentVariableA(Editor_Role_Variable, Handoff_Role_Value("glyphora-no-resident").c_str());
  }
  ~Editors_Without_Window() { SetEnvironmentVariableA(Editor_Role_Variable, nullptr); }
  Editors_Without_Window(const Editors_Without_Window&) = delete;
  Editors_Without_Window& operator=(const Editors_Without_Window&) = delete;
};

TEST_F(Glyphora_Exe, ANotepadThatNeverShowsEndsTheRunAfterOneWait) {
  Editor_Cleanup editors;
  Editors_Without_Window no_window;
  Start();
  Dialog_Answerer answer(u"Glyphora", {IDOK, IDOK}, 8000);
  PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
  const auto seen = answer.Results();
  ASSERT_FALSE(seen.empty()) << "no message after the wait";
  EXPECT_EQ(seen[0].message, Notepad_Window_Missing);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(Wait_Until("the display button to be enabled again",
                         [&] { return IsWindowEnabled(program_.Control(Id_Command1)) != 0; },
                         5000));
  EXPECT_TRUE(editors.New_Editors().empty());
}

TEST_F(Glyphora_Exe, ANotepadWhoseCaptionNeverMatchesGetsTheArtAfterOneWait) {
  // The program runs as Windows 95 and looks for "無題 - ﾒﾓ帳"; the editor it
  // starts runs as Windows 2000 and shows "無題 - メモ帳". It comes from a
  // resident, so that its window is there well within the program's wait.
  Editor_Cleanup editors;
  App_Version version("glyphora.exe", "win95");
  testing::Resident_Editor resident;
  ASSERT_TRUE(resident.Ready());
  Start();
  Dialog_Answerer answer(u"Glyphora", IDOK, 1000);
  PostMessageA(program_.Control(Id_Command1), BM_CLICK, 0, 0);
  HWND editor = testing::Wait_For_New_Editor(editors.Before());
  ASSERT_NE(editor, nullptr);
  const std::string header = To_Ansi(u"■　文字数 60×56") + "\r\n";
  EXPECT_TRUE(Wait_Until("the display button to be enabled again",
                         [&] { return IsWindowEnabled(program_.Control(Id_Command1)) != 0; }));
  const std::string text = Edit_Bytes(editor);
  EXPECT_EQ(text.rfind(header, 0), 0u) << text.substr(0, 40);
  // The header and the sample's 56 rows of 60 characters, each with its CR LF.
  EXPECT_EQ(text.size(), header.size() + 56 * (60 * 2 + 2));
  EXPECT_EQ(editors.New_Editors().size(), 1u);
  EXPECT_FALSE(answer.Result().seen) << Text_To_Utf8(answer.Result().message);
}

}  // namespace
}  // namespace glyphora
