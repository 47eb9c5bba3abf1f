// Round_To_Float must give the float itself, also where the compiler would keep
// the value wider (the x87 unit): every row compares with the exact value of the
// nearest float, written out in full.
#include "platform/single_precision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace glyphora {
namespace {

TEST(Round_To_Float, GivesTheNearestFloatExactly) {
  struct Case {
    const char* name;
    double value;
    double nearest_float;
  };
  const Case cases[] = {
      {"448 / 640, the ratio of a 640 x 448 picture", 448.0 / 640.0, 0.699999988079071044921875},
      {"56 / 60, the built-in picture", 56.0 / 60.0, 0.93333333730697631835937500},
      {"7 / 5", 7.0 / 5.0, 1.39999997615814208984375},
      {"9 / 10", 9.0 / 10.0, 0.89999997615814208984375},
      {"2^24 + 1 loses its last unit", 16777217.0, 16777216.0},
      {"a whole number stays", 6832.0, 6832.0},
      {"a draw k / 2^24 stays", 11837123.0 / 16777216.0, 11837123.0 / 16777216.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double held = Round_To_Float(c.value);
    EXPECT_EQ(held, c.nearest_float);
  }
}

// The rows of a 640 x 448 picture: formed from the float ratio they are 69 and
// 13; from the ratio 0.7 held any wider, 70 and 14.
TEST(Round_To_Float, RowsFromTheRatioOfA640x448Picture) {
  const float ratio = Round_To_Float(448.0 / 640.0);
  EXPECT_EQ(std::floor(100.0 * ratio), 69.0);
  EXPECT_EQ(std::floor(20.0 * ratio), 13.0);
}

}  // namespace
}  // namespace glyphora
