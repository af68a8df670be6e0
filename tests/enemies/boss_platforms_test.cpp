// Boss platforms, smoking pieces, the waiting projectile and the flying
// craft, each under a puppet boss (type 113, which runs nothing) whose
// fields the tests write: the platforms' drift, bounds and stop, the
// pieces' paths, smoke, count and ignition, the projectile's fall, launch
// and glance, the craft's arrival and departure, and what each does once
// its boss is gone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/world/pattern.h"
#include "game/world/world.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class BossPlatformsTest : public BossFixture {
 protected:
  // A boss without a routine standing on the floor, at 100 hit points.
  CEnemy* FloorPuppet() {
    CEnemy* p = Puppet(256.0f, kFloorFeet, 1);
    if (p) p->hp = 100;
    return p;
  }
  // An object of type 2xx at a place from the view's corner, child of `parent`.
  // Steps until `e` is gone; the update it went on, or 0.
  int StepsUntilGone(CEnemy* e, int limit) {
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (!Alive(e)) return f;
    }
    return 0;
  }
};

// Each platform drifts 1 pixel a frame along its axis and goes on the update
// it is found 64 pixels beyond the view's edge (the view is 512 x 480).
TEST_F(BossPlatformsTest, PlatformsDriftAcrossAndLeaveBeyondTheEdge) {
  const struct {
    int type;
    float fromLeft, fromTop;  // where boss 111 puts them
    float vx, vy;
    int goneOn;  // 641 moves reach x 577 (or -65); 545 reach y -1 (or 545)
  } cases[] = {
      {224, -64.0f, 256.0f, 1.0f, 0.0f, 642},
      {225, 576.0f, 192.0f, -1.0f, 0.0f, 642},
      {226, 256.0f, 544.0f, 0.0f, -1.0f, 546},
      {227, 256.0f, 0.0f, 0.0f, 1.0f, 546},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    ClearObjects();
    CEnemy* boss = FloorPuppet();
    CEnemy* e = Object(c.type, boss, c.fromLeft, c.fromTop, -1);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->direction, 1);
    EXPECT_EQ(e->vx, c.vx);
    EXPECT_EQ(e->vy, c.vy);
    Step(99);
    EXPECT_EQ(e->x, ViewX() + c.fromLeft + 100.0f * c.vx);
    EXPECT_EQ(e->y, ViewY() + c.fromTop + 100.0f * c.vy);
    EXPECT_EQ(StepsUntilGone(e, 700) + 100, c.goneOn);
  }
}

// A beaten (hp 0) or vanished boss stops its platforms where they are, for
// good; they still carry with velocity 0.
TEST_F(BossPlatformsTest, PlatformsStopWhenTheirBossIsBeatenOrGone) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "gone" : "beaten");
    ClearObjects();
    CEnemy* boss = FloorPuppet();
    CEnemy* e = Object(224, boss, 100.0f, 300.0f);
    ASSERT_NE(e, nullptr);
    Step(10);
    if (gone) {
      boss->Release();
    } else {
      boss->hp = 0;
    }
    Step();
    const float x = e->x;
    Step(1000);
    ASSERT_TRUE(Alive(e));
    EXPECT_EQ(e->x, x);
    EXPECT_EQ(e->vx, 0.0f);
  }
}

// A player standing on a platform rides it.
TEST_F(BossPlatformsTest, APlatformCarriesThePlayer) {
  for (const int type : {224, 227}) {
    SCOPED_TRACE(type);
    ClearObjects();
    EnemyPattern(2, type - 200).flags |= kPatternStandOn | kPatternHarmless;
    CEnemy* boss = FloorPuppet();
    CEnemy* e = Object(type, boss, 150.0f, 300.0f);
    ASSERT_NE(e, nullptr);
    CPlayer& p = Player();
    p.x = e->x;
    p.y = e->y - static_cast<float>(e->height);
    p.vx = p.vy = 0.0f;
    p.SetAnimation(PlayerAnim::Stand);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(h_.Step());
    const float dx = p.x - e->x, dy = p.y - e->y;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(h_.Step());
    EXPECT_NEAR(p.x - e->x, dx, 1e-3f);
    EXPECT_NEAR(p.y - e->y, dy, 1e-3f);
    EXPECT_NEAR(e->x - ViewX(), type == 224 ? 182.0f : 150.0f, 1e-3f);
  }
}

