// Finding, starting and waiting for Notepad, on a scripted desktop whose
// windows appear after a given number of waiting steps.
#include "notepad/notepad_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace glyphora {
namespace {

// Runs the search for a Notepad's edit control against a desktop that exists only as counters and
// lists. Start and Sleep move the counters, and Is_Shown works out from them which windows are
// there at that moment, so a wait of seconds takes no real time. Each test adds its windows, makes
// a call and compares the returned edit handle and status with what the desktop recorded:
// commands, messages, restores and time slept. Tests that go through Find_By_Caption begin every
// call with nothing remembered, while the two fixtures keep one Started_Notepad between calls to
// check when a Notepad is used again.
class Scripted_Desktop : public Notepad_Desktop {
 public:
  // The tests fill this by position: {7, Untitled_2000, 8, 3, true} is handle 7, its caption, edit
  // child 8, three sleeps and a needed start. A new field therefore belongs at the end, with a
  // default. Handles have to differ, because the lookups by handle stop at the first match.
  struct Window {
    Window_Handle handle;
    Text caption;
    Window_Handle edit;     // 0: no "Edit" child
    int appears_after = 0;  // sleeps after the start before it shows
    bool needs_start = false;
    Window_Handle nested_edit = 0;  // 0: no nested "RichEditD2DPT" control
    Text window_class = u"Notepad";
    int brought_by_start = 1;  // the start, counted from 1, that brings it up
  };

  // The order of adding is the order in which searches report windows, so it decides which of two
  // equal captions Find_Window gives.
  void Add(Window window) { windows_.push_back(std::move(window)); }

  // Takes the first shown window in the order of adding, or 0 if there is none. Only this search
  // raises the counter; Matching_Windows uses the same helper without counting.
  Window_Handle Find_Window(Text_View caption) override {
    ++searches;
    const auto all = Shown_With(caption);
    return all.empty() ? 0 : all.front();
  }
  std::vector<Window_Handle> Matching_Windows(Text_View caption) override {
    return Shown_With(caption);
  }
  bool File_Exists(Text_View path) override { return existing_files.count(Text(path)) > 0; }
  // The command is recorded before the result is decided, so a failed start still leaves an entry
  // in commands but changes neither starts nor the sleep count. A successful start sets the sleep
  // count back to 0, because appears_after is counted from the latest start.
  bool Start(Text_View command_line) override {
    commands.emplace_back(command_line);
    if (!start_works) return false;
    ++starts;
    sleeps_since_start = 0;
    return true;
  }
  // One call is one waiting step, whatever its length: windows appear by the number of calls,
  // while the milliseconds are only added up for the tests to compare.
  void Sleep(unsigned milliseconds) override {
    slept_ms += milliseconds;
    ++sleeps_since_start;
  }
  bool Is_Minimised(Window_Handle window) override { return minimised.count(window) > 0; }
  void Restore(Window_Handle window) override {
    minimised.erase(window);
    restored.push_back(window);
  }
  // Answers from the script alone, without asking whether the window is shown or closed. 0 means
  // either an unknown handle or a window scripted without an edit child.
  Window_Handle Edit_Child(Window_Handle window) override {
    for (const Window& w : windows_) {
      if (w.handle == window) return w.edit;
    }
    return 0;
  }
  // The class asked for is recorded but plays no part in the answer, so a test has to compare
  // nested_searches to know that the right class was requested.
  Window_Handle Nested_Child(Window_Handle window, Text_View window_class) override {
    nested_searches.emplace_back(window_class);
    for (const Window& w : windows_) {
      if (w.handle == window) return w.nested_edit;
    }
    return 0;
  }
  void Show_Message(Text_View message) override { messages.emplace_back(message); }
  std::vector<Window_Handle> Windows_Of_Class(Text_View window_class) override {
    ++class_searches;
    std::vector<Window_Handle> found;
    for (const Window& window : windows_) {
      if (Is_Shown(window) && window.window_class == window_class) found.push_back(window.handle);
    }
    return found;
  }
  // False for a handle that is unknown, closed or not yet shown, as well as for one of another
  // class. This is how a remembered window can be seen to be gone after Close.
  bool Is_Window_Of_Class(Window_Handle handle, Text_View window_class) override {
    for (const Window& window : windows_) {
      if (window.handle == handle) return Is_Shown(window) && window.window_class == window_class;
    }
    return false;
  }
  // The window stays in the list and is only hidden by Is_Shown, for good: no later start brings a
  // closed handle back. A replacement needs a handle of its own.
  void Close(Window_Handle handle) { closed.insert(handle); }

