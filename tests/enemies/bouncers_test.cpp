// Bouncers, the bomb and pinned parts (235, 236, 238, 239, 242, 246, 247) in
// the boss arena, with a still enemy standing in for their boss: the tests
// set its fields as the boss would and release it to take it away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class BouncerTest : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    boss_ = SpawnStill(0.0f, 0.0f);
    ASSERT_NE(boss_, nullptr);
    boss_->x = ViewX() + 256.0f;
    boss_->y = FloorY();
  }
  // The number of updates an object lived (0 when it outlived `limit`).
  int UpdatesLived(const CEnemy* e, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (!Alive(e)) return i;
    }
    return 0;
  }
  static int Count(const std::vector<std::int32_t>& sounds, int n) {
    int c = 0;
    for (const int s : sounds) c += s == n;
    return c;
  }

  CEnemy* boss_ = nullptr;
};

// The self-timed objects end on the update their counter reaches its end.
TEST_F(BouncerTest, TimedObjectsEndOnTheirFrame) {
  const struct {
    int type;
    int updates;
  } cases[] = {{235, 241}, {238, 242}, {242, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CEnemy* e = Object(c.type, boss_, 256.0f, 200.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(UpdatesLived(e, 400), c.updates);
  }
}

// The ball flies 10 pixels a frame whichever way it faces, through walls,
// falls at 0.3 a frame, and where a floor lies below turns its fall into a
// rise of the same speed, with sound 42.
TEST_F(BouncerTest, BallBouncesThroughWalls) {
  for (const std::int8_t d : {1, -1}) {
    SCOPED_TRACE(static_cast<int>(d));
    ClearObjects();
    harness::SpawnRecorder rec;
    const float startX = d > 0 ? 112.0f : 400.0f;  // bounces once, then crosses a wall
    CEnemy* e = Object(235, nullptr, startX, 300.0f, d);
    ASSERT_NE(e, nullptr);
    std::vector<int> bounces;
    float vy = 0.0f;
    for (int frame = 1; frame <= 100; ++frame) {
      Step();
      if (e->vy < 0.0f && vy >= 0.0f) {
        bounces.push_back(frame);
        EXPECT_FLOAT_EQ(e->vy, -(vy + 0.3f));
      } else {
        EXPECT_FLOAT_EQ(e->vy, vy + 0.3f);
      }
      vy = e->vy;
    }
    EXPECT_EQ(e->x, ViewX() + startX + 10.0f * d * 100.0f);
    ASSERT_FALSE(bounces.empty());
    EXPECT_EQ(bounces.front(), 31);  // 30 frames to fall 139.5 pixels onto the floor
    std::vector<int> sounds;
    for (const auto& s : rec.trace.sounds) sounds.push_back(s.number == 42 ? static_cast<int>(s.frame) : -1);
    EXPECT_EQ(sounds, bounces);
  }
}

// The weight falls at 0.35 a frame, sounds 37 where it meets the floor and
// sinks through it at 0.5 a frame; it goes once it has lived past 1200 frames.
TEST_F(BouncerTest, WeightFallsThenSinksThroughTheFloor) {
  harness::SpawnRecorder rec;
  CEnemy* e = Object(236, boss_, 200.0f, 0.0f);
  ASSERT_NE(e, nullptr);
  int landed = 0;
  for (int frame = 1; frame <= 200 && landed == 0; ++frame) {
    const float vy = e->vy;
    Step();
    if (e->phase == 1) {
      landed = frame;
    } else {
      EXPECT_FLOAT_EQ(e->vy, vy + 0.35f);
    }
  }
  ASSERT_GT(landed, 0);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->vy, 0.5f);
  ASSERT_EQ(rec.SoundsIn(landed).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(landed)[0], 37);
  const float y = e->y;
  Step(10);
  EXPECT_EQ(e->y, y + 5.0f);
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(UpdatesLived(e, 1300) + landed + 10, 1202);
}

// A weight that never meets a floor (it starts inside one) is not removed
// by its own rule.
TEST_F(BouncerTest, WeightThatNeverLandsStays) {
  CEnemy* e = Object(236, boss_, 200.0f, 470.0f);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(UpdatesLived(e, 1300), 0);
  EXPECT_EQ(e->phase, 0);
}

// The rising object goes up 1 pixel a frame, straight.
TEST_F(BouncerTest, RisingObjectRisesOnePixelAFrame) {
  CEnemy* e = Object(238, boss_, 200.0f, 300.0f);
  ASSERT_NE(e, nullptr);
  Step(100);
  EXPECT_EQ(e->x, ViewX() + 200.0f);
  EXPECT_EQ(e->y, ViewY() + 200.0f);
}

// Pinned parts sit at the boss's place and facing, raised by its counter,
// one frame behind a moving boss; a counter of 0 takes them away.
TEST_F(BouncerTest, PinnedPartsFollowTheBossAndGoAtHeightZero) {
  for (const int type : {239, 246}) {
    SCOPED_TRACE(type);
    boss_->counter = 60;
    boss_->direction = -1;
    boss_->vx = 0.0f;
    CEnemy* e = Object(type, boss_, 100.0f, 100.0f, 1);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->x, boss_->x);
    EXPECT_EQ(e->y, boss_->y - 60.0f);
    EXPECT_EQ(e->direction, -1);
    boss_->counter = 25;
    boss_->vx = 3.0f;
    Step();
    EXPECT_EQ(e->x, boss_->x - 3.0f);  // copied before the boss moved
    EXPECT_EQ(e->y, boss_->y - 25.0f);
    boss_->vx = 0.0f;
    boss_->counter = 0;
    Step();
    EXPECT_FALSE(Alive(e));
  }
}