// Types 230 and 233: 8 pixels a frame for 64 frames, then the piece turns
// into smoke (effect 22 10 pixels up, invisible, counted by its boss), puffs
// of effect 23 every 10 frames of age, and is ignited (effect 22, gone) on
// the first tenth frame after its boss's counter2 became 1.
TEST_F(BossPlatformsTest, ThrownPiecesSmokeWhere512PixelsTookThem) {
  for (const int type : {230, 233}) {
    for (const std::int8_t d : {1, -1}) {
      SCOPED_TRACE("type " + std::to_string(type) + " direction " + std::to_string(d));
      ClearObjects();
      CEnemy* boss = FloorPuppet();
      const float x0 = ViewX() + (d > 0 ? 0.0f : 512.0f);  // ends on the view's far edge
      CEnemy* e = Spawn(2, type - 200, x0, ViewY() + 300.0f, d, -1, boss);
      ASSERT_NE(e, nullptr);
      harness::SpawnRecorder rec;
      Step(64);
      EXPECT_EQ(e->phase, 0);
      EXPECT_EQ(boss->work5, 0);
      Step();  // age 64
      EXPECT_EQ(e->phase, 1);
      EXPECT_EQ(e->alpha, 0);
      EXPECT_EQ(e->x, x0 + 512.0f * d);
      EXPECT_EQ(boss->work5, 1);
      ASSERT_EQ(rec.EffectsIn(65).size(), 1u);
      EXPECT_EQ(rec.EffectsIn(65)[0].kind, 22);
      EXPECT_EQ(rec.EffectsIn(65)[0].y, ViewY() + 290.0f);
      Step(6);  // age 70: a puff
      ASSERT_EQ(rec.EffectsIn(71).size(), 1u);
      const auto puff = rec.EffectsIn(71)[0];
      EXPECT_EQ(puff.kind, 23);
      EXPECT_EQ(puff.x - e->x, e->homeX - 20.0f);
      EXPECT_EQ(puff.y - e->y, e->homeY - 30.0f);
      EXPECT_GE(e->homeX, 0.0f);
      EXPECT_LT(e->homeX, 40.0f);
      boss->counter2 = 1;  // seen at age 80, not before
      Step(9);
      ASSERT_TRUE(Alive(e));
      Step();
      EXPECT_FALSE(Alive(e));
      const auto last = rec.EffectsIn(81);
      ASSERT_EQ(last.size(), 2u);
      EXPECT_EQ(last[0].kind, 23);
      EXPECT_EQ(last[1].kind, 22);
      EXPECT_EQ(boss->work5, 1);
    }
  }
}

// A piece whose boss is gone does nothing more: a smoking one stays,
// invisible and silent, where it is.
TEST_F(BossPlatformsTest, APieceOutlivesItsBossInvisibleInPlace) {
  CEnemy* boss = FloorPuppet();
  CEnemy* e = Object(230, boss, 100.0f, 300.0f);
  ASSERT_NE(e, nullptr);
  Step(70);
  ASSERT_EQ(e->phase, 1);
  harness::SpawnRecorder rec;
  boss->Release();
  Step(200);
  ASSERT_TRUE(Alive(e));
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(e->x, ViewX() + 612.0f);
  EXPECT_TRUE(rec.trace.effects.empty());
}

