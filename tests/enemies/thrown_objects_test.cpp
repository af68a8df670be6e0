// The thrown and fired boss objects 212-216, 220, 223 and 244: what each
// takes from its boss, how it flies, what it leaves and when it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/util/math_tables.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class ThrownObjectTest : public BossFixture {
 protected:
  // Updates until `e` is gone; the number of updates it took (limit + 1 if never).
  int UpdatesUntilGone(CEnemy* e, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!Alive(e)) return i;
    }
    return limit + 1;
  }
};

// The bubble's throw by the boss's throw number: steeper each throw, three
// pixels a frame, forward; any other number leaves it to its weak gravity.
TEST_F(ThrownObjectTest, BubbleIsThrownByItsBossesThrowNumber) {
  const struct {
    int throwNumber;
    float angle;
    bool thrown;
  } cases[] = {{1, -50.0f, true}, {2, -60.0f, true}, {3, -70.0f, true}, {0, 0.0f, false}, {4, 0.0f, false}};
  for (const auto& c : cases) {
    for (const std::int8_t d : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "throw " << c.throwNumber << " facing " << int{d});
      Enemies().Clear();
      CEnemy* boss = Puppet();
      boss->counter = c.throwNumber;
      CEnemy* e = Object(212, boss, 256.0f, 200.0f, d);
      Step();
      EXPECT_FLOAT_EQ(e->scale, 0.75f);
      const float vx = c.thrown ? CosDeg(c.angle) * 3.0f * d : 0.0f;
      const float vy = (c.thrown ? SinDeg(c.angle) * 3.0f : 0.0f) + 0.04f;
      EXPECT_FLOAT_EQ(e->vx, vx);
      EXPECT_FLOAT_EQ(e->vy, vy);
    }
  }
}

// A burst bubble turns harmless, swells by 0.2 and fades by 25 a frame, and
// is gone on its eleventh update; so is one that reaches age 301.
TEST_F(ThrownObjectTest, BubbleSwellsAndFadesOutWhenItEnds) {
  CEnemy* e = Object(212, Puppet());
  Step(5);
  e->hp = 0;
  Step();
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->alpha, 230);
  EXPECT_FLOAT_EQ(e->scale, 0.95f);
  EXPECT_EQ(UpdatesUntilGone(e, 20), 10);  // 11 updates after the hit in all

  Enemies().Clear();
  CEnemy* old = Object(212, Puppet());
  for (int i = 0; i < 301; ++i) Step();
  EXPECT_EQ(old->alpha, 255);
  EXPECT_EQ(UpdatesUntilGone(old, 20), 11);
}

// A bubble dropping onto the floor bounces back up with three quarters of
// its speed.
TEST_F(ThrownObjectTest, BubbleBouncesOffTheFloorLosingAQuarter) {
  CEnemy* e = Object(212, nullptr, 256.0f, kFloorFeet - 40.0f);
  float before = 0.0f;
  for (int i = 0; i < 200 && e->vy >= 0.0f; ++i) {
    before = e->vy;
    Step();
  }
  ASSERT_LT(e->vy, 0.0f);
  EXPECT_FLOAT_EQ(e->vy, -(before + 0.04f) * 0.75f);
}

// 213 waits 500 frames, then flies at 12; 214 grows 0.07 a frame up to twice
// its size, flies at 6 from age 120 with sound 31. Both burst at a wall.
TEST_F(ThrownObjectTest, SpinnerAndGrowingShotFlyOffThenBurstAtTheWall) {
  const struct {
    int type;
    int launchAge;
    float speed;
    int sound;
  } cases[] = {{213, 500, 12.0f, -1}, {214, 120, 6.0f, 31}};
  for (const auto& c : cases) {
    for (const std::int8_t d : {1, -1}) {
      SCOPED_TRACE(testing::Message() << c.type << " facing " << int{d});
      Enemies().Clear();
      CEnemy* e = Object(c.type, nullptr, 256.0f, 300.0f, d);
      Step(c.launchAge);
      EXPECT_EQ(e->vx, 0.0f);
      if (c.type == 214) {
        EXPECT_NEAR(e->scale, 2.0f, 1e-5f);
        EXPECT_FLOAT_EQ(e->angle, static_cast<float>(c.launchAge - 1) * 10.0f * d);
      }
      harness::SpawnRecorder rec;
      Step();
      EXPECT_EQ(e->vx, c.speed * d);
      EXPECT_EQ(rec.SoundsIn(1).size(), c.sound < 0 ? 0u : 1u);
      const int flight = UpdatesUntilGone(e, 60);
      EXPECT_LE(flight, 256 / static_cast<int>(c.speed) + 1);
      ASSERT_EQ(rec.trace.effects.size(), 1u);
      EXPECT_EQ(rec.trace.effects[0].kind, 0);
      // It burst against a wall of the arena (columns 0 and 15).
      EXPECT_NEAR(rec.trace.effects[0].x, ViewX() + (d > 0 ? 480.0f : 32.0f), 12.0f + c.speed);
    }
  }
}

