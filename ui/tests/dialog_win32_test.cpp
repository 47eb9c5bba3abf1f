// The open-picture dialog under Wine: the record it hands to the system (seen
// through a recording stand-in), and the real dialog driven from a second
// thread as a user would drive it: cancelling, choosing in another folder and
// on another drive, always with the current drive and directory put back.
#include "ui/dialog_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/system_text_win32.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using namespace std::string_literals;
using testing::Scratch_Folder;
using testing::Write_File_Bytes;

const Text Picture_Filter(u"ピクチャ(BMP,GIF,JPG)\0*.BMP;*.GIF;*.JPG\0", 36);

// The filter list as the system reads it: up to the first pair of NULs.
template <typename Char>
std::basic_string<Char> Filter_List(const Char* list) {
  std::basic_string<Char> units;
  while (list[0] != Char() || list[1] != Char()) units.push_back(*list++);
  return units + Char();
}

Text As_Text(const std::string& ansi) { return From_Ansi(ansi); }
Text As_Text(const std::wstring& wide) { return Text(wide.begin(), wide.end()); }

template <typename Char>
bool Is_All_Nul(const Char* buffer, DWORD size) {
  for (DWORD i = 0; i < size; ++i) {
    if (buffer[i] != Char()) return false;
  }
  return true;
}

// The members of either record that hold no text.
struct Record_Fields {
  DWORD size, filter_index, max_file, max_file_title, max_custom_filter, flags;
  HWND owner;
  HINSTANCE instance;
  bool custom_filter_null, default_extension_null, hook_null, template_null;
  LPARAM custom_data;
};

template <typename Record>
Record_Fields Fields_Of(const Record& r) {
  return {r.lStructSize,  r.nFilterIndex,   r.nMaxFile,
          r.nMaxFileTitle, r.nMaxCustFilter, r.Flags,
          r.hwndOwner,    r.hInstance,      r.lpstrCustomFilter == nullptr,
          r.lpstrDefExt == nullptr, r.lpfnHook == nullptr, r.lpTemplateName == nullptr,
          r.lCustData};
}

// Records what the dialog is handed, in either record, and answers as
// scripted, without a window.
class Recording_Dialog final : public Open_File_Name_Call {
 public:
  Text answer;                     // put into the file buffer when choosing
  bool choose = false;
  Text move_to;                    // a directory to make current, as the dialog does

  Record_Fields seen{};
  bool wide_record = false;
  std::string filter_bytes, title_bytes;  // as they were, in the A record only
  Text filter, initial_dir, title;
  bool title_is_null = false;
  bool file_buffers_empty = false;
  int calls = 0;

  bool Show(OPENFILENAMEA& record) override {
    wide_record = false;
    filter_bytes = Filter_List(record.lpstrFilter);
    title_bytes = record.lpstrTitle ? record.lpstrTitle : "";
    return Record_And_Answer(record, To_Ansi(answer));
  }
  bool Show(OPENFILENAMEW& record) override {
    wide_record = true;
    return Record_And_Answer(record, std::wstring(answer.begin(), answer.end()));
  }

 private:
  template <typename Record, typename String>
  bool Record_And_Answer(Record& record, const String& answer_units) {
    using Char = typename String::value_type;
    ++calls;
    seen = Fields_Of(record);
    filter = As_Text(Filter_List(record.lpstrFilter));
    initial_dir = record.lpstrInitialDir ? As_Text(String(record.lpstrInitialDir)) : u"(null)";
    title_is_null = record.lpstrTitle == nullptr;
    title = record.lpstrTitle ? As_Text(String(record.lpstrTitle)) : u"";
    file_buffers_empty = Is_All_Nul<Char>(record.lpstrFile, record.nMaxFile) &&
                         Is_All_Nul<Char>(record.lpstrFileTitle, record.nMaxFileTitle);
    if (!move_to.empty()) Set_Current_Directory(move_to);
    if (choose) answer_units.copy(record.lpstrFile, record.nMaxFile - 1);
    return choose;
  }
};

// Makes a folder current for one test and puts the old one back afterwards.
class Current_Folder_Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = Current_Directory();
    ASSERT_TRUE(Set_Current_Directory(home_.Path()));
  }
  void TearDown() override { Set_Current_Directory(before_); }

  void Expect_Current_Directory_Is_Home() {
    EXPECT_TRUE(Text_Equal_No_Case(Current_Directory(), home_.Path()))
        << Text_To_Utf8(Current_Directory());
  }

  Scratch_Folder home_;
  Text before_;
};