// Type 231: falls onto the floor row 352 and hops along it, squashed 5
// frames at each landing and bouncing back with the speed it landed with;
// it smokes once it has spent 256 frames in the air.
TEST_F(BossPlatformsTest, TheHoppingPieceBouncesOnRow352AndSmokesAfter256AirborneFrames) {
  CEnemy* boss = FloorPuppet();
  CEnemy* e = Object(231, boss, 64.0f, 300.0f);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_NEAR(e->vy, 0.2f, 1e-6f);
  EXPECT_EQ(e->vx, 2.0f);
  EXPECT_EQ(e->pivotY, -24.0f);
  int landings = 0, bounces = 0;
  while (e->phase == 0 && e->age < 2000) {
    const std::int32_t groundedBefore = e->timer2;
    Step();
    if (e->timer2 >= 1) {
      if (e->timer2 == 1) {
        ++landings;
        EXPECT_GT(e->homeX, 0.0f);
      }
      ASSERT_EQ(e->animation, 1);
      ASSERT_EQ(e->vx, 0.0f);
      ASSERT_EQ(e->vy, 0.0f);
      ASSERT_GE(e->y - ViewY(), 352.0f);
    } else if (groundedBefore == 4) {
      ++bounces;
      EXPECT_EQ(e->animation, 0);
      EXPECT_EQ(e->vy, -e->homeX);
      EXPECT_EQ(e->vx, 2.0f);
    }
  }
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->work1, 256);
  EXPECT_GE(landings, 3);
  EXPECT_EQ(bounces, landings);
  EXPECT_EQ(boss->work5, 1);
}

// A hopping piece that never reaches the row 352 counts every frame as
// airborne and starts to smoke on its 256th update, wherever it is.
TEST_F(BossPlatformsTest, AHoppingPieceThatNeverLandsSmokesAfter256Frames) {
  CEnemy* boss = FloorPuppet();
  CEnemy* e = Object(231, boss, 64.0f, -7000.0f);  // 256 frames of falling end 6579 pixels lower
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step(255);
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(e->work1, 255);
  EXPECT_EQ(e->timer2, 0);
  EXPECT_EQ(boss->work5, 0);
  EXPECT_TRUE(rec.trace.effects.empty());
  Step();
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->work1, 256);
  EXPECT_EQ(boss->work5, 1);
  EXPECT_LT(e->y - ViewY(), 352.0f);
  ASSERT_EQ(rec.EffectsIn(256).size(), 1u);
  EXPECT_EQ(rec.EffectsIn(256)[0].kind, 22);
  EXPECT_EQ(rec.EffectsIn(256)[0].y, e->y - 10.0f);
}

// A hopping piece born on the row 352 itself starts at -6 (then 0.2 of
// gravity) and, being on its row, lands at once with that as its landing
// speed; one born above it only falls.
TEST_F(BossPlatformsTest, TheHoppingPieceBornOnItsRowStartsAtMinusSix) {
  CEnemy* e = Object(231, FloorPuppet(), 64.0f, 352.0f);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_FLOAT_EQ(e->homeX, -6.0f + 0.2f);
  EXPECT_EQ(e->timer2, 1);
  ClearObjects();
  e = Object(231, FloorPuppet(), 64.0f, 351.0f);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_FLOAT_EQ(e->vy, 0.2f);
  EXPECT_EQ(e->timer2, 0);
}