  bool start_works = true;
  std::set<Text> existing_files;
  std::set<Window_Handle> minimised;
  std::vector<Window_Handle> restored;
  std::vector<Text> commands;
  std::vector<Text> messages;
  std::vector<Text> nested_searches;  // the class asked for, once per search
  std::set<Window_Handle> closed;
  int searches = 0;
  int class_searches = 0;
  int starts = 0;
  // Counted anew from each successful start, unlike slept_ms, which runs on over all calls made on
  // the same desktop.
  int sleeps_since_start = 0;
  unsigned slept_ms = 0;

 private:
  // Decides from the counters alone whether a window is there now, so the same window can be
  // absent in one search and present in the next without anything being changed in the list.
  bool Is_Shown(const Window& window) const {
    if (closed.count(window.handle) > 0) return false;
    if (!window.needs_start) return true;
    // For a window of the second start: with starts at 1 it is hidden, with starts at 2 it falls
    // through to the sleep count below, and with starts at 3 it is shown at once. A window with
    // the default of 1 skips this branch and is measured by the sleeps since the latest start.
    if (window.brought_by_start > 1 && starts != window.brought_by_start) {
      return starts > window.brought_by_start;
    }
    return starts > 0 && sleeps_since_start >= window.appears_after;
  }
  // Captions are compared whole, so a caption that differs by a single character is not found.
  std::vector<Window_Handle> Shown_With(Text_View caption) const {
    std::vector<Window_Handle> found;
    for (const Window& window : windows_) {
      if (Is_Shown(window) && window.caption == caption) found.push_back(window.handle);
    }
    return found;
  }

  std::vector<Window> windows_;
};

const Text Untitled_2000 = u"無題 - メモ帳";

// The search by caption with nothing remembered from an earlier call, as each
// call finds a Notepad whose caption shows.
Notepad_Edit Find_By_Caption(Notepad_Desktop& desktop, Text_View os_name, Text_View file_name,
                             bool start_new) {
  // Lives for this one call, so whatever the search notes in it is lost on return and cannot
  // affect the next call.
  Started_Notepad nothing_remembered;
  return Find_Notepad_Edit(desktop, os_name, file_name, start_new, nothing_remembered);
}

// The names are matched exactly: another letter case, a trailing blank, or an NT version lacking
// its major or minor number gives no word at all instead of a near guess.
TEST(Notepad_Word, ByOsName) {
  const struct {
    const char16_t* os_name;
    const char16_t* word;  // nullptr: not supported
  } cases[] = {
      {u"95", u"ﾒﾓ帳"},     {u"95OSR2", u"ﾒﾓ帳"}, {u"NT3.51", u"ﾒﾓ帳"},
      {u"NT4.0", u"ﾒﾓ帳"},  {u"98", u"メモ帳"},   {u"NT5.0", u"メモ帳"},
      // Every NT above 5.0: XP, Vista, 7, 8 to 11 as they report themselves,
      // and 10 as it reports itself to a program that says it knows it.
      {u"NT5.1", u"メモ帳"},  {u"NT5.2", u"メモ帳"},  {u"NT6.0", u"メモ帳"},
      {u"NT6.1", u"メモ帳"},  {u"NT6.2", u"メモ帳"},  {u"NT10.0", u"メモ帳"},
      {u"Win32s", nullptr}, {u"NT3.1", nullptr},  {u"NT3.5", nullptr},
      {u"dwPlatformId= 3", nullptr}, {u"nt5.0", nullptr}, {u"98 ", nullptr},
      {u"nt6.2", nullptr},  {u"NT6.2 ", nullptr}, {u"NT6", nullptr}, {u"NT.2", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.os_name));
    const auto word = Notepad_Word(c.os_name);
    if (c.word) {
      ASSERT_TRUE(word.has_value());
      EXPECT_EQ(*word, c.word);
    } else {
      EXPECT_FALSE(word.has_value());
    }
  }
}

