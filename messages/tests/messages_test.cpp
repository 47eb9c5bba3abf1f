// The messages in the user's language: the catalogue reader against what
// msgfmt writes (and against damaged catalogues), the choice of language from
// the environment, and the formatting of arguments.
#include "messages/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "messages/catalogue.h"
#include "messages/languages.h"
#include "messages/system_error.h"

namespace glyphora::messages {
namespace {

// The tests read the catalogue that the build made, so the translations they expect must match
// those in the Japanese source of messages.
const std::string Built_Japanese_Catalogue = std::string(GLYPHORA_BUILT_LOCALE_FOLDER) + "/ja/LC_MESSAGES/glyphora.mo";

// A file that cannot be opened gives an empty string, which the callers' assertions then catch.
std::string Read_Bytes(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
  }
  return bytes;
}

// Writes in this machine's byte order, so the patched fields read as meant when the catalogue has
// that order too. The four bytes must already exist in the string.
void Put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

TEST(Catalogue, FindsTranslationsOfTheBuiltCatalogue) {
  const std::optional<Catalogue> catalogue = Catalogue::From_File(Built_Japanese_Catalogue);
  ASSERT_TRUE(catalogue);
  ASSERT_NE(catalogue->Find("standard input"), nullptr);
  EXPECT_STREQ(catalogue->Find("standard input"), "標準入力");
  EXPECT_STREQ(catalogue->Find("Options:\n"), "オプション:\n");
  // One letter short of a real message: a match on a prefix would wrongly succeed.
  EXPECT_EQ(catalogue->Find("standard inpu"), nullptr);
  EXPECT_EQ(catalogue->Find("no such message"), nullptr);
}

// Each case damages a good catalogue in one place, or replaces it, and loading must refuse it.
TEST(Catalogue, RefusesDamagedCatalogues) {
  const std::string good = Read_Bytes(Built_Japanese_Catalogue);
  // The cases below cut and patch at fixed places, so an unreadable or tiny file stops the test
  // here.
  ASSERT_GT(good.size(), 28u);
  uint32_t originals = 0;
  // Byte 12 is the fourth header field, where the table of originals starts. An entry is 8 bytes,
  // so originals + 8 is the length of the second message and originals + 12 its offset.
  std::memcpy(&originals, good.data() + 12, 4);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 20)},
      {"cut in the tables", good.substr(0, originals + 8)},
      {"cut in the texts", good.substr(0, good.size() - 40)},
      {"not a catalogue", std::string(good.size(), 'x')},
      {"count past the end", [&] { std::string b = good; Put32(b, 8, 0x10000000); return b; }()},
      {"text offset past the end", [&] { std::string b = good; Put32(b, originals + 12, 0xFFFFFF00); return b; }()},
      {"text length past the end", [&] { std::string b = good; Put32(b, originals + 8, 0x7FFFFFFF); return b; }()},
      {"another major revision", [&] { std::string b = good; Put32(b, 4, 0x10000); return b; }()},
  };
  // "header only" keeps 20 bytes, which passes the size check, so the bounds of the tables must
  // refuse it. In "another major revision" 0x10000 shifted right by 16 gives 1, not 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Catalogue::From_Bytes(c.bytes));
  }
  // The undamaged bytes still load, which shows that the refusals above come from the damage.
  EXPECT_TRUE(Catalogue::From_Bytes(good));
}

TEST(Catalogue, TakesOnlyUtf8Catalogues) {
  std::string bytes = Read_Bytes(Built_Japanese_Catalogue);
  const size_t charset = bytes.find("charset=UTF-8");
  ASSERT_NE(charset, std::string::npos);
  // Both texts are 13 characters long, so the offsets and lengths in the tables stay right and the
  // character set alone can cause the refusal.
  bytes.replace(charset, 13, "charset=EUCJP");
  EXPECT_FALSE(Catalogue::From_Bytes(bytes));
}

// The catalogue in use, and English again after each test.
class Catalogue_In_Use : public ::testing::Test {
 protected:
  // The catalogue is shared by the whole process, so it is cleared even when a test ends early at
  // a failed assertion; otherwise later tests could see Japanese.
  ~Catalogue_In_Use() override { Use_Catalogue(std::nullopt); }
};

TEST_F(Catalogue_In_Use, MessagesAreLookedUpInIt) {
  const char* english = "standard input";
  // EXPECT_EQ on two char pointers compares addresses: without a translation the very pointer
  // passed in must come back.
  EXPECT_EQ(_(english), english);
  Use_Catalogue(Catalogue::From_File(Built_Japanese_Catalogue));
  EXPECT_STREQ(_(english), "標準入力");
  const char* unknown = "no such message";
  EXPECT_EQ(_(unknown), unknown);
  Use_Catalogue(std::nullopt);
  EXPECT_EQ(_(english), english);
}