// The parameter chooses the path, and so the record: the W one (NT) or the A
// one (95, 98).
class Dialog_Record : public Current_Folder_Fixture,
                      public ::testing::WithParamInterface<testing::Text_Path> {
 protected:
  void SetUp() override {
    Current_Folder_Fixture::SetUp();
    ASSERT_TRUE(path_.In_Use());
  }
  bool Wide() const { return path_.Wide(); }
  Text Open(Text& last_dir, Recording_Dialog& dialog, HWND owner, Text_View initial,
            Text_View title) {
    const Text chosen = Open_File_Dialog(last_dir, dialog, owner, Picture_Filter, initial, title);
    EXPECT_EQ(dialog.wide_record, Wide());
    return chosen;
  }

  testing::On_Text_Path path_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Record, Dialog_Record, testing::Both_Text_Paths, testing::Text_Path_Name);

TEST_P(Dialog_Record, IsFilledAsTheDialogExpects) {
  Recording_Dialog dialog;
  Text last_dir;
  EXPECT_EQ(Open(last_dir, dialog, GetDesktopWindow(), u"C:\\pics\\", u"開くピクチャ"), u"");
  ASSERT_EQ(dialog.calls, 1);
  const Record_Fields& r = dialog.seen;
  // 76 bytes in the 32-bit build; the 64-bit system refuses that size.
  EXPECT_EQ(r.size, sizeof(void*) == 4 ? 76u : 136u);
  EXPECT_EQ(r.owner, GetDesktopWindow());
  EXPECT_EQ(r.instance, GetModuleHandleA(nullptr));
  EXPECT_EQ(dialog.filter, Picture_Filter);
  if (!Wide()) {
    EXPECT_EQ(dialog.filter_bytes, "\x83\x73\x83\x4E\x83\x60\x83\x83(BMP,GIF,JPG)\0*.BMP;*.GIF;*.JPG\0"s);
    EXPECT_EQ(dialog.title_bytes, "\x8A\x4A\x82\xAD\x83\x73\x83\x4E\x83\x60\x83\x83");
  }
  EXPECT_TRUE(r.custom_filter_null);
  EXPECT_EQ(r.max_custom_filter, 0u);
  EXPECT_EQ(r.filter_index, 1u);
  EXPECT_EQ(r.max_file, 256u);
  EXPECT_EQ(r.max_file_title, 256u);
  EXPECT_TRUE(dialog.file_buffers_empty);
  EXPECT_EQ(dialog.initial_dir, u"C:\\pics");
  EXPECT_EQ(dialog.title, u"開くピクチャ");
  EXPECT_EQ(r.flags, 0x81804u);
  EXPECT_TRUE(r.default_extension_null);
  EXPECT_EQ(r.custom_data, 0);
  EXPECT_TRUE(r.hook_null);
  EXPECT_TRUE(r.template_null);
}

TEST_P(Dialog_Record, EmptyTitleLeavesTheDialogItsOwn) {
  Recording_Dialog dialog;
  Text last_dir;
  Open(last_dir, dialog, nullptr, u"", u"");
  EXPECT_TRUE(dialog.title_is_null);
}