// Both the last backslash and a drive's colon end the folder part, so "D:a.txt" shows as "a.txt".
// In the command line the path is kept whole and follows "notepad" without quotes, even when it
// contains a blank.
TEST(Notepad_Caption, UntitledOrTheFileName) {
  EXPECT_EQ(Notepad_Caption(u"", u"メモ帳"), u"無題 - メモ帳");
  EXPECT_EQ(Notepad_Caption(u"", u"ﾒﾓ帳"), u"無題 - ﾒﾓ帳");
  EXPECT_EQ(Notepad_Caption(u"C:\\表\\readme.txt", u"ﾒﾓ帳"), u"readme.txt - ﾒﾓ帳");
  EXPECT_EQ(Notepad_Caption(u"D:a.txt", u"メモ帳"), u"a.txt - メモ帳");
  EXPECT_EQ(Notepad_Command_Line(u""), u"notepad");
  EXPECT_EQ(Notepad_Command_Line(u"C:\\My Files\\a.txt"), u"notepad C:\\My Files\\a.txt");
}

TEST(Find_Notepad_Edit, AnUnsupportedSystemIsReportedAndNothingIsStarted) {
  for (const Text os_name : {u"Win32s", u"NT3.1", u"dwPlatformId= 3"}) {
    SCOPED_TRACE(Text_To_Utf8(os_name));
    Scripted_Desktop desktop;
    // Already open and with an edit child, so the refusal below can only come from the system's
    // name. The search count of 0 shows that the name is judged before any window is looked for.
    desktop.Add({1, Untitled_2000, 2});
    const Notepad_Edit found = Find_By_Caption(desktop, os_name, u"", false);
    EXPECT_EQ(found.edit, 0u);
    EXPECT_EQ(found.status, Notepad_Status::Unsupported);
    EXPECT_EQ(desktop.messages, std::vector<Text>{u"未対応のＯＳ:" + os_name});
    EXPECT_TRUE(desktop.commands.empty());
    EXPECT_EQ(desktop.searches, 0);
  }
}

TEST(Find_Notepad_Edit, AnOpenNotepadIsTakenAtOnce) {
  Scripted_Desktop desktop;
  desktop.Add({1, u"無題 - ﾒﾓ帳", 2});
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT4.0", u"", false);
  EXPECT_EQ(found.edit, 2u);
  EXPECT_EQ(found.status, Notepad_Status::Found);
  EXPECT_TRUE(desktop.commands.empty());
  EXPECT_EQ(desktop.slept_ms, 0u);
  EXPECT_EQ(desktop.searches, 1);
}

// One search comes before the start, and after it each step sleeps first and then searches. The
// window needs three sleeps, so it is found after 3 x 100 ms by the fourth search in all.
TEST(Find_Notepad_Edit, StartsNotepadAndWaitsForItsWindow) {
  Scripted_Desktop desktop;
  desktop.Add({7, Untitled_2000, 8, 3, true});
  const Notepad_Edit found = Find_By_Caption(desktop, u"98", u"", false);
  EXPECT_EQ(found.edit, 8u);
  EXPECT_EQ(desktop.commands, std::vector<Text>{u"notepad"});
  EXPECT_EQ(desktop.slept_ms, 300u);  // found by the third search after the start
  EXPECT_EQ(desktop.searches, 1 + 3);
}