// Whatever reads its boss goes on the first update without one: the pinned
// parts quietly, the bomb with its blast 32 pixels up.
TEST_F(BouncerTest, ObjectsWithoutTheirBossGoAtOnce) {
  const struct {
    int type;
    bool blast;
  } cases[] = {{239, false}, {246, false}, {247, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    boss_->counter = 40;
    for (const bool bornWithout : {true, false}) {
      harness::SpawnRecorder rec;
      CEnemy* e = Object(c.type, bornWithout ? nullptr : boss_, 200.0f, 300.0f, 1);
      ASSERT_NE(e, nullptr);
      if (!bornWithout) {
        Step(3);
        ASSERT_TRUE(Alive(e));
        boss_->Release();
      }
      const float x = e->x, y = e->y;
      Step();
      EXPECT_FALSE(Alive(e));
      const auto effects = rec.EffectsIn(bornWithout ? 1 : 4);
      ASSERT_EQ(effects.size(), c.blast ? 1u : 0u);
      if (c.blast) {
        EXPECT_EQ(effects[0].kind, 0);
        EXPECT_EQ(effects[0].x, x);
        EXPECT_EQ(effects[0].y, y - 32.0f);
      }
      if (!bornWithout) {
        boss_ = SpawnStill(0.0f, 0.0f);
        ASSERT_NE(boss_, nullptr);
        boss_->x = ViewX() + 256.0f;
        boss_->y = FloorY();
        boss_->counter = 40;
      }
    }
  }
}

// The bomb: sound 51 as it starts to fall; lands and rests harmless; goes
// off with sound 46 when the dashing boss (phase 10) comes within 24
// pixels, or without it at 301 frames; a bomb still falling is not set off.
TEST_F(BouncerTest, BombGoesOffByTheDashingBossOrItsFuse) {
  const struct {
    const char* what;
    float fromBoss;        // the bomb's x from the boss's
    int bossPhase;         // from the bomb's first update on
    bool setWhileFalling;  // the boss dashes by only while the bomb falls
    int updates;           // the update it goes off on (the fuse: 302)
    bool sound46;
  } cases[] = {
      {"the boss dashes past", 23.0f, 10, false, 0, true},
      {"just out of reach", 24.0f, 10, false, 302, false},
      {"the boss is not dashing", 0.0f, 11, false, 302, false},
      {"still falling as the boss dashes", 0.0f, 10, true, 302, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness::SpawnRecorder rec;
    boss_->phase = 0;
    CEnemy* e = Object(247, boss_, 256.0f + c.fromBoss, 200.0f);
    ASSERT_NE(e, nullptr);
    Step();
    ASSERT_EQ(rec.SoundsIn(1).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(1)[0], 51);
    EXPECT_EQ(e->harmful, 1);
    EXPECT_EQ(e->vy, 0.5f);  // falling, gathering 0.5 a frame
    int done = 1;
    if (c.setWhileFalling) {
      boss_->phase = c.bossPhase;
      Step(5);
      done += 5;
      ASSERT_EQ(e->phase, 0);
      boss_->phase = 0;
    }
    int landed = 0;
    for (int frame = done + 1; frame <= 200 && landed == 0; ++frame) {
      Step();
      if (e->phase == 1) landed = frame;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->y, FloorY());
    if (!c.setWhileFalling) boss_->phase = c.bossPhase;
    const int lived = UpdatesLived(e, 400) + landed;
    EXPECT_EQ(lived, c.updates == 0 ? landed + 1 : c.updates);
    EXPECT_EQ(Count(rec.SoundsIn(lived), 46), c.sound46 ? 1 : 0);
    const auto effects = rec.EffectsIn(lived);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].kind, 0);
    EXPECT_EQ(effects[0].y, FloorY() - 32.0f);
  }
}

}  // namespace