TEST_F(ThrownObjectTest, GrowingShotGrowsSevenHundredthsAFrame) {
  CEnemy* e = Object(214, nullptr);
  Step();
  EXPECT_NEAR(e->scale, 0.07f, 1e-6f);
  Step(9);
  EXPECT_NEAR(e->scale, 0.7f, 1e-5f);
  Step(30);
  EXPECT_EQ(e->scale, 2.0f);
}

// Shock waves start at twice their size, shrink by 0.1 to their own, move
// at 6 (215) or 4 (216) through walls and end at age 39 or 240.
TEST_F(ThrownObjectTest, ShockWavesShrinkPassWallsAndEndOnTime) {
  const struct {
    int type;
    float speed;
    int life;
  } cases[] = {{215, 6.0f, 39}, {216, 4.0f, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Enemies().Clear();
    CEnemy* e = Object(c.type, nullptr, 400.0f, kFloorFeet, 1);
    Step();
    EXPECT_FLOAT_EQ(e->scale, 1.9f);
    EXPECT_EQ(e->vx, c.speed);
    Step(10);
    EXPECT_EQ(e->scale, 1.0f);
    Step(c.life - 11);
    ASSERT_TRUE(Alive(e));
    EXPECT_GT(e->x, ViewX() + 480.0f);  // through the right wall
    Step();
    EXPECT_FALSE(Alive(e));
  }
}

// The shell flies along its boss's aim, gaining 0.2 a frame up to 4.5, and
// at the first tile it touches bursts with sound 35 into one resting
// bullet of kind 33.
TEST_F(ThrownObjectTest, ShellFliesAlongTheAimAndBurstsAtTheFirstTile) {
  CEnemy* boss = Puppet();
  boss->aimAngle = 30.0f;
  CEnemy* e = Object(220, boss, 256.0f, 200.0f);
  Step();
  boss->aimAngle = 100.0f;  // read at age 0 only
  EXPECT_FLOAT_EQ(e->angle, 30.0f);
  EXPECT_FLOAT_EQ(e->vx, CosDeg(30.0f) * 0.2f);
  EXPECT_FLOAT_EQ(e->vy, SinDeg(30.0f) * 0.2f);
  Step(30);
  EXPECT_FLOAT_EQ(e->homeX, 4.5f);
  harness::SpawnRecorder rec;
  const float lastX = e->x;
  EXPECT_LE(UpdatesUntilGone(e, 200), 200);
  ASSERT_EQ(rec.trace.bullets.size(), 1u);
  const auto& b = rec.trace.bullets[0];
  EXPECT_EQ(b.pattern, 25);
  EXPECT_EQ(b.kind, 33);
  EXPECT_EQ(b.damage, 6);
  EXPECT_EQ(b.speed, 0.0f);
  EXPECT_GT(b.x, lastX);
  EXPECT_EQ(rec.trace.sounds.size(), 1u);
  EXPECT_EQ(rec.trace.sounds[0].number, 35);

  // Shot down just above the floor, it bursts where it is: its hit points
  // are tested before the floor could put it down.
  Enemies().Clear();
  boss = Puppet();
  boss->aimAngle = 90.0f;
  CEnemy* shot = Object(220, boss, 256.0f, 200.0f);
  Step();
  shot->y = ViewY() + kFloorFeet - 2.0f;
  shot->vy = 4.0f;
  shot->hp = 0;
  rec.trace.Clear();
  Step();
  EXPECT_FALSE(Alive(shot));
  ASSERT_EQ(rec.trace.bullets.size(), 1u);
  EXPECT_EQ(rec.trace.bullets[0].y, ViewY() + kFloorFeet - 2.0f);
}

// The homing missile leaves along its boss's aim at 7, slows by 0.15 to 1
// (reached after 40 updates), turns at most one degree a frame, and drops a
// still trail bullet every 5 frames.
TEST_F(ThrownObjectTest, HomingMissileSlowsTurnsAndLeavesATrail) {
  CEnemy* boss = Puppet(100.0f, 100.0f);
  boss->aimAngle = -90.0f;  // straight up, away from the player
  CEnemy* e = Object(223, boss, 256.0f, 300.0f);
  harness::SpawnRecorder rec;
  Step();
  EXPECT_FLOAT_EQ(e->homeY, 7.0f - 0.15f);
  EXPECT_LE(std::fabs(e->homeX - -90.0f), 1.0f);  // along the aim, one turn at most
  float heading = e->homeX;
  for (int k = 2; k <= 60; ++k) {
    Step();
    EXPECT_LE(std::fabs(e->homeX - heading), 1.0f);
    heading = e->homeX;
    if (k == 39) {
      EXPECT_GT(e->homeY, 1.0f);
    }
    if (k == 40) {
      EXPECT_NEAR(e->homeY, 1.0f, 1e-5f);
    }
  }
  EXPECT_EQ(e->homeY, 1.0f);
  EXPECT_NEAR(std::hypot(e->vx, e->vy), 1.0f, 1e-4f);
  ASSERT_EQ(rec.trace.bullets.size(), 12u);  // ages 0, 5, ... 55
  for (const auto& b : rec.trace.bullets) {
    EXPECT_EQ(b.pattern, 53);
    EXPECT_EQ(b.kind, 52);
    EXPECT_EQ(b.damage, 0);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_EQ((b.frame - 1) % 5, 0);
  }
}

TEST_F(ThrownObjectTest, HomingMissileEndsWithItsBossOrAtAge601) {
  // Its boss deleted: it bursts (effect 0) on its next update.
  CEnemy* boss = Puppet();
  CEnemy* e = Object(223, boss);
  Step(10);
  harness::SpawnRecorder rec;
  boss->Release();
  Step();
  EXPECT_FALSE(Alive(e));
  ASSERT_EQ(rec.trace.effects.size(), 1u);
  EXPECT_EQ(rec.trace.effects[0].kind, 0);
  EXPECT_EQ(rec.trace.effects[0].angle, 0.0f);

  // Without a boss from the start it never flies.
  Enemies().Clear();
  CEnemy* orphan = Object(223, nullptr);
  Step();
  EXPECT_FALSE(Alive(orphan));

  // Age limit.
  Enemies().Clear();
  CEnemy* old = Object(223, Puppet());
  Step(601);
  EXPECT_TRUE(Alive(old));
  Step();
  EXPECT_FALSE(Alive(old));
}

// The arm's projectile takes the segment's angle once and its facing every
// frame, y upward; without its segment it is released at once.
TEST_F(ThrownObjectTest, ArmProjectileFollowsItsSegmentsFacing) {
  CEnemy* segment = Puppet();
  segment->angle = 30.0f;
  segment->direction = 1;
  CEnemy* e = Object(244, segment);
  Step();
  segment->angle = 80.0f;  // read on the first frame only
  EXPECT_FLOAT_EQ(e->angle, 30.0f);
  EXPECT_FLOAT_EQ(e->vx, CosDeg(30.0f) * 0.25f);
  EXPECT_FLOAT_EQ(e->vy, -SinDeg(30.0f) * 0.25f);
  segment->direction = -1;
  Step();
  EXPECT_EQ(e->direction, -1);
  EXPECT_FLOAT_EQ(e->vx, -CosDeg(30.0f) * 0.5f);
  Step(30);
  EXPECT_EQ(e->homeX, 6.0f);
  // 181 counted frames, then released.
  EXPECT_EQ(UpdatesUntilGone(e, 300), 182 - 32);

  // Its segment gone: released on its next update, nothing read from it.
  Enemies().Clear();
  CEnemy* seg = Puppet();
  CEnemy* shot = Object(244, seg);
  Step(3);
  seg->Release();
  Step(2);
  EXPECT_FALSE(Alive(shot));
  Enemies().Clear();
  CEnemy* orphan = Object(244, nullptr);
  harness::SpawnRecorder rec;
  Step();
  EXPECT_FALSE(Alive(orphan));
  EXPECT_TRUE(rec.trace.effects.empty());
}

}  // namespace
