// Module System under Wine: the OS name as Wine's version settings give it,
// and the wildcard search over real top-level windows that the test creates.
#include "notepad/system_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "testing/support/cp932_expect.h"
#include "testing/support/editor_windows_win32.h"
#include "testing/support/win32_test_support.h"

namespace glyphora {
namespace {

using testing::App_Version;
using testing::Beside_This_Test;
using testing::Dialog_Answerer;
using testing::Run_Child;
using testing::Scratch_Folder;

// The cases that need another Windows version, or that end the process, run in this helper
// program, so the test process itself stays as it is.
const Text Probe = Beside_This_Test(u"notepad_probe.exe");

// The name is asked for twice because a repeated call must agree with the first; the last check
// derives it again from a direct query.
TEST(Get_OS_Name, TheRigIsWindows2000) {
  EXPECT_EQ(Get_OS_Name(), u"NT5.0");
  EXPECT_EQ(Get_OS_Name(), u"NT5.0");
  EXPECT_EQ(Os_Name_For(Query_Windows_Version()), u"NT5.0");
}

// A version setting belongs to an executable name and has to be in place when that program starts,
// so every row runs a new child. The child writes the name it sees to a file, which is compared as
// code page 932 bytes.
TEST(Get_OS_Name, NamesWhatEachVersionSettingGives) {
  const struct {
    const char* version;
    const char16_t* expected;
  } cases[] = {
      {"win95", u"95"}, {"win98", u"98"}, {"nt40", u"NT4.0"}, {"win2k", u"NT5.0"}, {"winxp", u"NT5.1"},
      {"win7", u"NT6.1"}, {"win31", u"Win32s"},
      // Windows 8 to 11 tell a program without a compatibility manifest 6.2.
      {"win10", u"NT6.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Must be constructed before Run_Child and stay alive until the child has ended; the loop
    // body's scope sees to both.
    App_Version version("notepad_probe.exe", c.version);
    Scratch_Folder folder;
    const Text out = folder.File(u"name.txt");
    const auto child = Run_Child(Probe + u" os-name " + out);
    // Checked first and fatally, since the exit code and the output file mean nothing while the
    // child may still be running.
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exit_code, 0u);
    EXPECT_CP932_EQ(testing::Read_File_Bytes(out), c.expected);
  }
}

// Top-level (or child) windows of the test, destroyed with the object.
class Test_Window {
 public:
  // The class is registered first, because CreateWindowExA fails for an unknown class. The window
  // is never shown, which does no harm: EnumWindows lists hidden top-level windows too. With a
  // parent it becomes a WS_CHILD window and drops out of that listing. A failure leaves the handle
  // null for the test to assert on.
  Test_Window(const std::string& class_name, const std::string& caption, HWND parent = nullptr) {
    Register(class_name);
    const DWORD style = parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
    window_ = CreateWindowExA(0, class_name.c_str(), caption.c_str(), style, 0, 0, 100, 100,
                              parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~Test_Window() {
    if (window_) DestroyWindow(window_);
  }
  // The object owns its window; a copy would destroy the same handle a second time.
  Test_Window(const Test_Window&) = delete;
  Test_Window& operator=(const Test_Window&) = delete;

  HWND Handle() const { return window_; }

 private:
  // Several windows of one test share a class, and a class stays registered after its windows are
  // gone, so one that is already known is left alone.
  static void Register(const std::string& class_name) {
    WNDCLASSA existing{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), class_name.c_str(), &existing)) return;
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name.c_str();
    RegisterClassA(&window_class);
  }

