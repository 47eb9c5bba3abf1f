/*
 * Writes lines through Text_Output_File into a scratch folder, closes the file and compares its
 * raw bytes, so that encoding, byte order mark and line ends are all checked exactly. The file is
 * closed before it is read, so that all the lines are in it. The last test covers
 * Can_Open_For_Input, which has to tell a file that can be read now from names that merely look
 * usable.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/ansi.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::Read_File_Bytes;
using testing::Scratch_Folder;

// An empty line still gives its CR LF. In the last line 表 takes two bytes, 95 5C, and the
// half-width ｱ one, B1.
TEST(Text_Output_File, LinesInCodePage932WithCrLf) {
  Scratch_Folder folder;
  const Text path = folder.File(u"無題.txt");
  Text_Output_File file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_TRUE(file.Write_Line(u"■　文字数 60×56"));
  EXPECT_TRUE(file.Write_Line(u""));
  EXPECT_TRUE(file.Write_Line(u"表ｱ"));
  EXPECT_TRUE(file.Close());
  EXPECT_CP932_EQ(Read_File_Bytes(path),
                  "\x81\xA1\x81\x40\x95\xB6\x8E\x9A\x90\x94\x20\x36\x30\x81\x7E\x35\x36\r\n"
                  "\r\n"
                  "\x95\x5C\xB1\r\n");
}

// Either encoding, under a name that code page 932 cannot hold: the header of a
// Korean picture's file, as an NT system set to another language and a
// Japanese one write it.
TEST(Text_Output_File, EitherEncodingUnderANameOutsideCodePage932) {
  // The byte order mark comes once, before the first line. In code page 932 each Hangul syllable
  // becomes a full-width question mark, 81 48, and the cat, a surrogate pair, becomes one mark and
  // not two.
  const struct {
    File_Encoding encoding;
    std::string expected;
  } cases[] = {
      {File_Encoding::Utf8_With_Bom,
       "\xEF\xBB\xBF\xE2\x96\xA0\xEA\xB3\xA0\xEC\x96\x91\xEC\x9D\xB4 \xF0\x9F\x90\x88\r\n\xE8\xA1\xA8\r\n"},
      {File_Encoding::Cp932, "\x81\xA1\x81\x48\x81\x48\x81\x48 \x81\x48\r\n\x95\x5C\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding == File_Encoding::Cp932 ? "code page 932" : "UTF-8");
    Scratch_Folder folder;
    const Text path = folder.File(u"고양이.txt");
    Text_Output_File file;
    ASSERT_TRUE(file.Open(path, c.encoding));
    EXPECT_TRUE(file.Write_Line(u"■고양이 \U0001F408"));
    EXPECT_TRUE(file.Write_Line(u"表"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Read_File_Bytes(path), c.expected);
  }
}

TEST(Text_Output_File, EmptiesAnExistingFile) {
  Scratch_Folder folder;
  const Text path = folder.File(u"old.txt");
  // Far longer than the five bytes written next, so an old tail would show if opening did not
  // empty the file.
  ASSERT_TRUE(testing::Write_File_Bytes(path, std::string(1000, 'x')));
  Text_Output_File file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_TRUE(file.Write_Line(u"new"));
  EXPECT_TRUE(file.Close());
  EXPECT_CP932_EQ(Read_File_Bytes(path), "new\r\n");
}

TEST(Text_Output_File, ManyLinesArriveWhole) {
  Scratch_Folder folder;
  const Text path = folder.File(u"big.txt");
  Text_Output_File file;
  ASSERT_TRUE(file.Open(path));
  const Text line(160, u'鬮');
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(file.Write_Line(line));
  EXPECT_TRUE(file.Close());
  // 鬮 takes two bytes, so a line is 320 bytes plus CR LF and the whole file 161000.
  EXPECT_EQ(Read_File_Bytes(path).size(), 500u * (320 + 2));
}

TEST(Text_Output_File, ReportsWhyItCannotOpen) {
  Scratch_Folder folder;
  Text_Output_File file;
  EXPECT_FALSE(file.Open(folder.File(u"missing\\out.txt")));
  // The folder is missing, not just the file, so the code is the one for a path. Writing after the
  // failed open must simply return false.
  EXPECT_EQ(file.Error(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(file.Write_Line(u"lost"));
  EXPECT_FALSE(file.Is_Open());
}

TEST(Can_Open_For_Input, OnlyReadableFiles) {
  Scratch_Folder folder;
  const Text file = folder.File(u"a.txt");
  ASSERT_TRUE(testing::Write_File_Bytes(file, "a"));
  EXPECT_TRUE(Can_Open_For_Input(file));
  EXPECT_FALSE(Can_Open_For_Input(folder.Path()));
  EXPECT_FALSE(Can_Open_For_Input(folder.File(u"missing.txt")));
  // A search for this pattern would find a.txt, so the name must be opened as it stands and not
  // looked up.
  EXPECT_FALSE(Can_Open_For_Input(folder.File(u"*.txt")));
  EXPECT_FALSE(Can_Open_For_Input(u""));
  // Share mode 0 keeps others from opening the file. Success after CloseHandle shows that the lock
  // alone caused the refusal.
  HANDLE lock = CreateFileA(To_Ansi(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Can_Open_For_Input(file));
  CloseHandle(lock);
  EXPECT_TRUE(Can_Open_For_Input(file));
}

}  // namespace
}  // namespace glyphora
