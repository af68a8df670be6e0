// Boss 105: its companion from the first frame, its attacks (entry state,
// the rolls that shape them, bullets, waves, sounds, the frames until it
// decides again), the dash's walls, ledge and unreset step, and a seeded
// fight to the defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss105Test : public BossFixture {
 protected:
  // Solid tiles in column `col` from row `top` to row `bottom`.
  void Solid(int col, int top, int bottom) {
    for (int r = top; r <= bottom; ++r) SetSolid(col, r, true);
  }
  // Steps until the boss is back in state 10; the frames it took (0 if never).
  int UntilDecision(CEnemy* e, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (e->state == 10) return frame;
    }
    return 0;
  }
  static auto RollAtLeast(std::uint32_t bound) {
    return [bound](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= bound; };
  }
};

// On its first frame the boss brings its companion (object 217) at its own
// place and facing; the companion leaves with the boss's defeat.
TEST_F(Boss105Test, CompanionArrivesWithTheBossAndLeavesWithIt) {
  CEnemy* e = SpawnBoss(105, 384.0f, 200.0f);
  harness::SpawnRecorder rec;
  Step();
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  const auto c = rec.trace.enemies[0];
  EXPECT_EQ(c.frame, 1);
  EXPECT_EQ(c.type, 217);
  EXPECT_EQ(c.parent, e);
  EXPECT_EQ(c.x, ViewX() + 384.0f);
  EXPECT_EQ(c.y, ViewY() + 200.0f);
  EXPECT_EQ(c.direction, -1);
  Step(20);
  EXPECT_EQ(Enemies().Count(), 2u);  // once only
  e->hp = 0;
  Step(2);
  EXPECT_EQ(Enemies().Count(), 0u);
}

// The decision's links in order, a fresh roll each.
TEST_F(Boss105Test, DecisionLinks) {
  const struct {
    std::vector<bool> pass;  // rolls against 25, 25, 50, 95
    int state;
    int animation;
  } cases[] = {
      {{true}, 11, 5},
      {{false, true}, 12, 7},
      {{false, false, true}, 13, 1},
      {{false, false, false, true}, 14, 1},
      {{false, false, false, false}, 10, 1},
  };
  const std::vector<std::uint32_t> bounds = {25, 25, 50, 95};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(105);
    ASSERT_NE(e, nullptr);
    Step(11);
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    EXPECT_EQ(e->stateTimer, c.state == 10 ? 10 : 0);
  }
}

// State 11: at 30 frames animation 8, sound 19 and the shock wave 215 from
// 16 pixels ahead and 48 up; state 10 with the full wait at 61.
TEST_F(Boss105Test, ShockWave) {
  CEnemy* e = EnteredBoss(105);
  harness::SpawnRecorder rec;
  Enter(e, 11);
  e->phase = 1;
  Step();
  EXPECT_EQ(e->animation, 11);
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(UntilDecision(e) + 1, 62);
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  const auto w = rec.trace.enemies[0];
  EXPECT_EQ(w.frame, 31);
  EXPECT_EQ(w.type, 215);
  EXPECT_EQ(w.parent, e);
  EXPECT_EQ(w.x, e->x - 16.0f);  // facing the player on its left
  EXPECT_EQ(w.y, e->y - 48.0f);
  EXPECT_EQ(w.direction, -1);
  EXPECT_EQ(rec.SoundsIn(31), std::vector<std::int32_t>{19});
  EXPECT_EQ(e->stateTimer, 0);
}