  HWND window_ = nullptr;
};

const std::string Plain_Class = "GlyphoraSearchTest";

// The bracketed caption is found by plain equality, since as a wildcard pattern "[draft]" would
// stand for one character out of a list. Both windows must exist for the whole table, as the
// expected values are their live handles.
TEST(Find_Wild_Window, FindsCaptionsByEqualityOrPatternWithoutRegardToCase) {
  Test_Window brackets(Plain_Class, "Glyphora [draft] #1");
  Test_Window capitals(Plain_Class, "GLYPHORA CAPITALS");
  ASSERT_TRUE(brackets.Handle() && capitals.Handle());
  const struct {
    const char16_t* caption_pattern;
    HWND expected;
  } cases[] = {
      {u"Glyphora [draft] #1", brackets.Handle()},
      {u"glyphora [DRAFT] #1", brackets.Handle()},
      {u"Glyphora ?draft? ##", nullptr},  // "#1" is one digit, not two
      {u"glyphora capitals", capitals.Handle()},
      {u"glyphora cap*", capitals.Handle()},
      {u"Glyphora no such window", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.caption_pattern));
    EXPECT_EQ(Find_Wild_Window(u"", c.caption_pattern), c.expected);
  }
}

TEST(Find_Wild_Window, FindsClassesByPatternOnly) {
  Test_Window window(Plain_Class, "Glyphora class test");
  ASSERT_TRUE(window.Handle());
  EXPECT_EQ(Find_Wild_Window(u"glyphorasearch*", u""), window.Handle());
  // The caption pattern fails on this window, so the class pattern has to take it.
  EXPECT_EQ(Find_Wild_Window(u"GlyphoraSearchT?st", u"Glyphora no such caption"), window.Handle());
  EXPECT_EQ(Get_Win_Class(window.Handle()), u"GlyphoraSearchTest");
  EXPECT_EQ(Get_Win_Text(window.Handle()), u"Glyphora class test");
}

// Captions are read up to 99 bytes and class names up to 98. A pattern is compared with that
// shortened text, so the full 120-byte caption or 110-byte class name finds nothing, while its
// first 99 or 98 bytes find the window.
TEST(Find_Wild_Window, ReadsLongCaptionsAndClassesInTheirFirstBytesOnly) {
  const std::string caption = "GlyphoraLongCaption" + std::string(101, 'x');  // 120 bytes
  const std::string class_name = "GlyphoraLongClass" + std::string(93, 'y');  // 110 bytes
  Test_Window window(class_name, caption);
  ASSERT_TRUE(window.Handle());
  const Text caption_99 = From_Ansi(caption.substr(0, 99));
  const Text class_98 = From_Ansi(class_name.substr(0, 98));
  EXPECT_EQ(Get_Win_Text(window.Handle()), caption_99);
  EXPECT_EQ(Get_Win_Class(window.Handle()), class_98);
  EXPECT_EQ(Find_Wild_Window(u"", caption_99), window.Handle());
  EXPECT_EQ(Find_Wild_Window(u"", From_Ansi(caption)), nullptr);
  EXPECT_EQ(Find_Wild_Window(class_98, u""), window.Handle());
  EXPECT_EQ(Find_Wild_Window(From_Ansi(class_name), u""), nullptr);
}

// The parent is declared first so that the child is destroyed before it; destroying the parent
// first would take the child window along.
TEST(Find_Wild_Window, OnlyTopLevelWindowsAreSearched) {
  Test_Window parent(Plain_Class, "Glyphora parent");
  Test_Window child(Plain_Class, "Glyphora child only", parent.Handle());
  ASSERT_TRUE(child.Handle());
  EXPECT_EQ(Find_Wild_Window(u"", u"Glyphora child only"), nullptr);
  EXPECT_EQ(Find_Wild_Window(u"", u"Glyphora parent"), parent.Handle());
}

// Stores the window through the pointer passed in data, then returns FALSE, which makes
// EnumWindows stop after the first one.
BOOL CALLBACK Take_First(HWND window, LPARAM data) {
  *reinterpret_cast<HWND*>(data) = window;
  return FALSE;
}

// An asterisk matches an empty caption as well, so whichever window comes first is the answer.
// Other programs may keep windows above this one, so the expected handle comes from EnumWindows
// itself and not from the test's window.
TEST(Find_Wild_Window, AnAsteriskTakesTheFirstWindow) {
  Test_Window window(Plain_Class, "");
  SetWindowPos(window.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND first = nullptr;
  EnumWindows(Take_First, reinterpret_cast<LPARAM>(&first));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Find_Wild_Window(u"", u"*"), first);
  EXPECT_EQ(Get_Win_Text(window.Handle()), u"");
}

// Both windows carry the same caption, so the list must hold two different handles and start with
// the one that the single search returns. Which of the two comes first is left open.
TEST(Find_All_Wild_Windows, ListsEveryMatchInOrder) {
  Test_Window older(Plain_Class, "Glyphora twin");
  Test_Window newer(Plain_Class, "Glyphora twin");
  const auto all = Find_All_Wild_Windows(u"", u"glyphora TWIN");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.front(), Find_Wild_Window(u"", u"glyphora TWIN"));
  EXPECT_NE(all[0], all[1]);
}

TEST(Find_Wild_Window, TwoEmptyPatternsEndTheProgramAfterAMessage) {
  // Set up before the child starts: the child's message box blocks it until someone answers, and
  // Run_Child waits for the child meanwhile.
  Dialog_Answerer answerer(Application_Title, IDOK);
  const auto child = Run_Child(Probe + u" find-empty");
  const auto seen = answerer.Result();
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.exit_code, 0u);  // ended at once, not returned (3)
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.message, u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Find_Wild_Window&()");
}

}  // namespace
}  // namespace glyphora
