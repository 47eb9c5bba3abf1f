// The matching rule of the wildcard window search.
#include "notepad/window_match.h"

namespace glyphora {

bool Window_Matches(const Window_Search_State& search, Window_Handle window, Window_Texts& texts) {
  if (!search.caption_pattern.empty()) {
    const Text caption = texts.Caption(window);
    if (Text_Equal_No_Case(caption, search.caption_pattern) ||
        Wildcard_Match(caption, search.caption_pattern)) {
      return true;
    }
  }
  // With both patterns empty no window is taken, and the class name is not read.
  if (search.class_pattern.empty()) return false;
  return Wildcard_Match(texts.Class_Name(window), search.class_pattern);
}

// The result has the sense of an EnumWindows callback: true asks for the next window, so a match
// returns false after storing its handle.
bool Search_Step(Window_Search_State& search, Window_Handle window, Window_Texts& texts) {
  if (!Window_Matches(search, window, texts)) return true;
  search.found = window;
  return false;
}

}  // namespace glyphora