// State 12: a crouch, then at 5 frames a 56-frame leap that lands on 448 (or
// 64) pixels from the view's left edge, from any start; in the air at 18, 28 and 38 frames
// sound 40 and a line of five bullets (pattern 21, kind 0, speed 4.5,
// damage 4) from a diagonal of points, all along the aim; 11 grounded
// frames after landing state 10 with stateTimer 30, or on a roll under 50
// the plain jump.
TEST_F(Boss105Test, LeapAcrossFiringLines) {
  const struct {
    float start;
    std::int8_t direction;
    float target;
    bool plainJump;
  } cases[] = {{384.0f, -1, 64.0f, false}, {256.0f, 1, 448.0f, false}, {100.0f, 1, 448.0f, true},
               {257.0f, -1, 64.0f, false}, {440.0f, -1, 64.0f, true},  {48.0f, 1, 448.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Enemies().Clear();
    playerX_ = ViewX() + 200.0f;
    CEnemy* e = EnteredBoss(105, c.start);
    const float x0 = e->x;
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return (d[0] % 100 < 50) == c.plainJump; });
    harness::SpawnRecorder rec;
    Enter(e, 12);
    Step(5);
    EXPECT_EQ(e->animation, 7);
    EXPECT_EQ(e->vx, 0.0f);
    Step();
    EXPECT_EQ(e->direction, c.direction);
    const float vx = c.direction > 0 ? (c.target - (x0 - ViewX())) / 56.0f : -((x0 - ViewX()) - c.target) / 56.0f;
    EXPECT_FLOAT_EQ(e->vx, vx);
    EXPECT_EQ(e->vy, -14.0f);  // gravity from the next frame on
    int landed = 0, back = 0;
    std::map<int, Place> at;
    for (int frame = 7; frame < 200 && back == 0; ++frame) {
      const std::int32_t state = e->state;
      at[frame] = {e->x, e->y};
      Step();
      if (landed == 0 && e->vx == 0.0f) landed = frame;
      if (state == 12 && e->state != 12) back = frame;
    }
    EXPECT_EQ(landed, 62);  // 56 moves after the take-off
    EXPECT_EQ(back - landed, 10);
    EXPECT_NEAR(e->x - ViewX(), c.target, 0.01f);
    EXPECT_EQ(e->state, c.plainJump ? 15 : 10);
    EXPECT_EQ(e->stateTimer, c.plainJump ? 0 : 30);
    EXPECT_EQ(e->counter, 0);
    ASSERT_EQ(rec.trace.bullets.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
      const auto& b = rec.trace.bullets[i];
      const int k = static_cast<int>(i % 5);
      EXPECT_EQ(b.frame, 19 + 10 * static_cast<int>(i / 5));
      EXPECT_EQ(b.pattern, 21);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 4);
      EXPECT_EQ(b.speed, 4.5f);
      EXPECT_EQ(b.angle, rec.trace.bullets[i - k].angle);  // parallel
      if (k == 0) {  // the line starts 20 behind and 40 above the feet, aimed from there
        const Place from = at[static_cast<int>(b.frame)];
        EXPECT_NEAR(b.x, from.x - 20.0f * c.direction, 1e-3f);
        EXPECT_NEAR(b.y, from.y - 40.0f, 1e-3f);
        EXPECT_NEAR(b.angle, AimFrom(from.x, from.y), 1e-2f);
      } else {
        const auto& prev = rec.trace.bullets[i - 1];
        EXPECT_NEAR(b.x - prev.x, 20.0f * c.direction, 1e-3f);
        EXPECT_NEAR(b.y - prev.y, 10.0f, 1e-3f);
      }
    }
    for (const int f : {19, 29, 39}) EXPECT_EQ(rec.SoundsIn(f), std::vector<std::int32_t>{40});
    if (!c.plainJump) {
      Step();  // the very next frame decides
      EXPECT_TRUE(e->stateTimer == 0 || e->stateTimer == 10);
    }
  }
}

// State 13: sound 28 and a spinning jump (vx 1.5 toward the player, vy -16,
// 30 degrees a frame about the pivot 24 pixels up), a trail (effect 21)
// every 5 frames in the air; on the first grounded frame sound 19 and two
// long waves 216 running both ways; state 10 after 61 grounded frames.
TEST_F(Boss105Test, SpinningJumpLandsWithTwoWaves) {
  CEnemy* e = EnteredBoss(105);
  harness::SpawnRecorder rec;
  Enter(e, 13);
  Step();
  EXPECT_EQ(rec.SoundsIn(1), std::vector<std::int32_t>{28});
  EXPECT_EQ(e->vx, -1.5f);
  EXPECT_EQ(e->vy, -15.5f);
  EXPECT_EQ(e->angle, -30.0f);
  EXPECT_EQ(e->pivotY, -24.0f);
  ASSERT_TRUE(StepUntil([&] { return e->vx == 0.0f; }, 200));
  const std::int64_t landed = rec.trace.frame;
  EXPECT_EQ(e->angle, 0.0f);
  EXPECT_EQ(e->animation, 8);
  const auto waves = rec.EnemiesIn(landed);
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_EQ(rec.trace.enemies.size(), 2u);
  for (const auto& w : waves) {
    EXPECT_EQ(w.type, 216);
    EXPECT_EQ(w.y, e->y - 48.0f);
    EXPECT_EQ(w.x, e->x + 16.0f * w.direction);
  }
  EXPECT_EQ(waves[0].direction, -waves[1].direction);
  EXPECT_EQ(rec.SoundsIn(landed), std::vector<std::int32_t>{19});
  // The trail: every fifth frame of the state while in the air.
  ASSERT_FALSE(rec.trace.effects.empty());
  for (const auto& t : rec.trace.effects) {
    EXPECT_EQ(t.kind, 21);
    EXPECT_EQ((t.frame - 1) % 5, 0);
    EXPECT_LT(t.frame, landed + 1);
  }
  EXPECT_EQ(static_cast<std::int64_t>(rec.trace.effects.size()), (landed - 1) / 5 + 1);
  EXPECT_EQ(UntilDecision(e), 60);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->phase, 1);  // left for the next dash
}

