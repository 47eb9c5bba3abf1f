#include "platform/random.h"

#include <gtest/gtest.h>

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
  Random_Source wide(0x1000000 + 5);
  Random_Source narrow(5);
  EXPECT_EQ(wide.Next(), narrow.Next());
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
