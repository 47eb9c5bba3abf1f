// The rule by which the wildcard window search takes a top-level window: its
// caption equals or matches the caption pattern, or its class name matches the
// class pattern, all without regard to case; the caption is tried first. The
// rule reads captions and class names through Window_Texts, so it is the same
// code for the real enumeration and for a test's list of windows.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace glyphora {

// A window handle as the portable code carries it (wide enough for a pointer).
using Window_Handle = std::uintptr_t;

class Window_Texts {
 public:
  virtual ~Window_Texts() = default;
  virtual Text Caption(Window_Handle window) = 0;
  virtual Text Class_Name(Window_Handle window) = 0;
};

// What one search keeps while the enumeration runs.
struct Window_Search_State {
  Text caption_pattern;  // empty: the caption is not looked at
  Text class_pattern;    // empty: the class is not looked at
  Window_Handle found = 0;
};

// True when the window is taken. A caption is taken when it equals the pattern
// (so "[draft]" finds a caption holding brackets) or matches it as a wildcard
// pattern; a class name only by the wildcard match. A text is read only when
// its pattern is given.
bool Window_Matches(const Window_Search_State& search, Window_Handle window, Window_Texts& texts);

// One window of the enumeration: records a window that is taken and returns
// false to stop the enumeration there; true to go on.
bool Search_Step(Window_Search_State& search, Window_Handle window, Window_Texts& texts);

}  // namespace glyphora