TEST_P(Dialog_Record, InitialFolderByArgumentLastFolderOrCurrentDirectory) {
  const Text home = home_.Path();
  const struct {
    const char* what;
    const char16_t* argument;
    const char16_t* last_dir;
    Text expected;
  } cases[] = {
      {"stored folder with backslash", u"C:\\pics\\", u"Z:\\tmp", u"C:\\pics"},
      {"folder without backslash", u"C:\\pics", u"", u"C:"},
      {"stored drive root", u"C:\\", u"", u"C:"},
      {"last folder", u"", u"C:\\pics", u"C:\\pics"},
      {"last folder in a root", u"", u"C:", u"C:"},
      {"current directory", u"", u"", home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recording_Dialog dialog;
    Text last_dir = c.last_dir;
    Open(last_dir, dialog, nullptr, c.argument, u"");
    EXPECT_EQ(dialog.initial_dir, c.expected);
    EXPECT_EQ(last_dir, c.last_dir);  // a cancelled dialog leaves it alone
  }
}

TEST_P(Dialog_Record, ChoiceSetsTheLastFolderAndTheDirectoryComesBack) {
  const struct {
    const char* what;
    Text answer;
    Text last_dir;
    bool needs_wide;  // a name that code page 932 cannot hold
  } cases[] = {
      {"a file in a folder", u"C:\\pics\\cat.bmp", u"C:\\pics", false},
      {"a file in a drive's root", u"C:\\cat.bmp", u"C:", false},
      // In the A record, 表 is 95 5C: its trail byte is no folder separator.
      {"0x5C trail bytes", u"Z:\\表\\表示.bmp", u"Z:\\表", false},
      {"Korean and an emoji", u"Z:\\고양이\\\U0001F408猫.bmp", u"Z:\\고양이", true},
  };
  for (const auto& c : cases) {
    if (c.needs_wide && !Wide()) continue;
    SCOPED_TRACE(c.what);
    Recording_Dialog dialog;
    dialog.choose = true;
    dialog.answer = c.answer;
    dialog.move_to = u"Z:\\tmp";  // another drive
    Text last_dir = u"C:\\old";
    EXPECT_EQ(Open(last_dir, dialog, nullptr, u"", u""), c.answer);
    EXPECT_EQ(last_dir, c.last_dir);
    Expect_Current_Directory_Is_Home();
  }
}

TEST_P(Dialog_Record, CancelKeepsTheLastFolderAndTheDirectoryComesBack) {
  Recording_Dialog dialog;
  dialog.move_to = u"Z:\\tmp";
  Text last_dir = u"C:\\old";
  EXPECT_EQ(Open(last_dir, dialog, nullptr, u"", u""), u"");
  EXPECT_EQ(last_dir, u"C:\\old");
  Expect_Current_Directory_Is_Home();
  EXPECT_EQ(Current_Directory().substr(0, 2), home_.Path().substr(0, 2));
}

// --- The real dialog --------------------------------------------------------

// One thing the user does in the dialog: type into the file name field (when
// text is not empty) and press a button.
struct Dialog_Step {
  Text text;
  int button = IDOK;
};

// Drives the open dialog with the given title from its own thread: records the
// folder it shows at first and after each step, then performs the steps. If the
// dialog is still open after the last step, it is cancelled so no test hangs.
class Dialog_Driver {
 public:
  Dialog_Driver(Text title, std::vector<Dialog_Step> steps)
      : title_(std::move(title)), steps_(std::move(steps)) {
    thread_ = CreateThread(nullptr, 0, Drive, this, 0, nullptr);
  }
  ~Dialog_Driver() { Wait(); }
  Dialog_Driver(const Dialog_Driver&) = delete;
  Dialog_Driver& operator=(const Dialog_Driver&) = delete;

  // The folders the dialog showed: at first, then after each step but the last.
  const std::vector<Text>& Folders() {
    Wait();
    return folders_;
  }
  bool Closed_By_Steps() {
    Wait();
    return closed_by_steps_;
  }

 private:
  // Every wait of the driver, stretched on a slow machine.
  static DWORD Timeout_Ms() { return testing::Scaled_Ms(15000); }
  static constexpr int File_Name_Field = 0x47C;  // the ComboBoxEx32 "cmb13"

  void Wait() {
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);  // every wait of the driver has its deadline
    CloseHandle(thread_);
    thread_ = nullptr;
    if (missed_) {
      ADD_FAILURE() << "no open dialog titled \"" << Text_To_Utf8(title_) << "\" came within "
                    << Timeout_Ms() << " ms";
    }
  }

  HWND Find_Dialog() const {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < Timeout_Ms()) {
      for (HWND dialog : testing::Find_Dialogs(title_)) {
        if (GetDlgItem(dialog, File_Name_Field)) return dialog;
      }
      Sleep(30);
    }
    return nullptr;
  }

  // The dialog answers in the kind of text it was opened with (Wine's does so
  // whichever SendMessage asks): UTF-16 from GetOpenFileNameW.
  static Text Shown_Folder(HWND dialog) {
    if (Texts_Are_Wide()) {
      wchar_t folder[MAX_PATH + 1] = {};
      SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH + 1, reinterpret_cast<LPARAM>(folder));
      return Text(folder, std::find(folder, folder + MAX_PATH + 1, L'\0'));
    }
    char folder[MAX_PATH + 1] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    return From_Ansi_Buffer(folder, sizeof folder);
  }

  static bool Wait_Until(DWORD timeout_ms, auto done) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start >= timeout_ms) return false;
      Sleep(30);
    }
    return true;
  }

  static DWORD WINAPI Drive(void* raw) {
    static_cast<Dialog_Driver*>(raw)->Run();
    return 0;
  }

  void Run() {
    HWND dialog = Find_Dialog();
    if (!dialog) {
      missed_ = true;
      // A dialog under another title would hold the test thread forever: close
      // whatever this process shows, and let the test fail on what it saw.
      for (HWND other : testing::Own_Dialogs()) {
        PostMessageA(other, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
      return;
    }
    Sleep(testing::Scaled_Ms(200));  // let the dialog finish filling its list
    folders_.push_back(Shown_Folder(dialog));
    for (size_t i = 0; i < steps_.size(); ++i) {
      const Dialog_Step& step = steps_[i];
      if (!step.text.empty()) {
        const std::string text = To_Ansi(step.text);
        SendMessageA(GetDlgItem(dialog, File_Name_Field), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(text.c_str()));
      }
      const Text folder_before = folders_.back();
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED), 0);
      if (i + 1 < steps_.size()) {
        // A step before the last navigates: wait until the shown folder changes.
        Wait_Until(Timeout_Ms(), [&] { return Shown_Folder(dialog) != folder_before; });
        Sleep(testing::Scaled_Ms(200));
        folders_.push_back(Shown_Folder(dialog));
      }
    }
    closed_by_steps_ = Wait_Until(Timeout_Ms(), [&] { return !IsWindow(dialog); });
    if (!closed_by_steps_) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }

  Text title_;
  std::vector<Dialog_Step> steps_;
  std::vector<Text> folders_;
  bool closed_by_steps_ = false;
  bool missed_ = false;
  HANDLE thread_ = nullptr;
};

