/*
 * Parses the stored text, rounds it, then checks the range, so "19.5" passes as 20.
 */
#include "settings/user_settings.h"

#include "platform/number_text.h"

namespace glyphora {

int Stored_Line_Width(Text_View stored) {
  const auto width = Round_To_Int32(Decimal_Parse(stored));
  if (!width || !Is_Line_Width(*width)) return Line_Width_Default;
  return *width;
}

}  // namespace glyphora