// Type 232: 512 / speed frames at the boss's speed, then up at 8 a frame to
// the row of the boss's level (352 - 48 level), where it smokes; level 0
// smokes where its flight ends.
TEST_F(BossPlatformsTest, TheFlyingPieceRisesToItsLevel) {
  const struct {
    float speed;
    std::int32_t level;
    int flight;  // 512 / speed, truncated
    float row;
  } cases[] = {{4.0f, 0, 128, 352.0f}, {5.0f, 1, 102, 304.0f}, {6.0f, 2, 85, 256.0f}, {7.0f, 3, 73, 208.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ClearObjects();
    CEnemy* boss = FloorPuppet();
    boss->homeX = c.speed;
    boss->counter = c.level;
    CEnemy* e = Object(232, boss, 0.0f, 352.0f);
    ASSERT_NE(e, nullptr);
    Step();
    boss->homeX = 1.0f;  // read at age 0 only
    boss->counter = 9;
    EXPECT_EQ(e->counter2, c.flight);
    EXPECT_EQ(e->vx, c.speed);
    Step(c.flight - 1);
    EXPECT_EQ(e->phase, 0);
    const float flownTo = ViewX() + c.speed * static_cast<float>(c.flight);
    EXPECT_EQ(e->x, flownTo);
    const int rise = static_cast<int>((352.0f - c.row) / 8.0f);
    Step(rise);
    EXPECT_EQ(e->phase, 0);
    Step();
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(e->x, flownTo);
    EXPECT_EQ(e->y, ViewY() + c.row);
    Step(20);
    EXPECT_EQ(e->y, ViewY() + c.row);
    EXPECT_EQ(boss->work5, 1);
  }
}

// Type 232 reads its boss at birth: with no boss it stays put and never
// smokes; a boss speed of 0 would make its flight endless, and it then
// waits where it is instead of converting 512 / 0.
TEST_F(BossPlatformsTest, TheFlyingPieceWithoutABossOrASpeed) {
  for (const bool parent : {false, true}) {
    SCOPED_TRACE(parent ? "speed 0" : "no boss");
    ClearObjects();
    CEnemy* boss = parent ? FloorPuppet() : nullptr;
    CEnemy* e = Object(232, boss, 100.0f, 300.0f);
    ASSERT_NE(e, nullptr);
    Step(500);
    ASSERT_TRUE(Alive(e));
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(e->x, ViewX() + 100.0f);
    if (parent) {
      EXPECT_EQ(e->counter2, INT_MAX);
    }
  }
}

// Type 234: scale 2, falls to 230 pixels below the view's top and waits;
// on its boss's counter2 1 it flies at the player at 9 pixels a frame,
// glances off the floor once (sound 18) and is gone at age 180.
TEST_F(BossPlatformsTest, TheProjectileWaitsLaunchesAndGlancesOffTheFloor) {
  EnemyPattern(2, 34).flags |= kNeverCulled;  // it flies off the view before age 180
  CEnemy* boss = FloorPuppet();
  playerX_ = ViewX() + 100.0f;
  CEnemy* e = Object(234, boss, 300.0f, 100.0f);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Step();
  EXPECT_EQ(e->scale, 2.0f);
  Step(40);
  EXPECT_EQ(e->phase, 2);
  EXPECT_EQ(e->y, ViewY() + 230.0f);
  EXPECT_EQ(e->vy, 0.0f);
  boss->counter2 = 1;
  const float aim = AimFrom(e->x, e->y);
  Step();
  ASSERT_EQ(e->phase, 3);
  EXPECT_EQ(e->aimAngle, aim);
  EXPECT_EQ(e->vx, CosDeg(aim) * 9.0f);
  EXPECT_EQ(e->vy, SinDeg(aim) * 9.0f);
  const int launched = static_cast<int>(rec.trace.frame);
  while (e->phase == 3 && e->age < 180) Step();
  ASSERT_EQ(e->phase, 4);
  EXPECT_LT(e->vy, 0.0f);
  ASSERT_EQ(rec.trace.sounds.size(), 1u);
  EXPECT_EQ(rec.trace.sounds[0].number, 18);
  EXPECT_GT(rec.trace.sounds[0].frame, launched);
  const int before = static_cast<int>(rec.trace.frame);
  EXPECT_EQ(before + StepsUntilGone(e, 200), 181);  // age 180
}

// Without a boss the projectile does not move but still ends at age 180.
TEST_F(BossPlatformsTest, TheProjectileWithoutABossEndsAtAge180) {
  CEnemy* e = Object(234, nullptr, 300.0f, 100.0f);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(StepsUntilGone(e, 300), 181);
}

// Type 237: flies right at 4 for 128 frames (512 pixels), hovers, leaves at
// 4 once its boss's phase is 3 and is gone 249 frames later; without a
// boarding it hovers for good.
TEST_F(BossPlatformsTest, TheCraftArrivesHoversAndLeavesAfterTheBoarding) {
  EnemyPattern(2, 37).flags |= kNeverCulled;
  CEnemy* boss = FloorPuppet();
  CEnemy* e = Object(237, boss, -256.0f, 100.0f);
  ASSERT_NE(e, nullptr);
  const float x0 = e->x;
  Step();
  EXPECT_EQ(e->vx, 4.0f);
  Step(128);
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->x, x0 + 512.0f);
  Step(1000);
  EXPECT_EQ(e->x, x0 + 512.0f);
  boss->phase = 3;
  Step();
  EXPECT_EQ(e->phase, 2);
  EXPECT_EQ(e->vx, 4.0f);
  boss->Release();  // a boss gone after the boarding changes nothing
  EXPECT_EQ(StepsUntilGone(e, 400), 249);
}

}  // namespace
