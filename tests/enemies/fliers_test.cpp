// Fliers, divers and hovering gunners spawned into a stage and run frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet.h"
#include "game/objects/player.h"
#include "tests/enemies/recorded_output.h"
#include "tests/game/enemy/enemy_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace enemy_test;

class FlierTest : public EnemyFixture {
 protected:
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(h_.Step());
  }
  int CountType(int type) {
    int n = 0;
    for (const CEnemy* e : Enemies().objects) n += e->type == type ? 1 : 0;
    return n;
  }
  std::size_t Bullets() { return g_World.enemyBulletList->objects.size(); }
  std::int8_t SideOfPlayer(const CEnemy* e) { return Player().x < e->x ? -1 : 1; }
};

TEST_F(FlierTest, HoveringGunnersBobAndShootOnTheirOwnSchedule) {
  const struct {
    int type;
    float rate, amplitude;
    std::size_t bulletsAfter121, bulletsAfter131;
  } cases[] = {
      {40, 2.0f, 0.2f, 3, 6},  // three aimed fans of three at 120, 130, 140
      {41, 6.0f, 0.4f, 0, 3},  // one every third frame after 120: 123, 126, 129
      {42, 4.0f, 0.3f, 1, 3},  // one every fifth frame from 120: 120, 125, 130
  };
  for (const auto& c : cases) {
    Enemies().Clear();
    g_World.enemyBulletList->Clear();
    CEnemy* e = SpawnType(c.type, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
    ASSERT_NE(e, nullptr);
    e->hp = 1000;
    Step(21);
    // The last update ran at age 20.
    EXPECT_EQ(e->vx, 0.0f) << c.type;
    EXPECT_FLOAT_EQ(e->vy, -SinDeg(20.0f * c.rate) * c.amplitude) << c.type;
    // A part 30 pixels ahead shows during the first half of the cycle.
    bool partAhead = false;
    for (const CEnemy* p : Enemies().objects) {
      if (p->type == 39 && p->x == e->x + static_cast<float>(e->direction) * 30.0f) partAhead = true;
    }
    EXPECT_TRUE(partAhead) << c.type;
    EXPECT_LE(CountType(39), 3) << c.type;
    Step(100);
    EXPECT_EQ(e->animation, 1) << c.type;
    EXPECT_EQ(CountType(39), 0) << c.type;  // none made since age 99, each lives two updates
    EXPECT_EQ(Bullets(), c.bulletsAfter121) << c.type;
    Step(10);
    EXPECT_EQ(Bullets(), c.bulletsAfter131) << c.type;
  }
}

TEST_F(FlierTest, AGunnerAliveAThousandFramesShowsOnlyAFewPartsAtATime) {
  CEnemy* e = SpawnType(40, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(e, nullptr);
  e->hp = 30000;
  int most = 0;
  for (int i = 0; i < 1000; ++i) {
    Step(1);
    most = std::max(most, CountType(39));
  }
  EXPECT_TRUE(Alive(e));
  EXPECT_GE(most, 1);
  EXPECT_LE(most, 3);
}

TEST_F(FlierTest, FliersTakeTheirVelocitiesFromAge) {
  // Frames stepped, then the velocity the last update (at age frames - 1) set.
  struct Case {
    int type, frames;
    float vxPerFacing;
    float vy;
  };
  const Case cases[] = {
      {3, 5, 2.6f, SinDeg(24.0f) * 8.0f},
      {303, 5, 0.5f, SinDeg(12.0f) * 3.5f},
      {2, 2, 3.0f, 0.0f},
      {2, 31, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    Enemies().Clear();
    CEnemy* e = SpawnType(c.type, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
    ASSERT_NE(e, nullptr);
    Step(c.frames);
    EXPECT_EQ(e->direction, SideOfPlayer(e)) << c.type;
    EXPECT_FLOAT_EQ(e->vx, c.vxPerFacing * static_cast<float>(e->direction)) << c.type << " " << c.frames;
    EXPECT_FLOAT_EQ(e->vy, c.vy) << c.type << " " << c.frames;
  }
}

TEST_F(FlierTest, TheBurstFlierGlidesThenFiresFiveParentlessBullets) {
  CEnemy* e = SpawnType(4, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f - 100.0f, 1);
  ASSERT_NE(e, nullptr);
  e->hp = 1000;
  Step(1);
  EXPECT_EQ(e->vx, 3.0f);
  EXPECT_EQ(e->vy, 3.5f);
  Step(30);  // age 30 ran: the first bullet
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->animation, 2);
  EXPECT_EQ(Bullets(), 1u);
  Step(8);  // 32, 34, 36, 38
  ASSERT_EQ(Bullets(), 5u);
  EXPECT_TRUE(e->bullets.empty());
  for (const CEnemyBullet* b : g_World.enemyBulletList->objects) EXPECT_EQ(b->parent, nullptr);
  e->hp = 0;
  Step(1);
  EXPECT_FALSE(Alive(e));
  EXPECT_EQ(Bullets(), 5u);  // they fly on
}

TEST_F(FlierTest, TheStraightFlierAndTheLurkerMoveAtThree) {
  CEnemy* straight = SpawnType(21, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(straight, nullptr);
  Step(2);
  EXPECT_NEAR(std::hypot(straight->vx, straight->vy), 3.0f, 1e-4f);
  Enemies().Clear();

  CEnemy* lurker = SpawnType(22, ViewX() + 256.0f + 150.0f, ViewY() + 300.0f);
  ASSERT_NE(lurker, nullptr);
  Step(52);  // ages 0-51: the player was within reach once, at 51
  EXPECT_EQ(lurker->vx, 0.0f);
  EXPECT_EQ(lurker->stateTimer, 1);
  Step(1);  // the second such frame
  EXPECT_EQ(lurker->animation, 1);
  EXPECT_NEAR(std::hypot(lurker->vx, lurker->vy), 3.0f, 1e-4f);
  EXPECT_EQ(lurker->direction, SideOfPlayer(lurker));
}

TEST_F(FlierTest, TheDiverFallsAtSixThenTurnsAndSpeedsUpToFour) {
  // Starts 30 pixels above the player's feet.
  CEnemy* e = Spawn(0, 50, Player().x + 150.0f, Player().y - 30.0f, 1);
  ASSERT_NE(e, nullptr);
  e->hp = 1000;
  Step(1);
  EXPECT_EQ(e->vy, 6.0f);
  EXPECT_EQ(e->counter, 0);
  Step(2);  // 18 above: within 20, it turns level
  EXPECT_EQ(e->counter, 1);
  EXPECT_EQ(e->vy, 0.0f);
  EXPECT_EQ(e->direction, -1);
  EXPECT_FLOAT_EQ(e->vx, -0.1f);
  Step(45);
  EXPECT_EQ(e->vx, -4.0f);
}

TEST_F(FlierTest, TheDropperDropsADiverOnlyWhileSeen) {
  CEnemy* seen = SpawnType(52, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(seen, nullptr);
  Step(31);  // age 30 ran
  ASSERT_EQ(CountType(50), 1);
  for (const CEnemy* d : Enemies().objects) {
    if (d->type == 50) {
      EXPECT_EQ(d->y, seen->y - 100.0f + d->vy);
    }
  }
  Enemies().Clear();
  // Just past the right edge: near enough to stay, too far to be seen.
  CEnemy* hidden = Spawn(0, 52, ViewX() + 640.0f + 120.0f, ViewY() + 300.0f);
  ASSERT_NE(hidden, nullptr);
  Step(40);
  EXPECT_TRUE(Alive(hidden));
  EXPECT_EQ(hidden->age, 1);  // its cycle keeps starting over
  EXPECT_EQ(CountType(50), 0);
}

TEST_F(FlierTest, TheBatDarkensTheScreenAndLeavesItDarkWhenDestroyed) {
  CEnemy* e = SpawnType(46, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(e, nullptr);
  e->hp = 1000;
  Step(1);
  EXPECT_EQ(e->counter, 10);
  EXPECT_EQ(g_World.overlayAlpha, 10);
  EXPECT_EQ(g_World.overlayDepth, 0);
  EXPECT_FLOAT_EQ(e->vy, -1.9f);  // -2, then the swing turns downward
  Step(23);
  EXPECT_EQ(e->counter, 240);
  Step(1);
  EXPECT_EQ(e->counter, 250);
  Step(1);  // 250 is not below 245: it becomes 255
  EXPECT_EQ(e->counter, 255);
  EXPECT_EQ(g_World.overlayAlpha, 255);
  e->hp = 0;
  Step(1);
  EXPECT_FALSE(Alive(e));
  // Nothing renews the black any more; only the world's own fade lowers it.
  EXPECT_EQ(g_World.overlayAlpha, 250);
}

TEST_F(FlierTest, FliersDieTheStandardDeathButPartsIgnoreTheirHitPoints) {
  CEnemy* flier = SpawnType(3, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  CEnemy* part = SpawnType(39, ViewX() + 256.0f + 100.0f, ViewY() + 300.0f);
  ASSERT_NE(flier, nullptr);
  ASSERT_NE(part, nullptr);
  flier->hp = 0;
  part->hp = 0;
  const std::size_t effects = g_World.effectList->objects.size();
  Step(1);
  EXPECT_FALSE(Alive(flier));
  EXPECT_TRUE(Alive(part));
  EXPECT_EQ(g_World.effectList->objects.size(), effects + 1);
  Step(2);
  EXPECT_FALSE(Alive(part));  // two updates, then gone
}

// Type 40 fires three aimed bullets 45 degrees apart at 120, 130 and 140 of
// its cycle: pattern 9, kind 6, speed 4, damage 4, 10 pixels out from 16
// above its feet.
TEST_F(FlierTest, TheGunnerFiresThreeAimedBulletsOfKindSix) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnType(40, ViewX() + 256.0f + 200.0f, ViewY() + 300.0f);
  ASSERT_NE(e, nullptr);
  e->hp = 1000;
  for (int age : {120, 130, 140}) {
    Step(age + 1 - static_cast<int>(rec.trace.frame));  // frame age + 1 runs the update of that age
    const auto fired = rec.BulletsIn(age + 1);
    ASSERT_EQ(fired.size(), 3u) << age;
    ExpectFan(fired, 0, {9, 6, 4, 4.0f, 0.0f, -16.0f, 10.0f, e->aimAngle, 45.0f, 3}, e, e->x - e->vx, e->y - e->vy,
              e->direction);
  }
  EXPECT_EQ(rec.trace.bullets.size(), 9u);
}

// Type 5 fires two bullets straight ahead, 20 degrees apart, at 50 of its
// 170-frame cycle: pattern 0, kind 2, speed 5, damage 2.
TEST_F(FlierTest, TheLevelFollowerFiresTwoBulletsStraightAhead) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    Enemies().Clear();
    harness::SpawnRecorder rec;
    CEnemy* e = SpawnType(5, ViewX() + 256.0f + (100.0f * side), ViewY() + 300.0f);
    ASSERT_NE(e, nullptr);
    Player().x = e->x - 150.0f * side;  // it faces the player, away from its side
    Step(51);
    const auto fired = rec.BulletsIn(51);
    ASSERT_EQ(fired.size(), 2u);
    const std::int8_t facing = side > 0.0f ? -1 : 1;
    EXPECT_EQ(e->direction, facing);
    ExpectFan(fired, 0, {0, 2, 2, 5.0f, 0.0f, -16.0f, 10.0f, facing > 0 ? 0.0f : 180.0f, 20.0f, 2}, e, e->x - e->vx,
              e->y - e->vy, facing);
  }
}

}  // namespace
