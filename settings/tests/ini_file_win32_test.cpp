// The settings file under Wine: what reaches the system's profile functions
// (through a recording stand-in), and round trips through the real file beside
// this test executable, which every test removes before and after itself.
#include "settings/ini_file_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::Dialog_Answerer;
using testing::Read_File_Bytes;
using testing::This_Executable;
using testing::Write_File_Bytes;

// This executable's settings file, worked out from the running program's path.
Text Own_INI_File() {
  const Text exe = This_Executable();
  return exe.substr(0, exe.rfind(u'.')) + u".ini";
}

// The section header line of this executable's settings file.
std::string Own_Section_Line() {
  std::string line("[");
  return line.append(To_Ansi(Program().name)).append("]\r\n");
}

// Stands in for the profile functions: records what it is handed and answers
// reads with a scripted value.
class Recording_Profile final : public Profile_Access {
 public:
  struct Read_Call {
    std::string section, key, fallback, file;
    DWORD size = 0;
  };
  struct Write_Call {
    std::string section, key, value, file;
  };

  // The bytes put into the buffer (NUL included when wanted) and the count returned.
  std::string answer_bytes;
  DWORD answer_count = 0;
  // Imitates Wine's cut inside a double-byte character: the NUL goes at
  // [size-1] and the byte before it is left as the caller had it.
  bool leave_byte_before_nul = false;

  std::vector<Read_Call> reads;
  std::vector<Write_Call> writes;

  DWORD Read_String(const char* section, const char* key, const char* fallback, char* buffer,
                    DWORD size, const char* file) override {
    reads.push_back({section, key, fallback, file, size});
    if (leave_byte_before_nul) {
      std::memcpy(buffer, answer_bytes.data(), size - 2);
      buffer[size - 1] = '\0';
      return size - 1;
    }
    std::memcpy(buffer, answer_bytes.data(), std::min<size_t>(answer_bytes.size(), size));
    return answer_count;
  }
  bool Write_String(const char* section, const char* key, const char* value,
                    const char* file) override {
    writes.push_back({section, key, value, file});
    return true;
  }

  // The W calls, recorded as text; reads answer with answer_text.
  struct Wide_Call {
    Text section, key, value, file;
    DWORD size = 0;
  };
  Text answer_text;
  std::vector<Wide_Call> wide_reads, wide_writes;

  DWORD Read_String(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                    wchar_t* buffer, DWORD size, const wchar_t* file) override {
    wide_reads.push_back({As_Text(section), As_Text(key), As_Text(fallback), As_Text(file), size});
    // As the system does: at most size - 1 characters and a NUL.
    const size_t count = std::min<size_t>(answer_text.size(), size - 1);
    std::copy(answer_text.begin(), answer_text.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
  }
  bool Write_String(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                    const wchar_t* file) override {
    wide_writes.push_back({As_Text(section), As_Text(key), As_Text(value), As_Text(file)});
    return true;
  }

 private:
  static Text As_Text(const wchar_t* text) {
    return Text(text, text + std::char_traits<wchar_t>::length(text));
  }
};

class Settings_File : public ::testing::Test {
 protected:
  void SetUp() override { Remove(); }
  void TearDown() override { Remove(); }
  void Remove() {
    DeleteFileA(To_Ansi(ini_).c_str());
    ASSERT_EQ(GetFileAttributesA(To_Ansi(ini_).c_str()), INVALID_FILE_ATTRIBUTES);
  }

