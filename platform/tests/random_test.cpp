/*
 * Checks a generator with a 24-bit state, where Next moves the state on and returns the new state
 * divided by 2^24. Next_Index moves it in the same way but returns a whole index below a count.
 * Program_Random hands out one shared generator whose state lasts from call to call.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>

namespace glyphora {
namespace {

TEST(Random_Source, FirstDrawsFromTheStartValue) {
  Random_Source random;
  const struct {
    uint32_t state;
    float draw;
  } expected[] = {
      {11837123, 11837123 / 16777216.0f},
      {8949370, 8949370 / 16777216.0f},
      {9722709, 9722709 / 16777216.0f},
      {4858052, 4858052 / 16777216.0f},
      {5065847, 5065847 / 16777216.0f},
  };
  for (const auto& e : expected) {
    // Exact comparison works because a 24-bit whole number divided by a power of two fits a float
    // without rounding.
    EXPECT_EQ(random.Next(), e.draw);
    EXPECT_EQ(random.State(), e.state);
  }
  EXPECT_NEAR(Random_Source().Next(), 0.7055475f, 1e-7);
}

TEST(Random_Source, DrawsStayInTheUnitInterval) {
  // The largest state gives (2^24 - 1) / 2^24, which single precision holds exactly.
  Random_Source random(0xFFFFFF);
  EXPECT_LT(static_cast<float>(0xFFFFFF) / 16777216.0f, 1.0f);
  for (int i = 0; i < 100000; ++i) {
    const float r = random.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(Random_Source, StartValueIsTakenModulo2To24) {
  // 0x1000000 is 2^24, so only the 5 in the low 24 bits is left and both sources start alike.
  Random_Source wide(0x1000000 + 5);
  Random_Source narrow(5);
  EXPECT_EQ(wide.Next(), narrow.Next());
}

TEST(Random_Source, NextIndexIsTheFloorOfCountTimesTheDraw) {
  // Against the reckoning in floating point, floor(n * r + 1) - 1 with r the
  // single-precision draw, for each count the palette has and more, along the
  // same sequence of states.
  for (const uint32_t count : {1u, 3u, 4u, 6u, 9u, 11u, 15u, 16u, 19u, 20u, 1000u, 65536u}) {
    SCOPED_TRACE("count " + std::to_string(count));
    Random_Source by_index;
    Random_Source by_draw;
    for (int i = 0; i < 65536; ++i) {
      const uint32_t index = by_index.Next_Index(count);
      const double draw = by_draw.Next();
      ASSERT_EQ(by_index.State(), by_draw.State());
      // With count 4 the first draw, about 0.7055, gives 3.82, cut to 3, less 1: index 2.
      ASSERT_EQ(index, static_cast<uint32_t>(static_cast<int64_t>(count * draw + 1.0) - 1)) << "state "
                                                                                           << by_index.State();
      ASSERT_LT(index, count);
    }
  }
}

TEST(Random_Source, ProgramGeneratorCarriesOn) {
  Random_Source& program = Program_Random();
  const uint32_t before = program.State();
  program.Next();
  EXPECT_NE(Program_Random().State(), before);
  EXPECT_EQ(&Program_Random(), &program);
}

}  // namespace
}  // namespace glyphora