// The limit is tested on both sides: a window that needs 31 sleeps is seen by the last search, one
// that needs 32 is missed. Giving up is reported by the status alone, without a message.
TEST(Find_Notepad_Edit, WaitsThirtyOneStepsAtMost) {
  const struct {
    const char* row;
    int appears_after;
    Window_Handle expected_edit;
  } cases[] = {
      {"first search after the start", 1, 8},
      {"last search", 31, 8},
      {"too late", 32, 0},
      {"never", 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Scripted_Desktop desktop;
    desktop.Add({7, Untitled_2000, 8, c.appears_after, true});
    const Notepad_Edit found = Find_By_Caption(desktop, u"NT5.0", u"", true);
    EXPECT_EQ(found.edit, c.expected_edit);
    EXPECT_EQ(found.status, c.expected_edit ? Notepad_Status::Found : Notepad_Status::No_Window);
    // The wait ends when the window shows or when the steps run out, whichever is first: 1 gives
    // 100 ms, while 31, 32 and 1000 all give 3100 ms.
    const int sleeps = std::min(c.appears_after, Notepad_Wait_Passes);
    EXPECT_EQ(desktop.slept_ms, static_cast<unsigned>(sleeps) * Notepad_Wait_Step_Ms);
    EXPECT_EQ(desktop.starts, 1);
    EXPECT_TRUE(desktop.messages.empty());
  }
}

// Find_Window keeps answering 1 here, since that window was added first. The new one can only be
// told apart by comparing the windows with this caption before and after the start.
TEST(Find_Notepad_Edit, StartNewTakesTheNewWindowNotAnOlderOne) {
  Scripted_Desktop desktop;
  desktop.Add({1, Untitled_2000, 2});           // open before, first in the order
  desktop.Add({5, Untitled_2000, 6, 2, true});  // the one the start brings up
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT5.0", u"", true);
  EXPECT_EQ(found.edit, 6u);
  EXPECT_EQ(desktop.starts, 1);
  EXPECT_EQ(desktop.slept_ms, 200u);
}

// The older window matches the caption during the whole wait, yet it must not end the wait early
// nor be taken at its end: all 31 steps of 100 ms are slept.
TEST(Find_Notepad_Edit, StartNewGivesNothingWhenOnlyTheOlderWindowIsThere) {
  Scripted_Desktop desktop;
  desktop.Add({1, Untitled_2000, 2});
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT5.0", u"", true);
  EXPECT_EQ(found.edit, 0u);
  EXPECT_EQ(found.status, Notepad_Status::No_Window);
  EXPECT_EQ(desktop.slept_ms, 3100u);
}

// The one recorded command shows that a start was tried. After its failure there is nothing to
// wait for, so no time is slept, and the caller learns of it through the status only.
TEST(Find_Notepad_Edit, AFailedStartIsToldWithoutWaiting) {
  Scripted_Desktop desktop;
  desktop.start_works = false;
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT5.0", u"", false);
  EXPECT_EQ(found.edit, 0u);
  EXPECT_EQ(found.status, Notepad_Status::Start_Failed);
  EXPECT_EQ(desktop.commands.size(), 1u);
  EXPECT_EQ(desktop.slept_ms, 0u);
  EXPECT_TRUE(desktop.messages.empty());
}

TEST(Find_Notepad_Edit, AMinimisedWindowIsRestored) {
  Scripted_Desktop desktop;
  desktop.Add({1, Untitled_2000, 2});
  desktop.minimised.insert(1);
  // Restoring also takes the handle out of minimised, which is why the second call below meets a
  // normal window and adds no further restore.
  EXPECT_EQ(Find_By_Caption(desktop, u"NT5.0", u"", false).edit, 2u);
  EXPECT_EQ(desktop.restored, std::vector<Window_Handle>{1});

  // A window that is not minimised is left as it is.
  Find_By_Caption(desktop, u"NT5.0", u"", false);
  EXPECT_EQ(desktop.restored.size(), 1u);
}

// The window itself was found, so the status is No_Edit and not No_Window, which is kept for a
// wait that ended without a window.
TEST(Find_Notepad_Edit, AWindowWithoutEditGivesNothing) {
  Scripted_Desktop desktop;
  desktop.Add({1, Untitled_2000, 0});
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT5.0", u"", false);
  EXPECT_EQ(found.edit, 0u);
  EXPECT_EQ(found.status, Notepad_Status::No_Edit);
}

TEST(Find_Notepad_Edit, TheNestedEditAreaIsTakenAfterNT50WhenThereIsNoEditChild) {
  const struct {
    const char16_t* os_name;
    Window_Handle edit;    // the window's direct "Edit" child
    Window_Handle nested;  // its nested "RichEditD2DPT" control
    Window_Handle expected;
    bool nested_searched;
  } cases[] = {
      {u"NT6.2", 0, 9, 9, true},     // Windows 11's Notepad
      {u"NT6.2", 2, 9, 2, false},    // an "Edit" child comes first
      {u"NT6.2", 0, 0, 0, true},     // neither
      {u"NT5.1", 0, 9, 9, true},
      {u"NT5.0", 0, 9, 0, false},    // up to 2000 the "Edit" child alone, as always
      {u"98", 0, 9, 0, false},
      {u"NT4.0", 0, 9, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.os_name) + " edit " + std::to_string(c.edit) + " nested " +
                 std::to_string(c.nested));
    Scripted_Desktop desktop;
    // Dereferenced without a test, so every row has to name a supported system. The word also sets
    // the caption: NT4.0 needs the half-width form, or the window would not be found at all.
    const Text word = *Notepad_Word(c.os_name);
    Scripted_Desktop::Window window{1, Notepad_Caption(u"", word), c.edit};
    window.nested_edit = c.nested;
    desktop.Add(window);
    const Notepad_Edit found = Find_By_Caption(desktop, c.os_name, u"", false);
    EXPECT_EQ(found.edit, c.expected);
    EXPECT_EQ(found.status, c.expected ? Notepad_Status::Found : Notepad_Status::No_Edit);
    // Compares the whole list, so a nested search that is made twice, made for another class, or
    // made where the direct child already sufficed fails the row.
    EXPECT_EQ(desktop.nested_searches,
              c.nested_searched ? std::vector<Text>{u"RichEditD2DPT"} : std::vector<Text>{});
  }
}