// A folder on drive Z:, which Wine maps to the Linux root, with one picture.
class Other_Drive_Folder {
 public:
  Other_Drive_Folder()
      : path_(u"Z:\\tmp\\glyphora-dialog-" + Text_From_Utf8(std::to_string(GetCurrentProcessId()))) {
    CreateDirectoryA(To_Ansi(path_).c_str(), nullptr);
    Write_File_Bytes(Picture(), "BM");
  }
  ~Other_Drive_Folder() {
    // A dialog that failed to put the current directory back would keep the
    // folder in use and so undeletable.
    if (Text_Equal_No_Case(Current_Directory(), path_)) Set_Current_Directory(u"Z:\\tmp");
    DeleteFileA(To_Ansi(Picture()).c_str());
    RemoveDirectoryA(To_Ansi(path_).c_str());
  }
  Other_Drive_Folder(const Other_Drive_Folder&) = delete;
  Other_Drive_Folder& operator=(const Other_Drive_Folder&) = delete;

  const Text& Path() const { return path_; }
  Text Picture() const { return path_ + u"\\far.bmp"; }

 private:
  Text path_;
};

class Real_Dialog : public Current_Folder_Fixture {
 protected:
  void SetUp() override {
    Current_Folder_Fixture::SetUp();
    for (const char16_t* sub : {u"start", u"別フォルダ"}) {
      ASSERT_TRUE(CreateDirectoryA(To_Ansi(home_.File(sub)).c_str(), nullptr));
    }
    ASSERT_TRUE(Write_File_Bytes(home_.File(u"別フォルダ\\猫.bmp"), "BM"));
    ASSERT_TRUE(Write_File_Bytes(home_.File(u"start\\here.bmp"), "BM"));
  }
  void TearDown() override {
    for (const char16_t* file : {u"別フォルダ\\猫.bmp", u"start\\here.bmp"}) {
      DeleteFileA(To_Ansi(home_.File(file)).c_str());
    }
    Current_Folder_Fixture::TearDown();
  }

  static void Expect_Same_Path(const Text& actual, const Text& expected) {
    EXPECT_TRUE(Text_Equal_No_Case(actual, expected))
        << Text_To_Utf8(actual) << " vs " << Text_To_Utf8(expected);
  }
};

// The real dialog on both paths: the A dialog through code page 932, the W one.
class Real_Dialog_On_Path : public Real_Dialog,
                            public ::testing::WithParamInterface<testing::Text_Path> {
 protected:
  void SetUp() override {
    Real_Dialog::SetUp();
    ASSERT_TRUE(path_.In_Use());
  }

  testing::On_Text_Path path_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Path, Real_Dialog_On_Path, testing::Both_Text_Paths,
                         testing::Text_Path_Name);