TEST_F(Catalogue_In_Use, SystemErrorsInOurOwnWords) {
  EXPECT_EQ(System_Error_Text(ENOENT), "No such file or directory");
  EXPECT_EQ(System_Error_Text(EACCES), "Permission denied");
  EXPECT_EQ(System_Error_Text(ENOEXEC), std::strerror(ENOEXEC));  // not one of ours: the C library's words
  Use_Catalogue(Catalogue::From_File(Built_Japanese_Catalogue));
  // The same error number as above now gives Japanese, so the text must be looked up at the call
  // and not fixed when the table is built.
  EXPECT_EQ(System_Error_Text(ENOENT), "そのようなファイルやディレクトリはありません");
  EXPECT_EQ(System_Error_Text(ENOEXEC), std::strerror(ENOEXEC));
}

// Besides the normal forms, the cases hold patterns that must come out unchanged: a missing
// argument, another conversion letter, a position past the end and a pattern cut off after the per
// cent sign.
TEST(Format, PutsArgumentsInOrderOrByPosition) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } cases[] = {
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%2$s before %1$s", {"a", "b"}, "b before a"},
      {"%1$s, %1$s", {"a"}, "a, a"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"no arguments", {}, "no arguments"},
      {"%s %s", {"only one"}, "only one %s"},
      {"%d stays", {"x"}, "%d stays"},
      {"%3$s", {"a"}, "%3$s"},
      {"ends in %", {}, "ends in %"},
      {"ends in %1$", {"a"}, "ends in %1$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Format(c.pattern, c.args), c.expected);
  }
}

// The cases pair a set of variables with the exact list expected, order included. Several set two
// variables that disagree, to show which one wins.
TEST(Wanted_Languages, ReadsTheEnvironmentAsGettextDoes) {
  using Variables = std::map<std::string, std::string>;
  // The expansion of "ja_JP" with a codeset and no modifier: the full name first, then the bare
  // language.
  const std::vector<std::string> japanese = {"ja_JP", "ja"};
  const struct {
    const char* name;
    Variables variables;
    std::vector<std::string> expected;
  } cases[] = {
      {"nothing set", {}, {}},
      {"LANG", {{"LANG", "ja_JP.UTF-8"}}, japanese},
      {"LC_MESSAGES alone", {{"LC_MESSAGES", "ja_JP.UTF-8"}}, japanese},
      {"LC_ALL", {{"LC_ALL", "ja_JP.utf8"}, {"LANG", "en_GB.UTF-8"}}, japanese},
      {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {}},
      {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C.UTF-8"}}, japanese},
      {"English", {{"LANG", "en_US.UTF-8"}}, {"en_US", "en"}},
      {"empty values are unset", {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}}, japanese},
      {"modifier", {{"LANG", "ja_JP.UTF-8@x"}}, {"ja_JP@x", "ja_JP", "ja@x", "ja"}},
      {"not UTF-8", {{"LANG", "ja_JP.eucJP"}}, {}},
      {"no character set", {{"LANG", "ja_JP"}}, {}},
      {"C characters", {{"LC_CTYPE", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {}},
      {"UTF-8 characters from LC_CTYPE", {{"LC_CTYPE", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, japanese},
      {"LANGUAGE", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:de"}}, {"ja", "de"}},
      {"LANGUAGE stops at C", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "C:ja"}}, {}},
      {"LANGUAGE unread in the C locale", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, {}},
      {"POSIX", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "ja"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for the real environment, so the test does not depend on the variables it is run
    // with. The pointer returned belongs to the case's map, which outlives the call.
    const Environment environment = [&](const char* name) -> const char* {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(Wanted_Languages(environment), c.expected);
  }
}

// A language without a catalogue is passed over, not treated as a failure; the result is empty
// when none of them loads.
TEST(Find_Catalogue, TakesTheFirstLanguageThatHasOne) {
  EXPECT_TRUE(Find_Catalogue({"de", "ja_JP", "ja"}, GLYPHORA_BUILT_LOCALE_FOLDER));
  EXPECT_FALSE(Find_Catalogue({"de", "fr"}, GLYPHORA_BUILT_LOCALE_FOLDER));
  // A folder that does not exist gives an empty result in the same way as a missing language.
  EXPECT_FALSE(Find_Catalogue({"ja"}, "/nonexistent"));
}

}  // namespace
}  // namespace glyphora::messages
