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

namespace {

struct Weights {
  float w[4];
};

Weights WeightsAt(BSplineSegment segment, float t) {
  Weights out{};
  BSplineWeights(segment, t, out.w);
  return out;
}

constexpr BSplineSegment kSegments[] = {BSplineSegment::First, BSplineSegment::Second, BSplineSegment::Inner,
                                        BSplineSegment::NextToLast, BSplineSegment::Last};

}  // namespace

TEST(BSplineWeights, EachSegmentAtItsEndsAndMiddle) {
  struct Case {
    BSplineSegment segment;
    float t;
    float expected[4];
  };
  const Case cases[] = {
      {BSplineSegment::First, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
      {BSplineSegment::First, 0.5f, {0.125f, 0.59375f, 0.26041667f, 0.02083333f}},
      {BSplineSegment::Second, 0.0f, {0.25f, 7.0f / 12.0f, 1.0f / 6.0f, 0.0f}},
      {BSplineSegment::Second, 0.5f, {0.03125f, 0.46875f, 0.47916667f, 0.02083333f}},
      {BSplineSegment::Inner, 0.0f, {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f, 0.0f}},
      {BSplineSegment::Inner, 0.5f, {0.02083333f, 0.47916667f, 0.47916667f, 0.02083333f}},
      {BSplineSegment::NextToLast, 0.5f, {0.02083333f, 0.47916667f, 0.46875f, 0.03125f}},
      {BSplineSegment::NextToLast, 1.0f, {0.0f, 1.0f / 6.0f, 7.0f / 12.0f, 0.25f}},
      {BSplineSegment::Last, 0.5f, {0.02083333f, 0.26041667f, 0.59375f, 0.125f}},
      {BSplineSegment::Last, 1.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    const Weights w = WeightsAt(c.segment, c.t);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(w.w[i], c.expected[i], 1e-6f) << static_cast<int>(c.segment) << " t=" << c.t << " weight " << i;
    }
  }
}

TEST(BSplineWeights, SumToOneAndJoinSmoothlyFromSegmentToSegment) {
  for (BSplineSegment segment : kSegments) {
    for (int step = 0; step <= 16; ++step) {
      const Weights w = WeightsAt(segment, step / 16.0f);
      EXPECT_NEAR(w.w[0] + w.w[1] + w.w[2] + w.w[3], 1.0f, 1e-6f);
      for (float weight : w.w) EXPECT_GE(weight, -1e-7f);
    }
  }
  // Where one segment ends the next begins: its last three control points
  // are the next segment's first three, with the same weights, and the
  // curve leaves the first point of the earlier segment behind.
  const BSplineSegment chain[] = {BSplineSegment::First, BSplineSegment::Second,     BSplineSegment::Inner,
                                  BSplineSegment::Inner, BSplineSegment::NextToLast, BSplineSegment::Last};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    const Weights end = WeightsAt(chain[i], 1.0f);
    const Weights start = WeightsAt(chain[i + 1], 0.0f);
    EXPECT_NEAR(end.w[0], 0.0f, 1e-6f) << i;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(end.w[k + 1], start.w[k], 1e-6f) << i << " weight " << k;
    EXPECT_NEAR(start.w[3], 0.0f, 1e-6f) << i;
  }
}