TEST(Find_Notepad_Edit, OnWindows10TheNotepadCaptionIsFoundAndStarted) {
  Scripted_Desktop desktop;
  desktop.Add({7, u"無題 - メモ帳", 8, 2, true});
  const Notepad_Edit found = Find_By_Caption(desktop, u"NT6.2", u"", true);
  EXPECT_EQ(found.edit, 8u);
  EXPECT_EQ(found.status, Notepad_Status::Found);
  EXPECT_EQ(desktop.commands, std::vector<Text>{u"notepad"});
  EXPECT_TRUE(desktop.messages.empty());
}

// A missing file ends the call with a message before any command is run. With the file present,
// the untitled Notepad that is already open does not count, because its caption is not the file's.
TEST(Find_Notepad_Edit, AFileIsOpenedOnlyWhenItExists) {
  const Text path = u"C:\\docs\\readme.txt";
  Scripted_Desktop missing;
  const Notepad_Edit none = Find_By_Caption(missing, u"95", path, false);
  EXPECT_EQ(none.status, Notepad_Status::File_Missing);
  EXPECT_EQ(missing.messages, std::vector<Text>{u"『C:\\docs\\readme.txt』がありません。"});
  EXPECT_TRUE(missing.commands.empty());

  Scripted_Desktop present;
  present.existing_files.insert(path);
  present.Add({3, u"readme.txt - ﾒﾓ帳", 4, 1, true});
  present.Add({1, u"無題 - ﾒﾓ帳", 2});
  const Notepad_Edit found = Find_By_Caption(present, u"95", path, false);
  EXPECT_EQ(found.edit, 4u);
  EXPECT_EQ(present.commands, std::vector<Text>{u"notepad C:\\docs\\readme.txt"});

  // A Notepad already showing the file is taken without a start or a file test.
  Scripted_Desktop shown;
  // The file is not listed as existing on this desktop, so a file test would have ended in
  // File_Missing. Finding edit 4 proves that the caption is searched first.
  shown.Add({3, u"readme.txt - ﾒﾓ帳", 4});
  EXPECT_EQ(Find_By_Caption(shown, u"95", path, false).edit, 4u);
  EXPECT_TRUE(shown.commands.empty());
  EXPECT_TRUE(shown.messages.empty());
}

// Code pages 936, 949 and 950 stand in the table because being a double-byte page is not enough:
// only 932 selects the caption, and even 0 goes to the class.
TEST(Notepad_Recognition, ByCaptionOnlyWhereTheAnsiCodePageIs932) {
  const struct {
    unsigned code_page;
    Notepad_Recognition expected;
  } cases[] = {
      {932, Notepad_Recognition::By_Caption}, {1252, Notepad_Recognition::By_Class},
      {936, Notepad_Recognition::By_Class},   {949, Notepad_Recognition::By_Class},
      {950, Notepad_Recognition::By_Class},   {0, Notepad_Recognition::By_Class},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(Notepad_Recognition_For(c.code_page), c.expected);
  }
}

// The search by class, on a desktop where the user already has an English
// Notepad open and an untitled window of another program.
class Find_Started_Notepad : public ::testing::Test {
 protected:
  // Both windows are there before any start, so neither may ever be the answer: the first has the
  // right class but is not new, the second has the same caption but another class.
  void SetUp() override {
    desktop_.Add({1, u"Untitled - Notepad", 2});                      // the user's own
    desktop_.Add({3, u"Untitled - Notepad", 4, 0, false, 0, u"Other"});  // not a Notepad
  }
  // A fresh desktop and nothing remembered, for each row of a table.
  void Reset() {
    // The whole desktop is replaced, not just its windows, so that starts, sleeps and commands of
    // the former row cannot count in the next. SetUp then has to run again by hand, as the
    // framework calls it only once for each test.
    desktop_ = Scripted_Desktop();
    started_ = {};
    SetUp();
  }
  // Adds a window that stays hidden until the start numbered by_start, and then for appears_after
  // sleeps more. Its caption equals that of the user's own Notepad, so the caption cannot tell
  // them apart.
  void Add_Started(Window_Handle window, Window_Handle edit, int appears_after, int by_start = 1) {
    Scripted_Desktop::Window started{window, u"Untitled - Notepad", edit, appears_after, true};
    started.brought_by_start = by_start;
    desktop_.Add(started);
  }
  Notepad_Edit Find(bool start_new, Text_View os_name = u"NT6.2", Text_View file_name = u"") {
    return Find_Started_Notepad_Edit(desktop_, os_name, file_name, start_new, started_);
  }

