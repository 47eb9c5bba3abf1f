// The window's stored line width read back.
#include "settings/user_settings.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(Stored_Line_Width, LeadingNumberHalvesToEvenElseTheDefault) {
  struct Case {
    Text stored;
    int width;
  };
  // Ties go to the even neighbour, so 80.5 falls to 80 while 81.5 rises to 82. Both ends are
  // tested after rounding: 160.5 becomes 160 and is kept, but 19.4 becomes 19 and gives the
  // default.
  const Case cases[] = {
      {u"80", 80},          {u"20", 20},     {u"160", 160},    {u" 100", 100},
      {u"80.5", 80},        {u"81.5", 82},   {u"19.5", 20},    {u"160.5", 160},
      {u"99abc", 99},       {u"", 60},       {u"abc", 60},     {u"19", 60},
      {u"161", 60},         {u"-80", 60},    {u"1e9", 60},     {u"99999999999", 60},
      {u"60.5", 60},        {u"19.4", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text_To_Utf8(c.stored));
    EXPECT_EQ(Stored_Line_Width(c.stored), c.width);
  }
}

}  // namespace
}  // namespace glyphora
