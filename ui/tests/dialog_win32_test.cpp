// The open-picture dialog under Wine: the record it hands to the system (seen
// through a recording stand-in), and the real dialog driven from a second
// thread as a user would drive it: cancelling, choosing in another folder and
// on another drive, always with the current drive and directory put back.
#include "ui/dialog_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/tests/support/win32_test_support.h"

namespace glyphora {
namespace {

using namespace std::string_literals;
using testing::Scratch_Folder;
using testing::Write_File_Bytes;

const Text Picture_Filter(u"ピクチャ(BMP,GIF,JPG)\0*.BMP;*.GIF;*.JPG\0", 36);

// The filter list as the system reads it: up to the first pair of NULs.
std::string Filter_List_Bytes(const char* list) {
  std::string bytes;
  while (list[0] != '\0' || list[1] != '\0') bytes.push_back(*list++);
  return bytes + '\0';
}

// Records what the dialog is handed and answers as scripted, without a window.
class Recording_Dialog final : public Open_File_Name_Call {
 public:
  std::string answer;              // put into the file buffer when choosing
  bool choose = false;
  Text move_to;                    // a directory to make current, as the dialog does

  OPENFILENAMEA seen{};            // the record, its pointers valid only during Show
  std::string filter, initial_dir, title;
  bool title_is_null = false;
  bool file_buffers_empty = false;
  int calls = 0;

  bool Show(OPENFILENAMEA& record) override {
    ++calls;
    seen = record;
    filter = Filter_List_Bytes(record.lpstrFilter);
    initial_dir = record.lpstrInitialDir ? record.lpstrInitialDir : "(null)";
    title_is_null = record.lpstrTitle == nullptr;
    title = record.lpstrTitle ? record.lpstrTitle : "";
    file_buffers_empty = Is_All_Nul(record.lpstrFile, record.nMaxFile) &&
                         Is_All_Nul(record.lpstrFileTitle, record.nMaxFileTitle);
    if (!move_to.empty()) SetCurrentDirectoryA(To_Ansi(move_to).c_str());
    if (choose) answer.copy(record.lpstrFile, record.nMaxFile - 1);
    return choose;
  }

