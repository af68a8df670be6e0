// The looping shots 203-205 and the orbiters 206-211: their paths, how long
// they live with and without their boss, and that each ends exactly once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/math_tables.h"
#include "game/objects/effect_list.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class LoopingShotTest : public BossFixture {
 protected:
  int EffectsOfKind(const harness::SpawnRecorder& rec, int kind) {
    int n = 0;
    for (const auto& fx : rec.trace.effects) n += fx.kind == kind ? 1 : 0;
    return n;
  }
};

// The loop's first update has no vertical sense yet; from the second update
// on, a loop closes every period.
TEST_F(LoopingShotTest, LoopsCloseAfterOnePeriodFromTheSecondUpdate) {
  const struct {
    int type;
    int period;
    float firstDx;  // the first update's step: horizontal only
  } cases[] = {{203, 60, 8.0f}, {204, 60, -8.0f}, {205, 90, 0.0f}};
  for (const auto& c : cases) {
    for (const bool playerRight : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type << (playerRight ? " player right" : " player left"));
      Enemies().Clear();
      playerX_ = ViewX() + (playerRight ? 480.0f : 40.0f);
      CEnemy* boss = Puppet();
      CEnemy* e = Object(c.type, boss);
      const float x0 = e->x, y0 = e->y;
      Step();
      EXPECT_NEAR(e->x - x0, c.firstDx, 1e-4f);
      EXPECT_EQ(e->y, y0);
      const float x1 = e->x, y1 = e->y;
      EXPECT_EQ(e->counter, 0);
      Step();
      EXPECT_EQ(e->counter, playerRight ? 1 : -1);
      if (c.type == 205) {
        // Straight up with the player on its right, straight down on its left.
        EXPECT_LT(playerRight ? e->y - y1 : y1 - e->y, -15.0f);
      } else {
        // 203 turns down with the player on its right, 204 (half a loop on) up.
        const float sense = (c.type == 203 ? 1.0f : -1.0f) * (playerRight ? 1.0f : -1.0f);
        EXPECT_GT((e->y - y1) * sense, 0.0f);
      }
      Step(c.period - 1);
      EXPECT_NEAR(e->x, x1, 0.05f);
      EXPECT_NEAR(e->y, y1, 0.05f);
      EXPECT_EQ(e->vx, 0.0f);  // moved directly
      EXPECT_FLOAT_EQ(e->angle, static_cast<float>(e->age - 1) * 10.0f);
    }
  }
}

// How long a looping shot lives: 500 frames with its boss (no effect at the
// end), 121 without one, 121 more once its boss is gone, one more when shot.
TEST_F(LoopingShotTest, LifetimesWithAndWithoutTheBoss) {
  const struct {
    const char* what;
    bool withParent;
    int releaseParentAfter;  // updates; -1 never
    int killAfter;           // updates before hp 0; -1 never
    int lastAlive;           // updates after which it is still there
    bool effect;
  } cases[] = {
      {"with its boss", true, -1, -1, 500, false},
      {"without a boss", false, -1, -1, 121, true},
      {"boss gone after 50", true, 50, -1, 50 + 121, true},
      {"shot down after 30", true, -1, 30, 30, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enemies().Clear();
    CEnemy* boss = Puppet();
    CEnemy* e = Object(205, c.withParent ? boss : nullptr);
    for (int i = 1; i <= c.lastAlive; ++i) {
      if (i - 1 == c.releaseParentAfter) boss->Release();
      if (i - 1 == c.killAfter) e->hp = 0;
      Step();
      ASSERT_TRUE(Alive(e)) << "gone after " << i;
    }
    if (c.lastAlive == c.killAfter) e->hp = 0;
    harness::SpawnRecorder rec;
    Step();
    EXPECT_FALSE(Alive(e));
    EXPECT_EQ(EffectsOfKind(rec, 0), c.effect ? 1 : 0);
  }
}

// Both ends due in one update: one release, and the shot is really gone.
TEST_F(LoopingShotTest, TwoEndsInOneUpdateReleaseOnce) {
  CEnemy* e = Object(205, nullptr);
  Step();
  e->age = 500;
  e->timer2 = 200;
  e->hp = 0;
  harness::SpawnRecorder rec;
  Step();
  EXPECT_FALSE(Alive(e));
  Step(3);
  EXPECT_EQ(Enemies().Count(), 0u);
  EXPECT_EQ(EffectsOfKind(rec, 0), 0);  // the age limit comes first and leaves no effect
}

// Orbiters spiral from their spawn point: angle rate x age + offset, radius
// growing to its cap.
TEST_F(LoopingShotTest, OrbitersSpiralOutFromTheirSpawnPoint) {
  const struct {
    int type;
    float rate, offset;
    int growth, cap;
  } cases[] = {
      {206, 2.0f, 0.0f, 2, 600},   {207, 2.0f, 90.0f, 2, 600}, {208, 2.0f, 180.0f, 2, 600},
      {209, 2.0f, 270.0f, 2, 600}, {210, 8.0f, 45.0f, 1, 100}, {211, 8.0f, 225.0f, 1, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Enemies().Clear();
    CEnemy* boss = Puppet();
    CEnemy* e = Object(c.type, boss);
    const float cx = e->x, cy = e->y;
    for (int k = 1; k <= 300; ++k) {
      Step();
      ASSERT_TRUE(Alive(e));
      if (k != 40 && k != 120 && k != 300) continue;
      const int age = k - 1;  // the age of the update that placed it
      const float r = static_cast<float>(std::min(age * c.growth, c.cap));
      const float a = c.rate * static_cast<float>(age) + c.offset;
      EXPECT_NEAR(e->x, cx + CosDeg(a) * r, 0.01f) << k;
      EXPECT_NEAR(e->y, cy + SinDeg(a) * r, 0.01f) << k;
      EXPECT_FLOAT_EQ(std::fmod(e->angle, 360.0f), std::fmod(30.0f * static_cast<float>(k), 360.0f));
    }
    harness::SpawnRecorder rec;
    Step();  // age 300
    EXPECT_FALSE(Alive(e));
    EXPECT_EQ(EffectsOfKind(rec, 0), 1);
  }
}

// An orbiter bursts on its next update once its boss is beaten or gone,
// however young it is.
TEST_F(LoopingShotTest, OrbitersEndWithTheirBoss) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "boss deleted" : "boss beaten");
    Enemies().Clear();
    CEnemy* boss = Puppet();
    CEnemy* e = Object(206, boss);
    Step(3);
    harness::SpawnRecorder rec;
    if (deleted) {
      boss->Release();  // deleted in the next pass, before the orbiter's update
    } else {
      boss->hp = 0;
    }
    Step();
    EXPECT_FALSE(Alive(e));
    ASSERT_EQ(rec.trace.effects.size(), 1u);
    EXPECT_EQ(rec.trace.effects[0].kind, 0);
    EXPECT_EQ(rec.trace.effects[0].direction, 1);
  }
}

}  // namespace
