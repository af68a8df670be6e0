// The stray boss 109: boss 101's fight without the stage-boss frame. Its
// short entrance, silence, free summons, timer quirks and single-explosion
// defeat, and a seeded fight to the defeat.
#include <gtest/gtest.h>

#include <vector>

#include "game/world/stage_state.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss109Test : public BossFixture {};

// Falls in and, on its twelfth frame on the ground, attaches the gauge and
// stands in state 10; no music, the input and the event objects untouched,
// no animation chosen.
TEST_F(Boss109Test, ShortEntranceLeavesThePlayerInControl) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(109, 384.0f, 300.0f);
  int grounded = 0;
  for (int i = 0; i < 200 && e->state == 0; ++i) {
    Step();
    EXPECT_EQ(g_World.inputEnabled, 1);
    EXPECT_EQ(g_World.eventObjectsEnabled, 1);
    if (e->y == FloorY()) ++grounded;
  }
  EXPECT_EQ(grounded, 12);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->animation, 0);
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_TRUE(rec.trace.music.empty());
  EXPECT_TRUE(rec.trace.sounds.empty());
}

// Its summons have no parent and end 121 frames after their birth, boss
// alive or not; no summoning sound.
TEST_F(Boss109Test, SummonsAreFreeAndShortLived) {
  CEnemy* e = EnteredBoss(109);
  ASSERT_NE(e, nullptr);
  e->hp = 200;
  harness::SpawnRecorder rec;
  ASSERT_TRUE(StepUntil([&] { return !rec.trace.enemies.empty(); }, 200));
  EXPECT_EQ(e->state, 15);
  const auto& c = rec.trace.enemies[0];
  EXPECT_EQ(c.type, 205);
  EXPECT_EQ(c.parent, nullptr);
  EXPECT_TRUE(rec.trace.sounds.empty());
  const CEnemy* looper = c.enemy;
  Step(120);
  EXPECT_TRUE(Alive(looper));
  Step();
  EXPECT_FALSE(Alive(looper));
}

// A decision link still starts the attack at 0; the short pause leaves 11,
// one frame sooner than boss 101.
TEST_F(Boss109Test, ShortPauseIsOneFrameShorterThanBoss101s) {
  for (const int type : {101, 109}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(type);
    ASSERT_NE(e, nullptr);
    Step(31);
    SeedWhere(4, [](const std::vector<std::uint32_t>& d) {
      return d[0] % 100 >= 25 && d[1] % 100 >= 55 && d[2] % 100 >= 75 && d[3] % 100 >= 95;
    });
    Step();
    EXPECT_EQ(e->state, 10);
    EXPECT_EQ(e->stateTimer, type == 109 ? 11 : 10);
    Step(31 - e->stateTimer);
    SeedWhere(1, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 < 25; });
    Step();
    EXPECT_EQ(e->state, 11);
    EXPECT_EQ(e->stateTimer, 0);
  }
}

// The end of the run: boss 101 stops there; boss 109 still runs that
// frame's step (speed and a new jitter) before counting to 0.
TEST_F(Boss109Test, RunEndStillRunsTheStep) {
  for (const int type : {101, 109}) {
    SCOPED_TRACE(type);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(type, 300.0f);
    ASSERT_NE(e, nullptr);
    Enter(e, 11);
    Step(3);
    e->stateTimer = 400;  // past any end roll
    e->vx = 0.0f;
    e->savedAngle = 100.0f;
    Step();
    EXPECT_EQ(e->state, 10);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->vx, type == 109 ? 2.5f * e->direction : 0.0f);
    EXPECT_EQ(e->savedAngle < 9.0f, type == 109);
  }
}

// Its defeat: effect 1, the gauge let go, the clear item, released; no
// sound, no music change, no debris.
TEST_F(Boss109Test, DefeatIsASingleExplosionAndTheClearItem) {
  CEnemy* e = EnteredBoss(109);
  ASSERT_NE(e, nullptr);
  Step(3);
  const float x = e->x, y = e->y;
  e->hp = 0;
  harness::SpawnRecorder rec;
  Step();
  EXPECT_FALSE(Alive(e));
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_FALSE(rec.trace.effects.empty());  // the explosion, then what it throws off
  EXPECT_EQ(rec.trace.effects[0].kind, 1);
  EXPECT_EQ(rec.trace.effects[0].x, x);
  for (const auto& fx : rec.trace.effects) EXPECT_NE(fx.kind, 24) << "no debris ring";
  ASSERT_EQ(rec.trace.drops.size(), 1u);
  EXPECT_EQ(rec.trace.drops[0].kind, 11);
  EXPECT_EQ(rec.trace.drops[0].y, y);
  EXPECT_TRUE(rec.trace.sounds.empty());
  EXPECT_TRUE(rec.trace.music.empty());
}

}  // namespace
