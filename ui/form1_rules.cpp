/*
 * Converts between stored twips and pixels, puts together texts and paths, and decides where the
 * focus and the scroll values go, without calling the system itself. What depends on the running
 * system comes in as arguments or callbacks, so each result follows from its inputs. The exception
 * is Scroll_Rules, which remembers a thumb drag from one request to the next and so needs the
 * requests in the order they arrive.
 */
#include "ui/form1_rules.h"

#include <algorithm>
#include <cmath>

#include "notepad/os_name.h"
#include "platform/number_text.h"
#include "platform/single_precision.h"
#include "ui/display_run.h"

namespace glyphora {

namespace {

// Windows Vista, the first system whose root of C: keeps its users out.
constexpr Nt_Version Nt_Vista{6, 0};

constexpr double Twips_Per_Inch = 1440.0;
constexpr double Points_Per_Inch = 72.0;

// The stored twips as the window reads them: a single-precision number.
float Stored_Twips(Text_View stored) { return Round_To_Float(Decimal_Parse(stored)); }

}  // namespace

int Twips_To_Pixels(double twips, int dots_per_inch) {
  const double pixels = twips * dots_per_inch / Twips_Per_Inch;
  // The clamp keeps a huge stored number within what lround and int can hold. At 96 dots per inch
  // 1116 twips are 74.4 pixels, so 74.
  return static_cast<int>(std::lround(std::clamp(pixels, -1e9, 1e9)));
}

double Pixels_To_Twips(int pixels, int dots_per_inch) {
  return pixels * Twips_Per_Inch / dots_per_inch;
}

int Font_Height(double points, int dots_per_inch) {
  // 10.8 points at 96 dots per inch are 14.4 pixels, which gives -14.
  return -static_cast<int>(std::lround(points * dots_per_inch / Points_Per_Inch));
}

Pixel_Point Stored_Corner(Text_View left, Text_View top, int dots_per_inch) {
  return {Twips_To_Pixels(Stored_Twips(left), dots_per_inch),
          Twips_To_Pixels(Stored_Twips(top), dots_per_inch)};
}

Stored_Position Position_To_Store(Pixel_Point corner, int dots_per_inch) {
  return {Number_To_Plain_Text(Pixels_To_Twips(corner.x, dots_per_inch)),
          Number_To_Plain_Text(Pixels_To_Twips(corner.y, dots_per_inch))};
}

Text Version_Text(Text_View program_name, int major, int minor, int revision) {
  return Text(program_name) + u" Ver." + Number_To_Plain_Text(major) + u"." +
         Number_To_Plain_Text(minor) + u"." + Number_To_Plain_Text(revision);
}

Text Readme_Command(Text_View program_folder, Text_View program_name) {
  Text folder(program_folder);
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return u"notepad " + folder + Text(program_name) + u".txt";
}

Text Output_Folder_For(Text_View os_name,
                       const std::function<std::optional<Text>()>& documents_folder) {
  if (!Is_Nt_From(os_name, Nt_Vista)) return Root_Of_C;
  const std::optional<Text> documents = documents_folder();
  return documents && !documents->empty() ? *documents : Text(Root_Of_C);
}

std::optional<int> Next_Tab_Stop(int focused, bool backwards,
                                 const std::function<bool(int id)>& can_take_focus) {
  const int count = static_cast<int>(Tab_Order.size());
  const auto found = std::find(Tab_Order.begin(), Tab_Order.end(), focused);
  // A control outside the order starts one step before the wanted end, since the loop moves before
  // it looks: Tab goes from 5 to 0, Shift+Tab from 0 to 5.
  int index = found == Tab_Order.end() ? (backwards ? 0 : count - 1)
                                       : static_cast<int>(found - Tab_Order.begin());
  for (int step = 0; step < count; ++step) {
    // Adding count - 1 steps back without a negative remainder. After count steps the search is
    // back at its start, so the focused control itself is the last candidate.
    index = (index + (backwards ? count - 1 : 1)) % count;
    const int candidate = Tab_Order[static_cast<size_t>(index)];
    if (can_take_focus(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<int> Scroll_Rules::Apply(int bar_id, Scroll_Request request, int value, int low,
                                       int high, int thumb_position) {
  std::optional<int> target;
  switch (request) {
    case Scroll_Request::Line_Left:
    case Scroll_Request::Page_Left:
      target = value - 1;
      break;
    case Scroll_Request::Line_Right:
    case Scroll_Request::Page_Right:
      target = value + 1;
      break;
    case Scroll_Request::To_Left:
      target = low;
      break;
    case Scroll_Request::To_Right:
      target = high;
      break;
    case Scroll_Request::Thumb_Track:
      // A drag is only noted here; `target` stays empty, so the value does not change yet.
      track_bar_ = bar_id;
      track_position_ = thumb_position;
      break;
    case Scroll_Request::Thumb_Position:
      track_bar_ = 0;
      target = thumb_position;
      break;
    case Scroll_Request::End_Scroll:
      // Thumb_Position has already cleared the bar, so the End_Scroll after it changes nothing.
      // Without it, the last tracked position counts.
      if (track_bar_ == bar_id) {
        track_bar_ = 0;
        target = track_position_;
      }
      break;
    case Scroll_Request::Other:
      break;
  }
  if (!target) return std::nullopt;
  const int clamped = std::clamp(*target, low, high);
  // At the end of the range an arrow is clamped back to the old value and reports no change.
  if (clamped == value) return std::nullopt;
  return clamped;
}

}  // namespace glyphora
