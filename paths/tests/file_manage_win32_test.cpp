// The file helpers against the real file system and real message boxes under
// Wine: the existence tests on files, folders, patterns, hidden, locked and
// Japanese names, and the two programming-error messages.
#include "paths/file_manage_win32.h"

#include <gtest/gtest.h>


#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::Dialog_Answerer;
using testing::Scratch_Folder;
using testing::Write_File_Bytes;

// Holds a file open with no sharing, as another program that locks it would.
class Locked_File {
 public:
  // The share mode of 0 makes every other open of the file fail while this handle lives.
  // OPEN_EXISTING keeps a mistyped name from creating a new file.
  explicit Locked_File(Text_View path)
      : handle_(CreateFileA(To_Ansi(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {}
  ~Locked_File() {
    if (Is_Held()) CloseHandle(handle_);
  }
  // A copy would close the same handle twice.
  Locked_File(const Locked_File&) = delete;
  Locked_File& operator=(const Locked_File&) = delete;
  // CreateFileA reports failure with INVALID_HANDLE_VALUE and not with null, so a null test would
  // take a failed open for a held file.
  bool Is_Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Builds a fresh folder for each test with one entry for every state the existence tests can tell
// apart. The fatal asserts in SetUp keep a test from running on an incomplete folder.
class Existence : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Write_File_Bytes(folder_.File(u"cat.bmp"), "BM"));
    ASSERT_TRUE(Write_File_Bytes(folder_.File(u"hidden.bmp"), "BM"));
    // The attribute is set after the file is written, as the file has to exist first.
    ASSERT_TRUE(SetFileAttributesA(To_Ansi(folder_.File(u"hidden.bmp")).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(Write_File_Bytes(folder_.File(u"locked.bmp"), "BM"));
    // 表 and 示 both end in the byte of "\" in code page 932.
    ASSERT_TRUE(Write_File_Bytes(folder_.File(u"表示.bmp"), "BM"));
    ASSERT_TRUE(CreateDirectoryA(To_Ansi(folder_.File(u"sub")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(To_Ansi(folder_.File(u"empty")).c_str(), nullptr));
    // This file makes "sub\" list an entry, whereas "empty\" stays without one; the pair shows
    // what the trailing backslash changes.
    ASSERT_TRUE(Write_File_Bytes(folder_.File(u"sub\\inner.gif"), "GIF"));
  }
  // The scratch folder removes one level only.
  void TearDown() override { DeleteFileA(To_Ansi(folder_.File(u"sub\\inner.gif")).c_str()); }

  Scratch_Folder folder_;
};

// The two answers differ both ways. A folder or a matching pattern is listed but cannot be opened
// as a file, and a hidden file opens but is left out of the listing. The empty path is false for
// both.
TEST_F(Existence, ListingAndOpeningAnswerDifferently) {
  const struct {
    const char* what;
    Text path;
    bool path_exists;
    bool file_exists;
  } cases[] = {
      {"an existing, readable file", folder_.File(u"cat.bmp"), true, true},
      {"a folder without the trailing backslash", folder_.File(u"sub"), true, false},
      {"a folder with the trailing backslash, not empty", folder_.File(u"sub\\"), true, false},
      {"an empty folder with the trailing backslash", folder_.File(u"empty\\"), false, false},
      {"a missing file", folder_.File(u"missing.bmp"), false, false},
      {"a file in a missing folder", folder_.File(u"nowhere\\cat.bmp"), false, false},
      {"the empty string", u"", false, false},
      {"a pattern with *", folder_.File(u"c*.bmp"), true, false},
      {"a pattern with ?", folder_.File(u"c?t.bmp"), true, false},
      {"a pattern matching nothing", folder_.File(u"z*.jpg"), false, false},
      {"a hidden file", folder_.File(u"hidden.bmp"), false, true},
      {"a name with an invalid character", folder_.File(u"bad|name.bmp"), false, false},
      {"a name with a quote", folder_.File(u"bad\"name.bmp"), false, false},
      {"a Japanese name with 0x5C trail bytes", folder_.File(u"表示.bmp"), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Path_Exists(c.path), c.path_exists);
    EXPECT_EQ(File_Exists(c.path), c.file_exists);
  }
}

// A listing needs no access to the file itself, so the lock stops only the opening test.
TEST_F(Existence, LockedFileIsListedButDoesNotOpen) {
  const Text path = folder_.File(u"locked.bmp");
  Locked_File lock(path);
  // Without the lock in place File_Exists would rightly be true, and the checks below would fail
  // for the wrong reason.
  ASSERT_TRUE(lock.Is_Held());
  EXPECT_TRUE(Path_Exists(path));
  EXPECT_FALSE(File_Exists(path));
}

// A handle left open by File_Exists would stop the caller from later renaming, replacing or
// locking the file.
TEST_F(Existence, FileIsClosedAgainAfterTheTest) {
  const Text path = folder_.File(u"cat.bmp");
  ASSERT_TRUE(File_Exists(path));
  // An exclusive open fails while any other handle to the file is still open.
  Locked_File exclusive(path);
  EXPECT_TRUE(exclusive.Is_Held());
}

TEST(Get_Dir_or_Name, ModesIgnoreCaseWithoutMessage) {
  EXPECT_EQ(Get_Dir_or_Name(u"C:\\pics\\cat.bmp", u"D"), u"C:\\pics");
  EXPECT_EQ(Get_Dir_or_Name(u"C:\\pics\\cat.bmp", u"d"), u"C:\\pics");
  EXPECT_EQ(Get_Dir_or_Name(u"C:\\pics\\cat.bmp", u"F"), u"cat.bmp");
  EXPECT_EQ(Get_Dir_or_Name(u"C:\\pics\\cat.bmp", u"f"), u"cat.bmp");
  // In code page 932 the second byte of 表 is that of the backslash; a search over bytes would cut
  // inside the character.
  EXPECT_EQ(Get_Dir_or_Name(u"D:\\表\\表示.bmp", u"D"), u"D:\\表");
}

// The mode is shown as it was passed, so an empty one leaves the message ending in the slash. The
// call returns after the box is answered, unlike a bad extension, which ends the program.
TEST(Get_Dir_or_Name, OtherModeShowsTheMessageAndGivesEmpty) {
  const struct {
    const char16_t* mode;
    const char16_t* message;
  } cases[] = {
      {u"X", u"Error Get_Dir_or_Name$/X"},
      {u"", u"Error Get_Dir_or_Name$/"},
      {u"DF", u"Error Get_Dir_or_Name$/DF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.mode));
    // Created before the call, because the message box blocks this thread until it is answered.
    // Each row gets its own, so an earlier message cannot pass for the current one.
    Dialog_Answerer answerer(Application_Title, IDOK);
    EXPECT_EQ(Get_Dir_or_Name(u"C:\\pics\\cat.bmp", c.mode), u"");
    const auto seen = answerer.Result();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.message, c.message);
  }
}

// These calls run in the test process itself, so a message box here would have nobody to answer
// it.
TEST(Get_Chg_Filename_Ext, ValidExtensionShowsNothing) {
  EXPECT_EQ(Get_Chg_Filename_Ext(u"cat.bmp", u"txt"), u"cat.txt");
  EXPECT_EQ(Get_Chg_Filename_Ext(u"表示.jpg", u"txt"), u"表示.txt");
  EXPECT_EQ(Get_Chg_Filename_Ext(u"cat.bmp", u""), u"cat.");
}

// One bad extension and the full message it must produce, with the extension quoted unchanged.
struct Bad_Extension {
  const char16_t* ext;
  const char16_t* message;
};

// One death test per test: gtest runs the whole test body again in the child
// process, so every check after the death test must belong to the parent.
class Get_Chg_Filename_Ext_Bad : public ::testing::TestWithParam<Bad_Extension> {};

TEST_P(Get_Chg_Filename_Ext_Bad, ShowsTheMessageAndEndsTheProgram) {
  const Bad_Extension& c = GetParam();
  // The call must not return, so it runs in a child process, and what was seen of its message box
  // comes back for the checks below.
  const auto seen = testing::Expect_Message_Then_End(
      u"Get_Chg_Filename_Ext$", [&] { Get_Chg_Filename_Ext(u"cat.bmp", c.ext); });
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, c.message);
}

// Each value becomes a test of its own, one for each of the three forbidden characters.
INSTANTIATE_TEST_SUITE_P(Extensions, Get_Chg_Filename_Ext_Bad,
                         ::testing::Values(Bad_Extension{u".txt", u"拡張子指定ｴﾗｰ『.txt』"},
                                           Bad_Extension{u"a\\b", u"拡張子指定ｴﾗｰ『a\\b』"},
                                           Bad_Extension{u"a/b", u"拡張子指定ｴﾗｰ『a/b』"}));

}  // namespace
}  // namespace glyphora
