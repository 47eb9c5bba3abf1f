// The matching rule of the wildcard window search, run over a list of windows
// the way the enumeration runs it: in order, stopping at the first taken.
#include "notepad/window_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyphora {
namespace {

struct Fake_Window {
  Window_Handle handle;
  Text caption;
  Text class_name;
};

// Holds the windows in enumeration order and counts each text read, so a test can check both which
// window is taken and how much was read on the way.
class Fake_Desktop : public Window_Texts {
 public:
  explicit Fake_Desktop(std::vector<Fake_Window> windows) : windows_(std::move(windows)) {}

  Text Caption(Window_Handle window) override {
    ++caption_reads;
    return Find(window).caption;
  }
  Text Class_Name(Window_Handle window) override {
    ++class_reads;
    return Find(window).class_name;
  }

  // Runs one search as EnumWindows would.
  Window_Handle Search(Text caption_pattern, Text class_pattern) {
    // A found value of 0 means that no window was taken, so no sample window may use 0 as its
    // handle.
    Window_Search_State search{std::move(caption_pattern), std::move(class_pattern), 0};
    for (const Fake_Window& window : windows_) {
      if (!Search_Step(search, window.handle, *this)) break;
    }
    return search.found;
  }

  int caption_reads = 0;
  int class_reads = 0;

 private:
  // An unknown handle gives empty texts. The fallback is static because a reference to it is
  // returned and must outlive the call.
  const Fake_Window& Find(Window_Handle handle) const {
    for (const Fake_Window& window : windows_) {
      if (window.handle == handle) return window;
    }
    static const Fake_Window none{};
    return none;
  }

  std::vector<Fake_Window> windows_;
};

// Windows 13 and 16 are twins, which shows that the order decides. Window 11 has no caption, and
// 15 has brackets in both texts.
Fake_Desktop Sample_Desktop() {
  return Fake_Desktop({
      {11, u"", u"tooltips_class32"},
      {12, u"Report [draft] - Viewer", u"ViewerFrame"},
      {13, u"無題 - メモ帳", u"Notepad"},
      {14, u"NOTES.TXT - ﾒﾓ帳", u"Notepad"},
      {15, u"[x]", u"[x]"},
      {16, u"無題 - メモ帳", u"Notepad"},
      {17, u"Calc", u"SciCalc"},
  });
}

// Each window is tried on both patterns before the next is looked at. With caption "Calc" and
// class "Notepad", window 13 is taken by its class before window 17, whose caption is equal, is
// reached. As a class pattern "[x]" stands for the single character x, so it does not match the
// three characters of window 15, but "?x]" does. Half-width and full-width kana count as
// different.
TEST(Window_Match, TakesTheFirstWindowThatMatches) {
  const struct {
    const char* row;
    const char16_t* caption_pattern;
    const char16_t* class_pattern;
    Window_Handle expected;
  } cases[] = {
      {"equal caption, first of two", u"無題 - メモ帳", u"", 13},
      {"brackets found by equality", u"Report [draft] - Viewer", u"", 12},
      {"brackets as a wildcard list do not match it", u"Report [draft] - Viewe?x", u"", 0},
      {"wildcard caption", u"*ﾒﾓ帳", u"", 14},
      {"lower-case pattern finds capitals", u"notes.txt - ﾒﾓ帳", u"", 14},
      {"lower-case wildcard finds capitals", u"notes.*", u"", 14},
      {"asterisk takes the first, captionless", u"*", u"", 11},
      {"class pattern alone", u"", u"sci*", 17},
      {"class name has no equality test", u"", u"[x]", 0},
      {"class with brackets by wildcard", u"", u"?x]", 15},
      {"class taken when the caption fails", u"no such caption", u"notepad", 13},
      {"caption tried before class", u"Calc", u"Notepad", 13},
      {"nothing matches", u"無題 - ﾒﾓ帳", u"", 0},
      {"digit pattern", u"", u"tooltips_class##", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Fake_Desktop desktop = Sample_Desktop();
    EXPECT_EQ(desktop.Search(c.caption_pattern, c.class_pattern), c.expected);
  }
}

TEST(Window_Match, ReadsOnlyWhatAPatternAsksFor) {
  Fake_Desktop by_caption = Sample_Desktop();
  EXPECT_EQ(by_caption.Search(u"Calc", u""), 17u);
  // Window 17 is the last of seven, so all seven captions are read; the empty class pattern keeps
  // the class count at 0.
  EXPECT_EQ(by_caption.caption_reads, 7);
  EXPECT_EQ(by_caption.class_reads, 0);

  Fake_Desktop by_class = Sample_Desktop();
  EXPECT_EQ(by_class.Search(u"", u"Notepad"), 13u);
  EXPECT_EQ(by_class.caption_reads, 0);
  // Windows 11, 12 and 13 are read, and the search ends at 13.
  EXPECT_EQ(by_class.class_reads, 3);

  // The search stops at the first window taken.
  Fake_Desktop first = Sample_Desktop();
  EXPECT_EQ(first.Search(u"*", u""), 11u);
  EXPECT_EQ(first.caption_reads, 1);
}

// Window 16 matches although its twin 13 comes earlier, since the rule judges one window by
// itself. Recording a find is left to Search_Step, so found stays 0.
TEST(Window_Match, AMatchingWindowIsReportedWithoutStoppingAnything) {
  Fake_Desktop desktop = Sample_Desktop();
  const Window_Search_State search{u"無題 - メモ帳", u"", 0};
  EXPECT_TRUE(Window_Matches(search, 16, desktop));
  EXPECT_FALSE(Window_Matches(search, 14, desktop));
  EXPECT_EQ(search.found, 0u);
}

}  // namespace
}  // namespace glyphora