  Scripted_Desktop desktop_;
  Started_Notepad started_;
};

// With nothing remembered, both values of start_new lead to a start, even though the user's
// Notepad is open. Window 7 shows after two sleeps, hence 200 ms.
TEST_F(Find_Started_Notepad, TakesTheNewWindowOfNotepadsClassAndRemembersIt) {
  for (const bool start_new : {true, false}) {
    SCOPED_TRACE(start_new ? "start new" : "nothing remembered yet");
    Reset();
    Add_Started(7, 8, 2);
    const Notepad_Edit found = Find(start_new);
    EXPECT_EQ(found.edit, 8u);
    EXPECT_EQ(found.status, Notepad_Status::Found);
    EXPECT_EQ(desktop_.commands, std::vector<Text>{u"notepad"});
    EXPECT_EQ(desktop_.slept_ms, 200u);
    EXPECT_EQ(started_.window, 7u);
    EXPECT_TRUE(desktop_.messages.empty());
  }
}

TEST_F(Find_Started_Notepad, TheNextRowGoesToTheSameNotepadWhileItIsThere) {
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  // Can be added this early because it stays hidden while starts is 1. It could only appear if the
  // next call wrongly started a second Notepad.
  Add_Started(9, 10, 1, 2);  // what a second start brings up

  EXPECT_EQ(Find(false).edit, 8u);
  EXPECT_EQ(desktop_.starts, 1);

  desktop_.Close(7);  // the user closed it: a new one is started
  EXPECT_EQ(Find(false).edit, 10u);
  EXPECT_EQ(desktop_.starts, 2);
  EXPECT_EQ(started_.window, 9u);
}

TEST_F(Find_Started_Notepad, StartNewNeverTakesTheRememberedOne) {
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  const Notepad_Edit again = Find(true);  // 7 was there before this start
  EXPECT_EQ(again.edit, 0u);
  EXPECT_EQ(again.status, Notepad_Status::No_Window);
  // The sum over both calls: one step of 100 ms for the first, then the full 31 steps for the
  // second, 3200 ms together.
  EXPECT_EQ(desktop_.slept_ms, 100u + Notepad_Wait_Passes * Notepad_Wait_Step_Ms);
}