TEST_P(Real_Dialog_On_Path, CancelAfterVisitingAnotherFolder) {
  const Text title = u"開くピクチャ 取消";
  Dialog_Driver driver(title, {{home_.File(u"別フォルダ"), IDOK}, {u"", IDCANCEL}});
  Text last_dir = u"C:\\kept";
  EXPECT_EQ(Open_File_Dialog(last_dir, System_Open_File_Name(), nullptr, Picture_Filter,
                             home_.File(u"start\\"), title),
            u"");
  EXPECT_TRUE(driver.Closed_By_Steps());
  const auto& folders = driver.Folders();
  ASSERT_EQ(folders.size(), 2u);
  Expect_Same_Path(folders[0], home_.File(u"start"));
  Expect_Same_Path(folders[1], home_.File(u"別フォルダ"));
  EXPECT_EQ(last_dir, u"C:\\kept");
  Expect_Current_Directory_Is_Home();
}

TEST_P(Real_Dialog_On_Path, ChooseAFileInAnotherFolder) {
  const Text title = u"開くピクチャ 別フォルダ";
  Dialog_Driver driver(title, {{home_.File(u"別フォルダ"), IDOK}, {u"猫.bmp", IDOK}});
  Text last_dir = home_.File(u"start");
  const Text chosen = Open_File_Dialog(last_dir, System_Open_File_Name(), nullptr,
                                       Picture_Filter, u"", title);
  EXPECT_TRUE(driver.Closed_By_Steps());
  Expect_Same_Path(chosen, home_.File(u"別フォルダ\\猫.bmp"));
  Expect_Same_Path(last_dir, home_.File(u"別フォルダ"));
  const auto& folders = driver.Folders();
  ASSERT_FALSE(folders.empty());
  Expect_Same_Path(folders[0], home_.File(u"start"));  // from the last folder
  Expect_Current_Directory_Is_Home();
}

TEST_P(Real_Dialog_On_Path, ChooseAFileOnAnotherDrive) {
  Other_Drive_Folder other_drive;
  ASSERT_NE(GetFileAttributesA(To_Ansi(other_drive.Picture()).c_str()), INVALID_FILE_ATTRIBUTES);
  const Text title = u"開くピクチャ 別ドライブ";
  Dialog_Driver driver(title, {{other_drive.Path(), IDOK}, {u"far.bmp", IDOK}});
  Text last_dir;
  const Text chosen = Open_File_Dialog(last_dir, System_Open_File_Name(), nullptr,
                                       Picture_Filter, u"", title);
  EXPECT_TRUE(driver.Closed_By_Steps());
  Expect_Same_Path(chosen, other_drive.Picture());
  Expect_Same_Path(last_dir, other_drive.Path());
  const auto& folders = driver.Folders();
  ASSERT_EQ(folders.size(), 2u);
  Expect_Same_Path(folders[0], home_.Path());  // first use: the current directory
  Expect_Same_Path(folders[1], other_drive.Path());
  Expect_Current_Directory_Is_Home();
}

// The one test of the program's own folder memory, which lives for the run.
TEST_F(Real_Dialog, ProgramRemembersTheLastFolderUntilItEnds) {
  ASSERT_EQ(Last_Dir(), u"");
  const Text title = u"開くピクチャ";
  {
    Dialog_Driver driver(title, {{u"", IDCANCEL}});
    EXPECT_EQ(Open_File_Dialog(nullptr, Picture_Filter, u"", title), u"");
    ASSERT_FALSE(driver.Folders().empty());
    Expect_Same_Path(driver.Folders()[0], home_.Path());
    EXPECT_EQ(Last_Dir(), u"");
  }
  {
    Dialog_Driver driver(title, {{home_.File(u"start\\here.bmp"), IDOK}});
    Expect_Same_Path(Open_File_Dialog(nullptr, Picture_Filter, u"", title),
                     home_.File(u"start\\here.bmp"));
    EXPECT_TRUE(driver.Closed_By_Steps());
    Expect_Same_Path(Last_Dir(), home_.File(u"start"));
  }
  {
    Dialog_Driver driver(title, {{u"", IDCANCEL}});
    EXPECT_EQ(Open_File_Dialog(nullptr, Picture_Filter, u"", title), u"");
    ASSERT_FALSE(driver.Folders().empty());
    Expect_Same_Path(driver.Folders()[0], home_.File(u"start"));
    Expect_Same_Path(Last_Dir(), home_.File(u"start"));
  }
  Expect_Current_Directory_Is_Home();
}

}  // namespace
}  // namespace glyphora