  const Text ini_ = Own_INI_File();
};

using Profile_Seam = Settings_File;

// The seam on one path: A, as on Windows 95 and 98, or W, as on the NT family.
template <testing::Text_Path Path>
class Profile_Seam_On : public Profile_Seam {
 protected:
  void SetUp() override {
    Profile_Seam::SetUp();
    ASSERT_TRUE(path_.In_Use());
  }
  testing::On_Text_Path path_{Path};
};
using Profile_Seam_On_A = Profile_Seam_On<testing::Text_Path::Ansi>;
using Profile_Seam_On_W = Profile_Seam_On<testing::Text_Path::Wide>;

TEST_F(Profile_Seam_On_A, WriteHandsOverTheValueAsGiven) {
  Recording_Profile profile;
  App_INI_Write(u"width", u" 60", profile);
  App_INI_Write(u"pas", u"C:\\表示\\", profile);
  ASSERT_EQ(profile.writes.size(), 2u);
  const std::string section = To_Ansi(Program().name);
  EXPECT_EQ(profile.writes[0].section, section);
  EXPECT_EQ(profile.writes[0].key, "width");
  EXPECT_EQ(profile.writes[0].value, " 60");  // the leading blank is ours to keep
  EXPECT_EQ(profile.writes[0].file, To_Ansi(ini_));
  EXPECT_EQ(profile.writes[1].value, "C:\\\x95\x5C\x8E\xA6\\");
}

TEST_F(Profile_Seam_On_A, ReadAsksWithAnEmptyDefaultAndSize249) {
  Recording_Profile profile;
  profile.answer_bytes = std::string("abc\0junk", 8);
  profile.answer_count = 3;
  EXPECT_EQ(App_INI_Read(u"top", 0, profile), u"abc");
  ASSERT_EQ(profile.reads.size(), 1u);
  EXPECT_EQ(profile.reads[0].section, To_Ansi(Program().name));
  EXPECT_EQ(profile.reads[0].key, "top");
  EXPECT_EQ(profile.reads[0].fallback, "");
  EXPECT_EQ(profile.reads[0].size, 249u);
  EXPECT_EQ(profile.reads[0].file, To_Ansi(ini_));
}

TEST_F(Profile_Seam_On_A, ReadTakesTheBufferBackFromCodePage932) {
  Recording_Profile profile;
  profile.answer_bytes = std::string("C:\\\x95\x5C\x8E\xA6\\\0", 9);
  profile.answer_count = 8;
  EXPECT_EQ(INI_Read(u"C:\\a.ini", u"表示", u"ソ", 0, profile), u"C:\\表示\\");
  ASSERT_EQ(profile.reads.size(), 1u);
  EXPECT_EQ(profile.reads[0].section, "\x95\x5C\x8E\xA6");
  EXPECT_EQ(profile.reads[0].key, "\x83\x5C");
}

TEST_F(Profile_Seam_On_A, CountOfZeroIsMissingWhateverTheBufferHolds) {
  Recording_Profile profile;
  profile.answer_bytes = std::string("stale\0", 6);
  profile.answer_count = 0;
  EXPECT_EQ(INI_Read(u"C:\\a.ini", u"s", u"k", 0, profile), u"");
}

TEST_F(Profile_Seam_On_A, CutInsideADoubleByteCharacterLeavesNoStrayByte) {
  // "a" then 日 (93 FA) repeated: the 249-byte buffer ends inside a character.
  std::string value = "a";
  while (value.size() < 300) value += "\x93\xFA";
  Recording_Profile profile;
  profile.answer_bytes = value;
  profile.leave_byte_before_nul = true;
  const Text expected = u"a" + Text(123, u'日');  // 1 + 123 * 2 = 247 bytes
  EXPECT_EQ(INI_Read(u"C:\\a.ini", u"s", u"k", 0, profile), expected);
}

// On NT the W functions get the texts whole: a settings file in a folder of
// any name is reached.
TEST_F(Profile_Seam_On_W, OnNtTheWFunctionsGetTheTextsWhole) {
  Recording_Profile profile;
  App_INI_Write(u"file", u"C:\\고양이\\猫.bmp", profile);
  ASSERT_EQ(profile.wide_writes.size(), 1u);
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(profile.wide_writes[0].section, Program().name);
  EXPECT_EQ(profile.wide_writes[0].key, u"file");
  EXPECT_EQ(profile.wide_writes[0].value, u"C:\\고양이\\猫.bmp");
  EXPECT_EQ(profile.wide_writes[0].file, ini_);

  profile.answer_text = u"C:\\고양이\\";
  EXPECT_EQ(INI_Read(u"C:\\폴더\\a.ini", u"表示", u"pas", 0, profile), u"C:\\고양이\\");
  ASSERT_EQ(profile.wide_reads.size(), 1u);
  EXPECT_TRUE(profile.reads.empty());
  EXPECT_EQ(profile.wide_reads[0].file, u"C:\\폴더\\a.ini");
  EXPECT_EQ(profile.wide_reads[0].section, u"表示");
  EXPECT_EQ(profile.wide_reads[0].value, u"");  // the fallback
  EXPECT_EQ(profile.wide_reads[0].size, 249u);
}

// The W read is cut where the A read would have been: at 248 bytes of the
// value in the ANSI code page (932 here), never inside a character.
TEST_F(Profile_Seam_On_W, TheWReadIsCutWhereTheAReadWouldBe) {
  const struct {
    const char* what;
    Text value;
    Text expected;
  } cases[] = {
      {"ASCII", Text(300, u'a'), Text(248, u'a')},
      {"kanji", Text(200, u'日'), Text(124, u'日')},
      {"one byte short for the last kanji", u"a" + Text(130, u'日'), u"a" + Text(123, u'日')},
      {"short", u"表示", u"表示"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recording_Profile profile;
    profile.answer_text = c.value;
    EXPECT_EQ(INI_Read(u"C:\\a.ini", u"s", u"k", 0, profile), c.expected);
  }
}

TEST_F(Settings_File, ASettingsFileInAFolderNamedBeyondTheCodePageIsRead) {
  testing::Scratch_Folder folder;
  const Text ini = folder.File(u"고양이.ini");
  ASSERT_TRUE(Write_File_Bytes(ini, "[s]\r\nk=v\r\n"));
  EXPECT_EQ(INI_Read(ini, u"s", u"k", 0), u"v");
}

// The real file through the system's functions, on both paths.
class Settings_File_On_Path : public Settings_File,
                              public ::testing::WithParamInterface<testing::Text_Path> {
 protected:
  void SetUp() override {
    Settings_File::SetUp();
    ASSERT_TRUE(path_.In_Use());
  }
  testing::On_Text_Path path_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Path, Settings_File_On_Path, testing::Both_Text_Paths,
                         testing::Text_Path_Name);

TEST_P(Settings_File_On_Path, ASettingsFileInAJapaneseFolderIsRead) {
  testing::Scratch_Folder folder;
  const Text japanese = folder.File(u"表示ソフト");
  ASSERT_TRUE(CreateDirectoryW(System_String<wchar_t>(japanese).c_str(), nullptr));
  const Text ini = japanese + u"\\設定.ini";
  // [表示] パス=C:\表示\ in code page 932, as the A functions write it.
  ASSERT_TRUE(Write_File_Bytes(
      ini, "[\x95\x5C\x8E\xA6]\r\n" "\x83\x70\x83\x58=C:\\\x95\x5C\x8E\xA6\\\r\n"));
  EXPECT_EQ(INI_Read(ini, u"表示", u"パス", 0), u"C:\\表示\\");
  EXPECT_EQ(INI_Read(ini, u"表示", u"無い", 0), u"");
  DeleteFileW(System_String<wchar_t>(ini).c_str());
}

TEST_P(Settings_File_On_Path, FirstStartWithoutAFileReadsEmptyAndReportsNothing) {
  Dialog_Answerer answerer(u"INI_Read", IDOK, 1500);
  for (const char16_t* key : {u"top", u"left", u"width", u"pas", u"file"}) {
    SCOPED_TRACE(Text_To_Utf8(key));
    EXPECT_EQ(App_INI_Read(key, 0), u"");
  }
  EXPECT_FALSE(answerer.Result().seen);
  EXPECT_EQ(GetFileAttributesA(To_Ansi(ini_).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_P(Settings_File_On_Path, EmptyValueReadsLikeAMissingKey) {
  ASSERT_TRUE(Write_File_Bytes(ini_, Own_Section_Line() + "pas=\r\nfile=C:\\cat.bmp\r\n"));
  EXPECT_EQ(App_INI_Read(u"pas", 0), u"");
  EXPECT_EQ(App_INI_Read(u"file", 0), u"C:\\cat.bmp");

  Dialog_Answerer answerer(u"INI_Read", IDOK);
  EXPECT_EQ(App_INI_Read(u"pas", 1), u"");
  const auto seen = answerer.Result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message,
            u"｢" + ini_ + u"｣ｾｸｼｮﾝ｢" + Program().name + u"｣ｱｲﾃﾑ｢pas｣が未設定です。");
}

TEST_P(Settings_File_On_Path, JapanesePathIsStoredInCodePage932) {
  App_INI_Write(u"pas", u"C:\\表示\\ソフト\\");
  const std::string bytes = Read_File_Bytes(ini_);
  EXPECT_EQ(bytes.find(Own_Section_Line()), 0u) << bytes;
  EXPECT_NE(bytes.find("pas=C:\\\x95\x5C\x8E\xA6\\\x83\x5C\x83\x74\x83\x67\\\r\n"),
            std::string::npos)
      << bytes;
  EXPECT_EQ(App_INI_Read(u"pas", 0), u"C:\\表示\\ソフト\\");
}

TEST_P(Settings_File_On_Path, WritesReplaceAndAreSeenAtOnce) {
  App_INI_Write(u"top", u"1680");
  App_INI_Write(u"left", u"-120");
  EXPECT_EQ(App_INI_Read(u"top", 0), u"1680");
  App_INI_Write(u"top", u"15");
  EXPECT_EQ(App_INI_Read(u"top", 0), u"15");
  EXPECT_EQ(App_INI_Read(u"left", 0), u"-120");
}

TEST_P(Settings_File_On_Path, LeadingBlankValueRoundTripsToItsNumber) {
  // Wine drops the blank when writing and Windows keeps it; either way the
  // value still reads back as the number 60.
  App_INI_Write(u"width", u" 60");
  const Text value = App_INI_Read(u"width", 0);
  EXPECT_TRUE(value == u" 60" || value == u"60") << Text_To_Utf8(value);
}

TEST_P(Settings_File_On_Path, LongValuesComeBackCutTo248Bytes) {
  const struct {
    size_t length;
    size_t expected;
  } cases[] = {{247, 247}, {248, 248}, {249, 248}, {300, 248}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Text value;
    for (size_t i = 0; i < c.length; ++i) value += static_cast<char16_t>(u'a' + i % 26);
    App_INI_Write(u"file", value);
    EXPECT_EQ(App_INI_Read(u"file", 0), value.substr(0, c.expected));
  }
}

TEST_P(Settings_File_On_Path, ReportsAMissingValueForAnyModeButZero) {
  const Text missing_file = ini_ + u".missing";
  for (const std::int16_t mode : {std::int16_t{1}, std::int16_t{-1}, std::int16_t{3}}) {
    SCOPED_TRACE(mode);
    Dialog_Answerer answerer(u"INI_Read", IDOK);
    EXPECT_EQ(INI_Read(missing_file, u"表示", u"top", mode), u"");
    const auto seen = answerer.Result();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.message, u"｢" + missing_file + u"｣ｾｸｼｮﾝ｢表示｣ｱｲﾃﾑ｢top｣が未設定です。");
  }
}

TEST_P(Settings_File_On_Path, ModeTwoReportsAndEndsTheProgram) {
  const auto seen = testing::Expect_Message_Then_End(u"INI_Read", [] { App_INI_Read(u"top", 2); });
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message,
            u"｢" + ini_ + u"｣ｾｸｼｮﾝ｢" + Program().name + u"｣ｱｲﾃﾑ｢top｣が未設定です。");
}

}  // namespace
}  // namespace glyphora
