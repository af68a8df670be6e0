#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/util/math_tables.h"

TEST(MathTables, TableValuesAtTheQuarterTurns) {
  EXPECT_EQ(SinDeg(90.0f), 1.0f);
  EXPECT_EQ(CosDeg(180.0f), -1.0f);
  EXPECT_EQ(CosDeg(0.0f), 1.0f);
  // 3.1415926535 is a little below pi, so the 90 degree entry is tiny, not 0.
  EXPECT_GT(CosDeg(90.0f), 0.0f);
  EXPECT_LT(CosDeg(90.0f), 1e-9f);
  EXPECT_EQ(SinDeg(0.0f), CosDeg(90.0f));
  EXPECT_EQ(CosTableEntry(900), static_cast<float>(std::cos(900 / 10.0 * 3.1415926535 / 180.0)));
}

TEST(MathTables, SignsAndTurnsFoldOntoTheTable) {
  EXPECT_EQ(CosDeg(-45.0f), CosDeg(45.0f));
  EXPECT_EQ(SinDeg(-90.0f), -1.0f);
  EXPECT_EQ(CosDeg(3600.05f), CosDeg(0.05f));
  EXPECT_EQ(CosDeg(0.05f), 1.0f);
  // Truncation toward zero: 45.05 * 10 - 900 = -449.5 reads entry 449.
  EXPECT_EQ(SinDeg(45.05f), CosTableEntry(449));
  EXPECT_EQ(TanDeg(90.0f), 0.0f);
  EXPECT_EQ(TanDeg(270.0f), 0.0f);
  EXPECT_FLOAT_EQ(TanDeg(45.0f), SinDeg(45.0f) / CosDeg(45.0f));
}

TEST(MathTables, OutOfDomainAnglesStayInsideTheTable) {
  const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         1e30f,
                         -1e30f,
                         3.0e8f};
  for (float angle : cases) {
    const float s = SinDeg(angle);
    const float c = CosDeg(angle);
    EXPECT_TRUE(s >= -1.0f && s <= 1.0f) << angle;
    EXPECT_TRUE(c >= -1.0f && c <= 1.0f) << angle;
  }
  EXPECT_EQ(CosDeg(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(MathTables, RandomIsTheReferenceTwisterShiftedByTwo) {
  // The first outputs of the reference generator for seed 5489.
  const std::uint32_t reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  SeedRandom(5489);
  for (std::uint32_t expected : reference) EXPECT_EQ(Random(), expected >> 2);

  // The 10000th output for seed 5489 is the standard's check value.
  SeedRandom(5489);
  std::uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = Random();
  EXPECT_EQ(value, 4123659995u >> 2);
}

TEST(MathTables, RandomStaysBelowThirtyBits) {
  SeedRandom(12345);
  for (int i = 0; i < 5000; ++i) ASSERT_LE(Random(), 1073741823u);
}

// Without any reseed, the generator starts from the seed 0 that static
// construction gives it, whatever order the globals were built in. The check
// runs in a freshly started copy of this program, before anything else draws.
TEST(MathTables, TheFirstValueAfterStartUpComesFromSeedZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::uint32_t seedZeroFirst = 2357136044u >> 2;  // the reference's first output for seed 0
  EXPECT_EXIT(std::exit(Random() == seedZeroFirst ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
