#include "conversion/picture_box_labels.h"

#include "paths/file_manage.h"
#include "platform/number_text.h"
#include "platform/single_precision.h"

namespace glyphora {

Text Size_Label(float outer_width, float outer_height) {
  const double columns = static_cast<double>(outer_width) - 2.0;
  const double rows = static_cast<double>(outer_height) - 2.0;
  // Two bytes per character and two per CR LF, held in single precision.
  const float estimate = Round_To_Float(columns * rows * 2.0 + rows * 2.0);
  return Number_To_Pattern_0_0(estimate) + u"Bytes";
}

Text Picture_Tooltip(Text_View path, int source_width, int source_height) {
  return Path_Name(path) + u"(" + Number_To_Plain_Text(source_width) + u"×" +
         Number_To_Plain_Text(source_height) + u")";
}

}  // namespace glyphora