 private:
  static bool Is_All_Nul(const char* buffer, DWORD size) {
    for (DWORD i = 0; i < size; ++i) {
      if (buffer[i] != '\0') return false;
    }
    return true;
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

using Dialog_Record = Current_Folder_Fixture;

TEST_F(Dialog_Record, IsFilledAsTheDialogExpects) {
  Recording_Dialog dialog;
  Text last_dir;
  EXPECT_EQ(Open_File_Dialog(last_dir, dialog, GetDesktopWindow(), Picture_Filter, u"C:\\pics\\",
                             u"開くピクチャ"),
            u"");
  ASSERT_EQ(dialog.calls, 1);
  const OPENFILENAMEA& r = dialog.seen;
  // 76 bytes in the 32-bit build; the 64-bit system refuses that size.
  EXPECT_EQ(r.lStructSize, sizeof(void*) == 4 ? 76u : 136u);
  EXPECT_EQ(r.hwndOwner, GetDesktopWindow());
  EXPECT_EQ(r.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(dialog.filter, "\x83\x73\x83\x4E\x83\x60\x83\x83(BMP,GIF,JPG)\0*.BMP;*.GIF;*.JPG\0"s);
  EXPECT_EQ(r.lpstrCustomFilter, nullptr);
  EXPECT_EQ(r.nMaxCustFilter, 0u);
  EXPECT_EQ(r.nFilterIndex, 1u);
  EXPECT_EQ(r.nMaxFile, 256u);
  EXPECT_EQ(r.nMaxFileTitle, 256u);
  EXPECT_TRUE(dialog.file_buffers_empty);
  EXPECT_EQ(dialog.initial_dir, "C:\\pics");
  EXPECT_EQ(dialog.title, "\x8A\x4A\x82\xAD\x83\x73\x83\x4E\x83\x60\x83\x83");
  EXPECT_EQ(r.Flags, 0x81804u);
  EXPECT_EQ(r.lpstrDefExt, nullptr);
  EXPECT_EQ(r.lCustData, 0);
  EXPECT_EQ(r.lpfnHook, nullptr);
  EXPECT_EQ(r.lpTemplateName, nullptr);
}

TEST_F(Dialog_Record, EmptyTitleLeavesTheDialogItsOwn) {
  Recording_Dialog dialog;
  Text last_dir;
  Open_File_Dialog(last_dir, dialog, nullptr, Picture_Filter, u"", u"");
  EXPECT_TRUE(dialog.title_is_null);
}

TEST_F(Dialog_Record, InitialFolderByArgumentLastFolderOrCurrentDirectory) {
  const std::string home = To_Ansi(home_.Path());
  const struct {
    const char* what;
    const char16_t* argument;
    const char16_t* last_dir;
    std::string expected;
  } cases[] = {
      {"stored folder with backslash", u"C:\\pics\\", u"Z:\\tmp", "C:\\pics"},
      {"folder without backslash", u"C:\\pics", u"", "C:"},
      {"stored drive root", u"C:\\", u"", "C:"},
      {"last folder", u"", u"C:\\pics", "C:\\pics"},
      {"last folder in a root", u"", u"C:", "C:"},
      {"current directory", u"", u"", home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recording_Dialog dialog;
    Text last_dir = c.last_dir;
    Open_File_Dialog(last_dir, dialog, nullptr, Picture_Filter, c.argument, u"");
    EXPECT_EQ(dialog.initial_dir, c.expected);
    EXPECT_EQ(last_dir, c.last_dir);  // a cancelled dialog leaves it alone
  }
}

TEST_F(Dialog_Record, ChoiceSetsTheLastFolderAndTheDirectoryComesBack) {
  const struct {
    const char* what;
    std::string answer;
    Text result;
    Text last_dir;
  } cases[] = {
      {"a file in a folder", "C:\\pics\\cat.bmp", u"C:\\pics\\cat.bmp", u"C:\\pics"},
      {"a file in a drive's root", "C:\\cat.bmp", u"C:\\cat.bmp", u"C:"},
      {"0x5C trail bytes", "Z:\\\x95\x5C\\\x95\x5C\x8E\xA6.bmp", u"Z:\\表\\表示.bmp", u"Z:\\表"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recording_Dialog dialog;
    dialog.choose = true;
    dialog.answer = c.answer;
    dialog.move_to = u"Z:\\tmp";  // another drive
    Text last_dir = u"C:\\old";
    EXPECT_EQ(Open_File_Dialog(last_dir, dialog, nullptr, Picture_Filter, u"", u""), c.result);
    EXPECT_EQ(last_dir, c.last_dir);
    Expect_Current_Directory_Is_Home();
  }
}

TEST_F(Dialog_Record, CancelKeepsTheLastFolderAndTheDirectoryComesBack) {
  Recording_Dialog dialog;
  dialog.move_to = u"Z:\\tmp";
  Text last_dir = u"C:\\old";
  EXPECT_EQ(Open_File_Dialog(last_dir, dialog, nullptr, Picture_Filter, u"", u""), u"");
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

  static Text Shown_Folder(HWND dialog) {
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
    for (const char16_t* sub : {u"start", u"other"}) {
      ASSERT_TRUE(CreateDirectoryA(To_Ansi(home_.File(sub)).c_str(), nullptr));
    }
    ASSERT_TRUE(Write_File_Bytes(home_.File(u"other\\cat.bmp"), "BM"));
    ASSERT_TRUE(Write_File_Bytes(home_.File(u"start\\here.bmp"), "BM"));
  }
  void TearDown() override {
    for (const char16_t* file : {u"other\\cat.bmp", u"start\\here.bmp"}) {
      DeleteFileA(To_Ansi(home_.File(file)).c_str());
    }
    Current_Folder_Fixture::TearDown();
  }

  static void Expect_Same_Path(const Text& actual, const Text& expected) {
    EXPECT_TRUE(Text_Equal_No_Case(actual, expected))
        << Text_To_Utf8(actual) << " vs " << Text_To_Utf8(expected);
  }
};

TEST_F(Real_Dialog, CancelAfterVisitingAnotherFolder) {
  const Text title = u"開くピクチャ 取消";
  Dialog_Driver driver(title, {{home_.File(u"other"), IDOK}, {u"", IDCANCEL}});
  Text last_dir = u"C:\\kept";
  EXPECT_EQ(Open_File_Dialog(last_dir, System_Open_File_Name(), nullptr, Picture_Filter,
                             home_.File(u"start\\"), title),
            u"");
  EXPECT_TRUE(driver.Closed_By_Steps());
  const auto& folders = driver.Folders();
  ASSERT_EQ(folders.size(), 2u);
  Expect_Same_Path(folders[0], home_.File(u"start"));
  Expect_Same_Path(folders[1], home_.File(u"other"));
  EXPECT_EQ(last_dir, u"C:\\kept");
  Expect_Current_Directory_Is_Home();
}

TEST_F(Real_Dialog, ChooseAFileInAnotherFolder) {
  const Text title = u"開くピクチャ 別フォルダ";
  Dialog_Driver driver(title, {{home_.File(u"other"), IDOK}, {u"cat.bmp", IDOK}});
  Text last_dir = home_.File(u"start");
  const Text chosen = Open_File_Dialog(last_dir, System_Open_File_Name(), nullptr,
                                       Picture_Filter, u"", title);
  EXPECT_TRUE(driver.Closed_By_Steps());
  Expect_Same_Path(chosen, home_.File(u"other\\cat.bmp"));
  Expect_Same_Path(last_dir, home_.File(u"other"));
  const auto& folders = driver.Folders();
  ASSERT_FALSE(folders.empty());
  Expect_Same_Path(folders[0], home_.File(u"start"));  // from the last folder
  Expect_Current_Directory_Is_Home();
}

TEST_F(Real_Dialog, ChooseAFileOnAnotherDrive) {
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
