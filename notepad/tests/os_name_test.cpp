// The naming rule for every kind of version record, and the one-time query.
#include "notepad/os_name.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

// Each row gives platform, major, minor and build. For 4.0 on platform 1 only the low 16 bits of
// the build count: 0x040003B6 has low word 0x03B6 = 950 and stays 95, while 0x04000457 has 0x0457
// = 1111 and becomes 95OSR2. The step lies between 1000 and 1001. Platform is signed, so an
// unknown positive value prints with a space where the minus sign would stand.
TEST(Os_Name_For, NamesEveryPlatform) {
  const struct {
    const char* row;
    Os_Version version;
    const char16_t* expected;
  } cases[] = {
      {"Win32s", {0, 3, 11, 0}, u"Win32s"},
      {"cleared record", {0, 0, 0, 0}, u"Win32s"},
      {"95", {1, 4, 0, 950}, u"95"},
      {"95 at 1000", {1, 4, 0, 1000}, u"95"},
      {"OSR2 at 1001", {1, 4, 0, 1001}, u"95OSR2"},
      {"OSR2 1111", {1, 4, 0, 1111}, u"95OSR2"},
      {"95 with version in high word", {1, 4, 0, 0x040003B6}, u"95"},
      {"high word alone does not count", {1, 4, 0, 0xFFFF0000}, u"95"},
      {"OSR2 with high word", {1, 4, 0, 0x04000457}, u"95OSR2"},
      {"98 whatever the build", {1, 4, 10, 0x040A08AE}, u"98"},
      {"98 low build", {1, 4, 10, 5}, u"98"},
      {"Me is 98", {1, 4, 90, 0x045A0BB8}, u"98"},
      {"NT 3.51", {2, 3, 51, 1057}, u"NT3.51"},
      {"NT 4.0", {2, 4, 0, 1381}, u"NT4.0"},
      {"2000", {2, 5, 0, 2195}, u"NT5.0"},
      {"XP", {2, 5, 1, 2600}, u"NT5.1"},
      {"7", {2, 6, 1, 7601}, u"NT6.1"},
      {"NT large numbers", {2, 4294967295u, 10, 0}, u"NT4294967295.10"},
      {"platform 3", {3, 5, 0, 0}, u"dwPlatformId= 3"},
      {"platform negative", {-1, 5, 0, 0}, u"dwPlatformId=-1"},
      {"platform large", {2147483647, 0, 0, 0}, u"dwPlatformId= 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Os_Name_For(c.version), c.expected);
  }
}

// The whole text must be NT, digits, a point and digits, in capitals, with nothing after them. A
// number one above the 32-bit range is refused rather than wrapped round to 0, which would pass
// for a very old version.
TEST(Nt_Version_Of, ReadsTheNamesOfTheNtForm) {
  const struct {
    const char16_t* name;
    std::optional<Nt_Version> expected;
  } cases[] = {
      {u"NT4.0", Nt_Version{4, 0}},
      {u"NT3.51", Nt_Version{3, 51}},
      {u"NT6.2", Nt_Version{6, 2}},
      {u"NT10.0", Nt_Version{10, 0}},
      {u"NT4294967295.10", Nt_Version{4294967295u, 10}},
      {u"NT4294967296.0", std::nullopt},  // beyond what a version field holds
      {u"98", std::nullopt},
      {u"Win32s", std::nullopt},
      {u"dwPlatformId= 2", std::nullopt},
      {u"nt5.0", std::nullopt},
      {u"NT5", std::nullopt},
      {u"NT5.", std::nullopt},
      {u"NT.1", std::nullopt},
      {u"NT5.1 ", std::nullopt},
      {u"NT-5.1", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    // The name is traced as UTF-8 because gtest's trace message is a narrow string.
    SCOPED_TRACE(Text_To_Utf8(c.name));
    EXPECT_EQ(Nt_Version_Of(c.name), c.expected);
  }
}

// The minor number decides only when the majors are equal: 6.0 is from 5.1 on although 0 is below
// 1, and 5.2 is not from 6.0 on. A name outside the NT form is false even against {0, 0}.
TEST(Is_Nt_From, ComparesMajorThenMinorAsNumbers) {
  EXPECT_TRUE(Is_Nt_From(u"NT5.1", {5, 1}));
  EXPECT_TRUE(Is_Nt_From(u"NT6.0", {5, 1}));
  EXPECT_TRUE(Is_Nt_From(u"NT10.0", {6, 0}));  // 10 is above 6, not below as text
  EXPECT_TRUE(Is_Nt_From(u"NT3.51", {3, 6}));   // 51 is above 6
  EXPECT_FALSE(Is_Nt_From(u"NT5.0", {5, 1}));
  EXPECT_FALSE(Is_Nt_From(u"NT5.2", {6, 0}));
  EXPECT_FALSE(Is_Nt_From(u"98", {4, 0}));
  EXPECT_FALSE(Is_Nt_From(u"Win32s", {0, 0}));
}

// Answers with a fixed record and counts how often it is asked, so a test can tell a kept name
// from a fresh query that happens to give the same one.
class Counting_Query : public Os_Version_Query {
 public:
  explicit Counting_Query(Os_Version version) : version_(version) {}
  Os_Version Ask() override {
    ++calls;
    return version_;
  }
  int calls = 0;

 private:
  Os_Version version_;
};

TEST(Os_Name_Cache, AsksTheSystemOnce) {
  Os_Name_Cache cache;
  Counting_Query first({1, 4, 10, 0});
  EXPECT_EQ(cache.Get(first), u"98");
  EXPECT_EQ(cache.Get(first), u"98");
  EXPECT_EQ(first.calls, 1);
  // Once known, the name stays whatever another query would say.
  Counting_Query other({2, 5, 0, 2195});
  EXPECT_EQ(cache.Get(other), u"98");
  EXPECT_EQ(other.calls, 0);
}

TEST(Os_Name_Cache, AFailedQueryIsNamedWin32sAndKept) {
  Os_Name_Cache cache;
  // The empty record plays the failed query. Its name must be kept like a real one, so the second
  // Get leaves the count at 1.
  Counting_Query failed({});
  EXPECT_EQ(cache.Get(failed), u"Win32s");
  EXPECT_EQ(cache.Get(failed), u"Win32s");
  EXPECT_EQ(failed.calls, 1);
}

}  // namespace
}  // namespace glyphora
