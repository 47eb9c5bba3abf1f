// The main window's rules and its layout table, without a window.
#include "ui/form1_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ui/form1_layout.h"

namespace glyphora {
namespace {

// Only NT versions from 6 on use the documents folder. The major version has to be compared as a
// number: as text, "10.0" would sort before "6.0" and fall back to the root. A system name that is
// not recognised, a missing folder and an empty one all lead to C:\.
TEST(Output_Folder_For, DocumentsFromVistaOnAndTheRootOfCBefore) {
  const Text documents = u"C:\\Users\\ai\\Documents";
  const struct {
    const char16_t* os_name;
    std::optional<Text> documents;  // what the system names
    const char16_t* folder;
    bool asked;
  } cases[] = {
      {u"95", documents, u"C:\\", false},
      {u"98", documents, u"C:\\", false},
      {u"NT4.0", documents, u"C:\\", false},
      {u"NT5.0", documents, u"C:\\", false},
      {u"NT5.1", documents, u"C:\\", false},   // XP lets its users write there
      {u"NT5.2", documents, u"C:\\", false},
      {u"NT6.0", documents, documents.c_str(), true},
      {u"NT6.1", documents, documents.c_str(), true},
      {u"NT6.2", documents, documents.c_str(), true},  // 8 to 11
      {u"NT10.0", documents, documents.c_str(), true},
      {u"NT6.2", std::nullopt, u"C:\\", true},  // the system names no folder
      {u"NT6.2", Text(), u"C:\\", true},
      {u"Win32s", documents, u"C:\\", false},
      {u"dwPlatformId= 3", documents, u"C:\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.os_name));
    int asks = 0;
    // The folder is passed as a function, so that older systems are never asked for it; the
    // counter shows whether the call was made.
    const auto documents_folder = [&] {
      ++asks;
      return c.documents;
    };
    EXPECT_EQ(Output_Folder_For(c.os_name, documents_folder), c.folder);
    EXPECT_EQ(asks, c.asked ? 1 : 0);
  }
}

// Pixels are twips x dpi / 1440. 3084 twips at 96 dpi are 205.6 and become 206, at 120 dpi exactly
// 257. Halves go away from zero, so 7.5 gives 1 and -7.5 gives -1. Huge values stop at
// 1,000,000,000, because converting them to int directly would be undefined.
TEST(Form1_Twips, ToPixelsRoundsToTheNearestAtTheScreensResolution) {
  struct Case {
    double twips;
    int dpi;
    int pixels;
  };
  const Case cases[] = {
      {1440, 96, 96},  {15, 96, 1},       {7, 96, 0},     {8, 96, 1},
      {7.5, 96, 1},    {-7.5, 96, -1},    {-15, 96, -1},  {3084, 96, 206},
      {3084, 120, 257}, {2616, 120, 218}, {12, 120, 1},   {0, 144, 0},
      {1e30, 96, 1000000000},  // far off every screen, but no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.dpi));
    EXPECT_EQ(Twips_To_Pixels(c.twips, c.dpi), c.pixels);
  }
  // The way back is not rounded: one pixel is 1440 / dpi twips, 15 at 96 dpi and 12 at 120.
  EXPECT_DOUBLE_EQ(Pixels_To_Twips(1, 96), 15);
  EXPECT_DOUBLE_EQ(Pixels_To_Twips(1, 120), 12);
  EXPECT_DOUBLE_EQ(Pixels_To_Twips(-32000, 96), -480000);
}

// The height is points x dpi / 72, rounded and negated: 10.8 points at 96 dpi are 14.4, hence -14.
// In Windows font heights a negative number means the characters themselves, a positive one the
// whole cell.
TEST(Form1_Twips, FontHeightIsTheNegativeCharacterHeightInPixels) {
  struct Case {
    double points;
    int dpi;
    int height;
  };
  const Case cases[] = {{9, 96, -12},   {10.8, 96, -14}, {12, 96, -16},
                        {7.8, 96, -10}, {9, 120, -15},   {7.8, 120, -13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points at " + std::to_string(c.dpi));
    EXPECT_EQ(Font_Height(c.points, c.dpi), c.height);
  }
}

// The same 1305 twips are 87 pixels at 96 dpi but 108.75, so 109, at 120. Leading blanks and
// fractions are accepted, text that is no number counts as 0, and a number too large for a screen
// is held at 1,000,000,000.
TEST(Form1_Position, StoredCornerIsReadFromTwipsAndMissingValuesAreZero) {
  struct Case {
    Text left, top;
    int dpi;
    Pixel_Point corner;
  };
  const Case cases[] = {
      {u"1305", u"1680", 96, {87, 112}},
      {u"1305", u"1680", 120, {109, 140}},
      {u"", u"", 96, {0, 0}},
      {u"abc", u"x1", 96, {0, 0}},
      {u" 600", u"450.4", 96, {40, 30}},
      {u"-150", u"7", 96, {-10, 0}},
      {u"99999999999999999999", u"0", 96, {1000000000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.left) + ", " + Text_To_Utf8(c.top));
    EXPECT_EQ(Stored_Corner(c.left, c.top, c.dpi), c.corner);
  }
}

TEST(Form1_Position, StoredTextsAreTwipsAndComeBackToTheSamePixels) {
  const Stored_Position at_96 = Position_To_Store({40, 30}, 96);
  EXPECT_EQ(at_96.left, u"600");
  EXPECT_EQ(at_96.top, u"450");
  const Stored_Position at_120 = Position_To_Store({-1, 7}, 120);
  EXPECT_EQ(at_120.left, u"-12");
  EXPECT_EQ(at_120.top, u"84");
  // 1440 / 144 and 1440 / 72 are whole, 1440 / 100 is not: the stored text
  // then carries the fraction.
  EXPECT_EQ(Position_To_Store({1, 3}, 100).left, u"14.4");

  // Storing and reading back at one resolution must return the same corner, negative ones
  // included; otherwise the window would creep a little with every start.
  for (int dpi : {72, 96, 100, 120, 144}) {
    for (const Pixel_Point corner : {Pixel_Point{0, 0}, Pixel_Point{87, 112},
                                     Pixel_Point{-5, 1023}, Pixel_Point{1599, -1}}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(corner.x) + "," +
                   std::to_string(corner.y));
      const Stored_Position stored = Position_To_Store(corner, dpi);
      EXPECT_EQ(Stored_Corner(stored.left, stored.top, dpi), corner);
    }
  }
}

TEST(Form1_Seal, VersionTextAndReadmeCommand) {
  EXPECT_EQ(Version_Text(u"glyphora", 1, 2, 0), u"glyphora Ver.1.2.0");
  EXPECT_EQ(Version_Text(u"GLYPHORA", 10, 0, 12), u"GLYPHORA Ver.10.0.12");

  EXPECT_EQ(Readme_Command(u"C:\\Program Files\\グリフォラ", u"glyphora"),
            u"notepad C:\\Program Files\\グリフォラ\\glyphora.txt");
  // The root already ends in a backslash and gets no second one.
  EXPECT_EQ(Readme_Command(u"C:\\", u"glyphora"), u"notepad C:\\glyphora.txt");
}

// The search starts beside the focused control, wraps at both ends and passes over whatever the
// function refuses. It goes all the way round to the starting control, so the only one left finds
// itself; no result means that not even that one can take the focus. An id outside the tab order
// starts at the first stop, or at the last when going backwards.
TEST(Form1_Tab, FocusMovesThroughTheTabOrderSkippingWhatCannotTakeIt) {
  const auto all = [](int) { return true; };
  const auto no_display = [](int id) { return id != Id_Command1; };
  const auto none = [](int) { return false; };
  const auto only_check = [](int id) { return id == Id_Check1; };
  struct Case {
    const char* name;
    int focused;
    bool backwards;
    std::function<bool(int)> can;
    std::optional<int> next;
  };
  const Case cases[] = {
      {"picture, Tab", Id_Pic, false, all, Id_Command1},
      {"last wraps to first", Id_HScroll2, false, all, Id_Pic},
      {"first wraps back to last", Id_Pic, true, all, Id_HScroll2},
      {"Shift+Tab", Id_Check1, true, all, Id_Command1},
      {"from a label, Tab starts at the first", Id_Lab_N, false, all, Id_Pic},
      {"from a label, Shift+Tab starts at the last", Id_Lab_N, true, all, Id_HScroll2},
      {"from nothing", 0, false, all, Id_Pic},
      {"disabled display button is skipped", Id_Pic, false, no_display, Id_Check1},
      {"skipped backwards too", Id_Check1, true, no_display, Id_Pic},
      {"the only one left keeps it", Id_Check1, false, only_check, Id_Check1},
      {"none can take it", Id_Pic, false, none, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Next_Tab_Stop(c.focused, c.backwards, c.can), c.next);
  }

  // A full round of Tab visits every stop once, in order.
  int focused = Id_Pic;
  // The last step has i equal to the size, so the remainder is 0 and the focus must be back on the
  // picture. A missing result becomes 0, which no stop is expected to have.
  for (size_t i = 1; i <= Tab_Order.size(); ++i) {
    focused = Next_Tab_Stop(focused, false, all).value_or(0);
    EXPECT_EQ(focused, Tab_Order[i % Tab_Order.size()]);
  }
}

// Line and page requests both move by one. No value is returned when nothing would change, as with
// a step right at 160, so the caller can tell a real change from an idle request.
TEST(Form1_Scroll, StepsAndEndsChangeTheValueAtOnceWithinTheRange) {
  struct Case {
    Scroll_Request request;
    int value;
    std::optional<int> next;
  };
  // The line-width bar, 20 to 160.
  const Case cases[] = {
      {Scroll_Request::Line_Right, 60, 61}, {Scroll_Request::Page_Right, 60, 61},
      {Scroll_Request::Line_Left, 60, 59},  {Scroll_Request::Page_Left, 60, 59},
      {Scroll_Request::Line_Right, 160, std::nullopt},
      {Scroll_Request::Line_Left, 20, std::nullopt},
      {Scroll_Request::To_Left, 60, 20},    {Scroll_Request::To_Right, 60, 160},
      {Scroll_Request::To_Right, 160, std::nullopt},
      {Scroll_Request::End_Scroll, 60, std::nullopt},
      {Scroll_Request::Other, 60, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.request)) + " at " + std::to_string(c.value));
    // Fresh rules for each case, since a drag remembered from an earlier one could make End_Scroll
    // return a value.
    Scroll_Rules rules;
    EXPECT_EQ(rules.Apply(Id_HScroll1, c.request, c.value, 20, 160, 0), c.next);
  }
}

// The rules remember the last tracked position together with its bar. Letting go applies the
// position and forgets the drag; an end without a letting go applies the remembered position
// instead.
TEST(Form1_Scroll, ADraggedThumbChangesTheValueOnlyWhenLetGo) {
  Scroll_Rules rules;
  EXPECT_EQ(rules.Apply(Id_HScroll1, Scroll_Request::Thumb_Track, 60, 20, 160, 100), std::nullopt);
  EXPECT_EQ(rules.Apply(Id_HScroll1, Scroll_Request::Thumb_Track, 60, 20, 160, 120), std::nullopt);
  EXPECT_EQ(rules.Apply(Id_HScroll1, Scroll_Request::Thumb_Position, 60, 20, 160, 120), 120);
  // The drag is over: the end of the scroll that follows changes nothing.
  EXPECT_EQ(rules.Apply(Id_HScroll1, Scroll_Request::End_Scroll, 120, 20, 160, 0), std::nullopt);

  // A drag that ends without a thumb position lands where it was last seen,
  // on its own bar only.
  EXPECT_EQ(rules.Apply(Id_HScroll2, Scroll_Request::Thumb_Track, 0, -30, 30, -12), std::nullopt);
  EXPECT_EQ(rules.Apply(Id_HScroll1, Scroll_Request::End_Scroll, 120, 20, 160, 0), std::nullopt);
  // The position passed here is 0, so -12 can only come from the remembered drag. The end of the
  // other bar's scroll just before must not have used it up, and the second end below finds
  // nothing left.
  EXPECT_EQ(rules.Apply(Id_HScroll2, Scroll_Request::End_Scroll, 0, -30, 30, 0), -12);
  EXPECT_EQ(rules.Apply(Id_HScroll2, Scroll_Request::End_Scroll, -12, -30, 30, 0), std::nullopt);

  // A thumb let go outside the range stops at its end.
  EXPECT_EQ(rules.Apply(Id_HScroll2, Scroll_Request::Thumb_Position, 0, -30, 30, -99), -30);
}

TEST(Form1_Layout, EveryControlOnceWithAFontThatExistsAndTabStopsThatTakeTheFocus) {
  std::set<int> ids;
  for (const Control_Layout& row : Form1_Layout) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(ids.insert(row.id).second) << "twice in the layout";
    const int font = static_cast<int>(row.font);
    // A font is an index into Form1_Fonts, and -1 is the one value allowed outside it.
    EXPECT_GE(font, -1);
    EXPECT_LT(font, static_cast<int>(Form1_Fonts.size()));
    EXPECT_GT(row.place.width, 0);
    EXPECT_GT(row.place.height, 0);
  }
  EXPECT_FALSE(ids.count(Id_Pic) || ids.count(Id_Pic0)) << "the picture boxes are made apart";

  for (int id : Tab_Order) {
    SCOPED_TRACE(id);
    // The picture takes part in the tab order but has no row in the layout, so looking it up would
    // fail.
    if (id == Id_Pic) continue;
    const auto row = std::find_if(Form1_Layout.begin(), Form1_Layout.end(),
                                  [&](const Control_Layout& r) { return r.id == id; });
    // This has to stop the test when the id is missing, because the next check reads through the
    // iterator.
    ASSERT_NE(row, Form1_Layout.end());
    EXPECT_TRUE(row->kind == Control_Kind::Scroll_Bar || row->kind == Control_Kind::Push_Button ||
                row->kind == Control_Kind::Check_Box);
  }
}

}  // namespace
}  // namespace glyphora