TEST_F(Find_Started_Notepad, WaitsThirtyOneStepsForANewNotepadAtMost) {
  const struct {
    const char* row;
    int appears_after;
    Window_Handle expected_edit;
  } cases[] = {
      {"first search after the start", 1, 8},
      {"last search", 31, 8},
      {"too late", 32, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Reset();
    Add_Started(7, 8, c.appears_after);
    const Notepad_Edit found = Find(false);
    EXPECT_EQ(found.edit, c.expected_edit);
    EXPECT_EQ(found.status, c.expected_edit ? Notepad_Status::Found : Notepad_Status::No_Window);
    // A wait that ends without a window leaves nothing remembered, so a later call cannot be sent
    // to a handle that was never found.
    EXPECT_EQ(started_.window, c.expected_edit ? 7u : 0u);
  }
}

// The three refusals share one desktop, so the last checks cover them all: the single command
// belongs to the third call, the first two having ended before a start, and none of them slept.
TEST_F(Find_Started_Notepad, RefusesAsTheSearchByCaptionDoes) {
  EXPECT_EQ(Find(false, u"Win32s").status, Notepad_Status::Unsupported);
  EXPECT_EQ(desktop_.messages, std::vector<Text>{u"未対応のＯＳ:Win32s"});
  EXPECT_EQ(Find(false, u"NT6.2", u"C:\a.txt").status, Notepad_Status::File_Missing);
  desktop_.start_works = false;
  EXPECT_EQ(Find(false).status, Notepad_Status::Start_Failed);
  EXPECT_EQ(desktop_.commands, std::vector<Text>{u"notepad"});
  EXPECT_EQ(desktop_.slept_ms, 0u);
}

// Being remembered and still open is not enough: the Notepad also has to have been started for the
// same file name, an empty name included. Otherwise untitled output would go into the user's
// document.
TEST_F(Find_Started_Notepad, ANotepadStartedForAnotherFileIsNotTaken) {
  const Text path = u"C:\\docs\\readme.txt";
  desktop_.existing_files.insert(path);
  desktop_.Add({7, u"readme.txt - Notepad", 8, 1, true});
  ASSERT_EQ(Find(false, u"NT6.2", path).edit, 8u);
  EXPECT_EQ(desktop_.commands, std::vector<Text>{u"notepad C:\\docs\\readme.txt"});
  Add_Started(9, 10, 1, 2);
  EXPECT_EQ(Find(false).edit, 10u);  // untitled: not the file's Notepad
  EXPECT_EQ(desktop_.starts, 2);
}

TEST_F(Find_Started_Notepad, TheNestedEditAreaOfWindows11IsTaken) {
  Scripted_Desktop::Window window{7, u"Untitled - Notepad", 0, 1, true};
  window.nested_edit = 9;
  desktop_.Add(window);
  EXPECT_EQ(Find(false).edit, 9u);
  EXPECT_EQ(desktop_.nested_searches, std::vector<Text>{u"RichEditD2DPT"});
}

// The search by caption where the Notepad started words its caption otherwise,
// as Wine's Japanese Notepad does ("(無題) - メモ帳"): after the whole wait for
// the caption, the new window of Notepad's class is taken. The user already
// has such a Notepad open, and a window of another program with that caption.
class Find_Notepad_By_Caption_Then_Class : public ::testing::Test {
 protected:
  // Differs from Untitled_2000 only by the parentheses, which is enough for the search by caption
  // to miss it.
  static constexpr char16_t Wine_Untitled[] = u"(無題) - メモ帳";

  void SetUp() override {
    desktop_.Add({1, Wine_Untitled, 2});                                 // the user's own
    desktop_.Add({3, Wine_Untitled, 4, 0, false, 0, u"Other"});  // not a Notepad
  }
  void Reset() {
    desktop_ = Scripted_Desktop();
    started_ = {};
    SetUp();
  }
  // A window that the start numbered by_start brings up after appears_after steps.
  void Add_Started(Window_Handle window, Window_Handle edit, int appears_after,
                   const Text& caption = Wine_Untitled, int by_start = 1) {
    Scripted_Desktop::Window started{window, caption, edit, appears_after, true};
    started.brought_by_start = by_start;
    desktop_.Add(started);
  }
  // Passes the same started_ each time, unlike Find_By_Caption, so that a call can go back to the
  // Notepad an earlier one started.
  Notepad_Edit Find(bool start_new, Text_View os_name = u"NT6.2", Text_View file_name = u"") {
    return Find_Notepad_Edit(desktop_, os_name, file_name, start_new, started_);
  }

  Scripted_Desktop desktop_;
  Started_Notepad started_;
};

// Window 7 shows after two steps but is taken only after all 31, since its caption never matches.
// The older systems look for the half-width caption and the newer ones for the full-width one, and
// both end in the same search by class.
TEST_F(Find_Notepad_By_Caption_Then_Class, TakesTheNewNotepadAfterTheWholeWaitOnEverySystem) {
  for (const char16_t* os_name : {u"95", u"NT4.0", u"98", u"NT5.0", u"NT5.1", u"NT6.2"}) {
    for (const bool start_new : {true, false}) {
      SCOPED_TRACE(Text_To_Utf8(os_name) + (start_new ? " start new" : " nothing open"));
      Reset();
      Add_Started(7, 8, 2);
      const Notepad_Edit found = Find(start_new, os_name);
      EXPECT_EQ(found.edit, 8u);
      EXPECT_EQ(found.status, Notepad_Status::Found);
      EXPECT_EQ(desktop_.commands, std::vector<Text>{u"notepad"});
      // The caption had the same wait as ever; the class was looked at after it.
      EXPECT_EQ(desktop_.slept_ms, Notepad_Wait_Passes * Notepad_Wait_Step_Ms);
      // One search more than there are steps, 32 in all, for either value of start_new.
      EXPECT_EQ(desktop_.searches, 1 + Notepad_Wait_Passes);
      EXPECT_EQ(started_.window, 7u);
      EXPECT_TRUE(desktop_.messages.empty());
    }
  }
}

// Window 7 is new and of Notepad's class from the first step on. Taking 6 at 300 ms shows that the
// class is not consulted while the wait for the caption is still running.
TEST_F(Find_Notepad_By_Caption_Then_Class, TheCaptionIsTakenFirstAndNothingIsRemembered) {
  // A new Notepad of another caption shows first and earlier in the order.
  Add_Started(7, 8, 1);
  Add_Started(5, 6, 3, Untitled_2000);
  const Notepad_Edit found = Find(true);
  EXPECT_EQ(found.edit, 6u);
  EXPECT_EQ(desktop_.slept_ms, 300u);
  EXPECT_EQ(started_.window, 0u);
}

TEST_F(Find_Notepad_By_Caption_Then_Class, TheNextRowsGoToTheSameNotepadWhileItIsThere) {
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  Add_Started(9, 10, 1, Wine_Untitled, 2);  // what a second start brings up
  // The first call already used up the whole wait. Comparing with this total shows that the two
  // calls below reach the remembered Notepad without a single further step.
  const unsigned slept = desktop_.slept_ms;

  EXPECT_EQ(Find(false).edit, 8u);
  EXPECT_EQ(Find(false).edit, 8u);
  EXPECT_EQ(desktop_.starts, 1);
  EXPECT_EQ(desktop_.slept_ms, slept);

  desktop_.Close(7);  // the user closed it: a new one is started
  EXPECT_EQ(Find(false).edit, 10u);
  EXPECT_EQ(desktop_.starts, 2);
  EXPECT_EQ(started_.window, 9u);
}

// Window 5 needs no start, so it is open as soon as it is added. The caption is looked for before
// the remembered window is considered, and output moves to the user's newly opened Notepad without
// a start.
TEST_F(Find_Notepad_By_Caption_Then_Class, AnOpenNotepadWithTheCaptionGoesBeforeTheRememberedOne) {
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  desktop_.Add({5, Untitled_2000, 6});
  EXPECT_EQ(Find(false).edit, 6u);
  EXPECT_EQ(desktop_.starts, 1);
}

TEST_F(Find_Notepad_By_Caption_Then_Class, AWindowThatWasThereBeforeTheStartIsNeverTaken) {
  // Only the user's Notepad and the other program's window: nothing new shows.
  const Notepad_Edit found = Find(false);
  EXPECT_EQ(found.edit, 0u);
  EXPECT_EQ(found.status, Notepad_Status::No_Window);
  EXPECT_EQ(desktop_.slept_ms, Notepad_Wait_Passes * Notepad_Wait_Step_Ms);
  EXPECT_EQ(started_.window, 0u);

  // Nor the remembered one when a new Notepad is asked for.
  Reset();
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  const Notepad_Edit again = Find(true);
  EXPECT_EQ(again.status, Notepad_Status::No_Window);
  EXPECT_EQ(desktop_.starts, 2);
  EXPECT_EQ(started_.window, 0u);  // the start forgot it
}

// Window 7 is new and shows within the wait, so only its class can be the reason for refusing it.
TEST_F(Find_Notepad_By_Caption_Then_Class, ANewWindowOfAnotherClassIsNotTaken) {
  Scripted_Desktop::Window other{7, Wine_Untitled, 8, 1, true};
  other.window_class = u"Other";
  desktop_.Add(other);
  EXPECT_EQ(Find(true).status, Notepad_Status::No_Window);
}

TEST_F(Find_Notepad_By_Caption_Then_Class, TheRememberedNotepadIsNotTakenForAFile) {
  Add_Started(7, 8, 1);
  ASSERT_EQ(Find(true).edit, 8u);
  const Text path = u"C:\\docs\\readme.txt";
  // Needed for the call to get as far as a start; without it the result would be File_Missing.
  desktop_.existing_files.insert(path);
  Add_Started(9, 10, 1, u"readme.txt - メモ帳", 2);
  EXPECT_EQ(Find(false, u"NT6.2", path).edit, 10u);
  // The second command proves that the untitled Notepad, though still open and remembered, was
  // passed over and a new one started with the file.
  EXPECT_EQ(desktop_.commands, (std::vector<Text>{u"notepad", u"notepad C:\\docs\\readme.txt"}));
}

}  // namespace
}  // namespace glyphora