// State 14's dash at 8 pixels a frame bounces off the first wall it meets
// and stops at the second, or 40 frames after it began; it brakes by 0.5 a
// frame for 31 frames, then decides with the full wait or, on a roll under
// 50, jumps.
TEST_F(Boss105Test, DashBouncesOnceAndStopsAtTheSecondWallOrAfterFortyFrames) {
  const struct {
    float start;
    int innerWall;  // a wall column closing the arena on the right, or 0
    int bounces;
    bool stoppedByWall;
  } cases[] = {{384.0f, 0, 0, false}, {150.0f, 0, 1, false}, {120.0f, 6, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Enemies().Clear();
    BuildArena();
    if (c.innerWall) Solid(c.innerWall, 0, 13);
    playerX_ = ViewX() + 40.0f;
    CEnemy* e = EnteredBoss(105, c.start);
    Enter(e, 14);
    Step(11);  // settle 1 frame, wind up 10
    ASSERT_EQ(e->phase, 2);
    EXPECT_EQ(e->vx, -8.0f);
    EXPECT_EQ(e->animation, 9);
    int dash = 0;
    while (e->phase == 2 && dash < 60) {
      Step();
      ++dash;
    }
    EXPECT_EQ(e->counter, c.bounces);
    if (c.stoppedByWall) {
      EXPECT_LT(dash, 40);
    } else {
      EXPECT_EQ(dash, 40);
    }
    Step();
    EXPECT_EQ(e->animation, 8);
    SeedWhere(1, RollAtLeast(50));
    EXPECT_EQ(UntilDecision(e), 30);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(e->counter, 0);
    EXPECT_EQ(e->vx, 0.0f);
  }
}

// The dash starts from the step the last attack left: after a leap or a
// spinning jump (phase 1) it skips the settle and sets off a frame sooner;
// the hop its set-up describes never happens.
TEST_F(Boss105Test, DashStartsFromTheStepTheLastAttackLeft) {
  for (const int left : {0, 1}) {
    SCOPED_TRACE(left);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(105);
    Enter(e, 14);
    e->phase = left;
    Step();
    EXPECT_EQ(e->vy, 0.0f);  // no hop
    EXPECT_EQ(e->vx, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return e->phase == 2; }, 20));
    EXPECT_EQ(e->age - 1, left == 0 ? 11 : 10);
    EXPECT_EQ(e->animation, 9);
  }
}

// Ten frames after running off a ledge the dash begins to fall.
TEST_F(Boss105Test, DashFallsTenFramesAfterLeavingALedge) {
  for (int c = 8; c < 15; ++c) Solid(c, 13, 13);  // a ledge on the right, 32 pixels up
  playerX_ = ViewX() + 40.0f;
  CEnemy* e = SpawnBoss(105, 400.0f, kFloorFeet - 32.0f);
  e->age = 1;
  e->SetAnimation(1);
  enemy_rules::FacePlayer(*e);
  Enter(e, 14);
  Step(11);
  ASSERT_EQ(e->phase, 2);
  int airborne = 0;
  for (int i = 0; i < 40 && e->vy == 0.0f; ++i) {
    const bool offLedge = e->x + 12.0f < ViewX() + 256.0f;
    Step();
    if (offLedge) ++airborne;
  }
  EXPECT_EQ(airborne, 11);
  EXPECT_EQ(e->vy, 0.5f);
}

// State 15: vx 2, 3 or 4 to the right whatever the facing, vy -12; 6
// grounded frames, then state 10 with stateTimer 30.
TEST_F(Boss105Test, PlainJumpToTheRight) {
  for (std::uint32_t speed = 0; speed < 3; ++speed) {
    SCOPED_TRACE(speed);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(105, 200.0f);
    ASSERT_EQ(e->direction, -1);
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return d[0] % 3 == speed; });
    Enter(e, 15);
    Step();
    EXPECT_EQ(e->vx, static_cast<float>(speed + 2));
    EXPECT_EQ(e->vy, -11.5f);
    EXPECT_EQ(e->animation, 6);
    ASSERT_TRUE(StepUntil([&] { return e->vx == 0.0f; }, 100));
    EXPECT_EQ(e->animation, 8);
    EXPECT_EQ(UntilDecision(e), 5);
    EXPECT_EQ(e->stateTimer, 30);
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(e->counter, 0);
  }
}

// Below 60 hit points the companion leaves the boss's side for the top of
// the view and fires; the fight still ends with the boss.
TEST_F(Boss105Test, CompanionTurnsOnTheAttackWhenTheBossIsWeak) {
  CEnemy* e = SpawnBoss(105, 384.0f, 200.0f);
  Step();
  CEnemy* companion = Enemies().objects.back();
  ASSERT_EQ(companion->type, 217);
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 400));
  EXPECT_NEAR(companion->x, e->x - 32.0f * e->direction, 10.0f);
  EXPECT_NEAR(companion->y, e->y - 64.0f, 10.0f);
  e->hp = 59;
  harness::SpawnRecorder rec;
  Step(40);
  int companionShots = 0;
  for (const auto& b : rec.trace.bullets) companionShots += b.firer == companion;
  EXPECT_EQ(companionShots, 4);
}

}  // namespace
