// The main window's rules that need no window: twips and pixels, where the
// window comes back from the stored position, the version text of the seal,
// the command that opens the readme, the folder of the file output, where Tab
// takes the focus, and what a scroll-bar request does to the value.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/text.h"
#include "ui/form1_controls.h"

namespace glyphora {

// 1440 / dpi twips to the pixel: 15 at 96 dots per inch, 12 at 120. Pixels
// are rounded to the nearest, halves away from zero.
int Twips_To_Pixels(double twips, int dots_per_inch);
double Pixels_To_Twips(int pixels, int dots_per_inch);

// The height to ask of the system for a font of `points`: negative, which
// means the character height without the internal leading.
int Font_Height(double points, int dots_per_inch);

struct Pixel_Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Pixel_Point&, const Pixel_Point&) = default;
};

// The window's top-left corner from the stored "left" and "top" values in
// twips. Each is read as a single-precision number from its leading digits;
// a missing or unreadable value is 0.
Pixel_Point Stored_Corner(Text_View left, Text_View top, int dots_per_inch);

// The texts stored for a corner in pixels: twips, shortest digits.
struct Stored_Position {
  Text left;
  Text top;
};
Stored_Position Position_To_Store(Pixel_Point corner, int dots_per_inch);

// The seal's tooltip: "glyphora Ver.1.2.0".
Text Version_Text(Text_View program_name, int major, int minor, int revision);

// The command line that opens the readme, NAME.txt beside the program, in
// Notepad. No quotes: Notepad takes the rest of its command line as the file
// name, blanks included.
Text Readme_Command(Text_View program_folder, Text_View program_name);

// The folder of the display button's file output on a system, by its OS name
// (notepad/os_name.h). From Vista (NT 6.0) on, the root of C: takes new files
// from administrators only: there the user's Documents folder, which
// `documents_folder` is asked for then and only then; the root of C: when it
// gives none. Every older system keeps the root of C:.
//   "NT5.0" => "C:\"     "NT6.2" => the Documents folder, or "C:\"
Text Output_Folder_For(Text_View os_name,
                       const std::function<std::optional<Text>()>& documents_folder);

// Where Tab takes the focus, in order; labels and the seal never take it and
// the hidden source picture is skipped.
inline constexpr std::array<int, 6> Tab_Order = {Id_Pic,      Id_Command1, Id_Check1,
                                                 Id_Cmd_OPEN, Id_HScroll1, Id_HScroll2};

// The control that Tab (or Shift+Tab, `backwards`) moves the focus to from
// the control `focused`, the first in the order that `can_take_focus` allows
// (enabled and shown). From a control outside the order, Tab starts at the
// first and Shift+Tab at the last. Nothing when no control can take it.
std::optional<int> Next_Tab_Stop(int focused, bool backwards,
                                 const std::function<bool(int id)>& can_take_focus);

// A scroll bar's request, as the system sends it.
enum class Scroll_Request {
  Line_Left,
  Line_Right,
  Page_Left,
  Page_Right,
  To_Left,
  To_Right,
  Thumb_Track,     // the thumb is being dragged
  Thumb_Position,  // the thumb has been let go
  End_Scroll,
  Other,
};

// Turns scroll-bar requests into values. An arrow, the track or a key changes
// the value at once (small and large step are both 1); a dragged thumb only
// when it is let go, also when the drag ends without telling where.
class Scroll_Rules {
 public:
  // The value the bar `bar_id` (now at `value`, range low..high) takes for
  // the request, within its range; nothing when the value stays as it is.
  std::optional<int> Apply(int bar_id, Scroll_Request request, int value, int low, int high,
                           int thumb_position);

 private:
  int track_bar_ = 0;
  int track_position_ = 0;
};

}  // namespace glyphora
