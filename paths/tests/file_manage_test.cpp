/*
 * Checks the path rules with tables of inputs and expected texts, without touching any file. Each
 * path row is run through the direct functions and through the one that takes a Path_Part, so the
 * two ways cannot drift apart. The separator rows run both modes and an unknown one on the same
 * path.
 */
#include "paths/file_manage.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

// Folder and name do not always join back to the path: the backslash at the cut belongs to
// neither, while a colon stays with the folder. So "\cat.bmp" has an empty folder, just as plain
// "cat.bmp" has, and the two can no longer be told apart.
TEST(Path_Parts, FolderAndName) {
  const struct {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
  } cases[] = {
      {u"C:\\pics\\cat.bmp", u"C:\\pics", u"cat.bmp"},
      {u"C:\\cat.bmp", u"C:", u"cat.bmp"},
      {u"C:\\pics\\", u"C:\\pics", u""},
      {u"\\cat.bmp", u"", u"cat.bmp"},
      {u"C:cat.bmp", u"C:", u"cat.bmp"},
      {u"cat.bmp", u"", u"cat.bmp"},
      {u"", u"", u""},
      {u"C:/pics/cat.bmp", u"C:", u"/pics/cat.bmp"},
      {u"\\\\server\\share\\cat.bmp", u"\\\\server\\share", u"cat.bmp"},
      {u"D:\\表\\ソ.bmp", u"D:\\表", u"ソ.bmp"},  // 0x5C trail bytes are no separators
      {u"D:noext", u"D:", u"noext"},
      {u"a:b:c", u"a:", u"b:c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.path));
    EXPECT_EQ(Path_Folder(c.path), c.folder);
    EXPECT_EQ(Path_Name(c.path), c.name);
    EXPECT_EQ(Path_Part_Of(c.path, Path_Part::Folder), c.folder);
    EXPECT_EQ(Path_Part_Of(c.path, Path_Part::Name), c.name);
  }
}

// The whole mode is compared, not its first letter, so "DF" is refused just as the empty mode is.
TEST(Path_Parts, ModesIgnoreCase) {
  EXPECT_EQ(Path_Part_From_Mode(u"D"), Path_Part::Folder);
  EXPECT_EQ(Path_Part_From_Mode(u"d"), Path_Part::Folder);
  EXPECT_EQ(Path_Part_From_Mode(u"F"), Path_Part::Name);
  EXPECT_EQ(Path_Part_From_Mode(u"f"), Path_Part::Name);
  EXPECT_FALSE(Path_Part_From_Mode(u"X").has_value());
  EXPECT_FALSE(Path_Part_From_Mode(u"").has_value());
  EXPECT_FALSE(Path_Part_From_Mode(u"DF").has_value());
}

// The last point counts wherever it stands. In "C:\pics.old\cat" it is in the folder, so the cut
// loses "\cat". An empty extension still leaves the point, giving "cat.".
TEST(Change_Extension, ReplacesAfterTheLastDot) {
  const struct {
    const char16_t* name;
    const char16_t* ext;
    const char16_t* expected;
  } cases[] = {
      {u"cat.bmp", u"txt", u"cat.txt"},
      {u"a.b.gif", u"txt", u"a.b.txt"},
      {u"cat", u"txt", u"cat.txt"},
      {u"cat.", u"txt", u"cat.txt"},
      {u".bmp", u"txt", u".txt"},
      {u"", u"txt", u".txt"},
      {u"C:\\pics.old\\cat", u"txt", u"C:\\pics.txt"},
      {u"cat.bmp", u"", u"cat."},
      {u"猫.jpg", u"txt", u"猫.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.name));
    EXPECT_EQ(Change_Extension(c.name, c.ext), c.expected);
  }
}

// The extension is given without its point, so ".txt" is refused; the empty one is allowed.
TEST(Change_Extension, ValidExtensions) {
  EXPECT_TRUE(Is_Valid_Extension(u"txt"));
  EXPECT_TRUE(Is_Valid_Extension(u""));
  EXPECT_FALSE(Is_Valid_Extension(u".txt"));
  EXPECT_FALSE(Is_Valid_Extension(u"a\\b"));
  EXPECT_FALSE(Is_Valid_Extension(u"a/b"));
}

// At most one backslash changes per call: two at the end become one with "-" and stay two with
// "+". The empty path becomes "\" with "+".
TEST(Dir_Sep_Adjust, AddsAndRemovesOneBackslash) {
  const struct {
    const char16_t* path;
    const char16_t* added;
    const char16_t* removed;
  } cases[] = {
      {u"C:\\pics", u"C:\\pics\\", u"C:\\pics"},
      {u"C:\\pics\\", u"C:\\pics\\", u"C:\\pics"},
      {u"C:\\", u"C:\\", u"C:"},
      {u"", u"\\", u""},
      {u"C:\\pics\\\\", u"C:\\pics\\\\", u"C:\\pics\\"},
      {u"D:\\表", u"D:\\表\\", u"D:\\表"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.path));
    EXPECT_EQ(Dir_Sep_Adjust(c.path, u"+"), c.added);
    EXPECT_EQ(Dir_Sep_Adjust(c.path, u"-"), c.removed);
    // An unknown mode is no error here; the path comes back unchanged.
    EXPECT_EQ(Dir_Sep_Adjust(c.path, u"x"), c.path);
  }
}

}  // namespace
}  // namespace glyphora
