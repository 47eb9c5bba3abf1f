// The settings file's place and the missing-value message, checked on any host.
#include "settings/ini_rules.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(App_INI_Location, BesideTheExecutableWithOneBackslash) {
  // The drive's root keeps its one backslash. 表 and ソ have 5C, the backslash's code, as their
  // second byte in code page 932, but the rule compares UTF-16 units and so does not take them for
  // separators. "my.tool" keeps its dot, since ".ini" is appended and replaces nothing.
  const struct {
    const char16_t* folder;
    const char16_t* name;
    const char16_t* file;
  } cases[] = {
      {u"C:\\Tools", u"Sample", u"C:\\Tools\\Sample.ini"},
      {u"D:\\Tools", u"Sample", u"D:\\Tools\\Sample.ini"},
      {u"C:\\", u"Sample", u"C:\\Sample.ini"},
      {u"\\\\server\\share\\bin", u"glyphora", u"\\\\server\\share\\bin\\glyphora.ini"},
      {u"C:\\表示\\ソフト", u"表示", u"C:\\表示\\ソフト\\表示.ini"},
      {u"C:\\Tools", u"my.tool", u"C:\\Tools\\my.tool.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.folder));
    const App_INI_Location ini = App_INI_Location_For(c.folder, c.name);
    EXPECT_EQ(ini.file, c.file);
    // The section is the bare name, without the ".ini" the file gets.
    EXPECT_EQ(ini.section, c.name);
  }
}

TEST(INI_Missing_Message, NamesFileSectionAndKey) {
  EXPECT_EQ(INI_Missing_Message(u"C:\\Tools\\Sample.ini", u"Sample", u"pas"),
            u"｢C:\\Tools\\Sample.ini｣ｾｸｼｮﾝ｢Sample｣ｱｲﾃﾑ｢pas｣が未設定です。");
  // Empty parts still leave their brackets in place.
  EXPECT_EQ(INI_Missing_Message(u"", u"", u""), u"｢｣ｾｸｼｮﾝ｢｣ｱｲﾃﾑ｢｣が未設定です。");
}

}  // namespace
}  // namespace glyphora
