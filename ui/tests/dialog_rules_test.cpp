// The open-picture dialog's start folder and drive rules, checked on any host.
#include "ui/dialog_rules.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(Dialog_Initial_Folder, ArgumentThenLastFolderThenCurrentDirectory) {
  const struct {
    const char* what;
    const char16_t* argument;
    const char16_t* last_dir;
    const char16_t* current;
    const char16_t* expected;
  } cases[] = {
      {"stored folder with its backslash", u"C:\\pics\\", u"", u"D:\\work", u"C:\\pics"},
      {"argument wins over the last folder", u"C:\\pics\\", u"E:\\old", u"D:\\work", u"C:\\pics"},
      {"folder without backslash gives its parent", u"C:\\pics", u"", u"D:\\work", u"C:"},
      {"a file's path gives its folder", u"C:\\pics\\cat.bmp", u"", u"D:\\work", u"C:\\pics"},
      {"stored drive root gives the bare drive", u"C:\\", u"", u"D:\\work", u"C:"},
      {"last folder when no argument", u"", u"C:\\pics", u"D:\\work", u"C:\\pics"},
      {"last folder in a drive's root", u"", u"C:", u"D:\\work", u"C:"},
      {"last folder already ending in backslash", u"", u"C:\\pics\\", u"D:\\work", u"C:\\pics"},
      {"current directory on first use", u"", u"", u"D:\\work", u"D:\\work"},
      {"current directory in a drive's root", u"", u"", u"D:\\", u"D:"},
      {"Japanese folder with 0x5C trail bytes", u"", u"C:\\表示", u"D:\\work", u"C:\\表示"},
      {"network folder", u"\\\\server\\share\\pics\\", u"", u"D:\\", u"\\\\server\\share\\pics"},
      {"nothing known at all", u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since all rows fail on the same source line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Dialog_Initial_Folder(c.argument, c.last_dir, c.current), c.expected);
  }
}

// A drive is a letter followed by a colon: 1:\x fails on the digit, C on the missing colon. The
// letter keeps its case, so z:\tmp gives z, not Z.
TEST(Drive_Letter_Of, OnlyForPathsWithADrive) {
  EXPECT_EQ(Drive_Letter_Of(u"C:\\pics"), u'C');
  EXPECT_EQ(Drive_Letter_Of(u"z:\\tmp"), u'z');
  EXPECT_EQ(Drive_Letter_Of(u"D:"), u'D');
  EXPECT_FALSE(Drive_Letter_Of(u"\\\\server\\share").has_value());
  EXPECT_FALSE(Drive_Letter_Of(u"\\pics").has_value());
  EXPECT_FALSE(Drive_Letter_Of(u"1:\\x").has_value());
  EXPECT_FALSE(Drive_Letter_Of(u"C").has_value());
  EXPECT_FALSE(Drive_Letter_Of(u"").has_value());
}

}  // namespace
}  // namespace glyphora
