// Boss 111, the hovering phantom: its entrance to the middle of the view,
// the platform waves, the solid phase (the only time it can be hit), the
// decision with its cooldown and turret count, the turret commands, and
// seeded fights to the standard defeat.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/world/stage_state.h"
#include "game/world/world.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss111Test : public BossFixture {
 protected:
  // Runs harness frames until the boss has had `updates` more updates (the
  // world holds the enemies while the gauge fills).
  void StepBoss(CEnemy* e, int updates) {
    const std::int32_t until = e->age + updates;
    for (int guard = 0; e->age < until && guard < updates + 400; ++guard) {
      Step();
      if (!Alive(e)) return;
    }
  }
  // A boss hovering in state 10 as after its entrance.
  CEnemy* HoveringBoss() {
    CEnemy* e = EnteredBoss(111, 256.0f);
    if (!e) return nullptr;
    e->alpha = 128;
    e->harmful = e->shootable = 0;
    return e;
  }
};

// From the first update: in the middle of the view, invisible, harmless,
// input off. At 45 music, gauge and input; from 61 the fade to alpha 128,
// reached at 124, then state 10, whose first decision (75 frames on)
// turns solid. The first platforms come at age 180.
TEST_F(Boss111Test, EntranceToTheMiddleOfTheView) {
  g_World.display.AttachBossGauge(nullptr);
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(111, 100.0f, 250.0f);
  ASSERT_NE(e, nullptr);
  StepBoss(e, 1);
  EXPECT_EQ(e->x, ViewX() + 256.0f);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(g_World.inputEnabled, 0);
  StepBoss(e, 44);
  EXPECT_TRUE(rec.trace.music.empty());
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  StepBoss(e, 1);  // stateTimer 45
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss02.ogg");
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->animation, 1);
  StepBoss(e, 15);
  EXPECT_EQ(e->alpha, 0);
  StepBoss(e, 1);  // stateTimer 61
  EXPECT_EQ(e->alpha, 2);
  StepBoss(e, 62);
  EXPECT_EQ(e->alpha, 126);
  EXPECT_EQ(e->state, 0);
  StepBoss(e, 1);  // stateTimer 124
  EXPECT_EQ(e->alpha, 128);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, -59);
  EXPECT_EQ(e->harmful, 0);
  StepBoss(e, 75);
  EXPECT_EQ(e->state, 10);
  StepBoss(e, 1);
  EXPECT_EQ(e->state, 11);
  EXPECT_EQ(e->animation, 2);
  // One wave so far (age 180), none at age 90.
  std::vector<SpawnTrace::Enemy> platforms;
  for (const auto& s : rec.trace.enemies)
    if (s.parent == e) platforms.push_back(s);
  ASSERT_EQ(platforms.size(), 4u);
  for (const auto& s : platforms) EXPECT_EQ(s.frame, platforms[0].frame);
}

// A wave every 90 frames of age from 180: four platforms in the back layer,
// facing right, entering from the top, the bottom, the left and the right,
// their places stepping by 128 and wrapping in 576 (x) and 544 (y).
TEST_F(Boss111Test, PlatformWavesStepAndWrap) {
  struct Place {
    int type;
    float fromLeft, fromTop;
  };
  const struct {
    std::int32_t n;  // age / 90
    std::vector<Place> places;
  } cases[] = {
      {1, {}},
      {2, {{227, 256.0f, 0.0f}, {226, 256.0f, 544.0f}, {224, -64.0f, 256.0f}, {225, 576.0f, 192.0f}}},
      {3, {{227, 384.0f, 0.0f}, {226, 128.0f, 544.0f}, {224, -64.0f, 384.0f}, {225, 576.0f, 64.0f}}},
      {5, {{227, 64.0f, 0.0f}, {226, 448.0f, 544.0f}, {224, -64.0f, 96.0f}, {225, 576.0f, 352.0f}}},
  };
  CEnemy* e = HoveringBoss();
  ASSERT_NE(e, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    harness::SpawnRecorder rec;
    e->age = 90 * c.n - 1;
    Step();
    EXPECT_TRUE(rec.trace.enemies.empty());
    Step();
    ASSERT_EQ(rec.trace.enemies.size(), c.places.size());
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      const auto& s = rec.trace.enemies[i];
      EXPECT_EQ(s.type, c.places[i].type);
      EXPECT_EQ(s.x, ViewX() + c.places[i].fromLeft);
      EXPECT_EQ(s.y, ViewY() + c.places[i].fromTop);
      EXPECT_EQ(s.direction, 1);
      EXPECT_TRUE(s.behind);
      EXPECT_EQ(s.parent, e);
    }
  }
  // None once beaten.
  harness::SpawnRecorder rec;
  e->hp = 0;
  Step();
  ASSERT_EQ(e->state, 20);
  e->age = 90 * 6;
  Step();
  EXPECT_TRUE(rec.trace.enemies.empty());
}

// The hover: facing the player, bobbing at SinDeg(2 age) pixels a frame.
TEST_F(Boss111Test, HoversFacingThePlayer) {
  CEnemy* e = HoveringBoss();
  ASSERT_NE(e, nullptr);
  e->work3 = 600;
  e->work2 = 2;
  playerX_ = ViewX() + 400.0f;
  for (int i = 0; i < 50; ++i) {
    const std::int32_t age = e->age;
    Step();
    ASSERT_EQ(e->vy, SinDeg(static_cast<float>(2 * age)));
    ASSERT_EQ(e->vx, 0.0f);
    ASSERT_EQ(e->direction, 1);
  }
}

// The solid phase: alpha +5 from 128 to 255 (25 frames), then harmful and
// shootable with the part 260 42 pixels up (sound 24); the flier 261 at 120
// (sound 33); past 150 the fade back to 128, harmless again, ending in state
// 10 with the cooldown at 600.
TEST_F(Boss111Test, TheSolidPhaseIsTheOnlyTimeItCanBeHit) {
  CEnemy* e = HoveringBoss();
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 11);
  float yBefore = e->y;
  int back = 0;
  for (int f = 1; f <= 300 && back == 0; ++f) {
    yBefore = e->y;
    Step();
    const bool solid = f >= 25 && f <= 176;
    ASSERT_EQ(e->shootable, solid ? 1 : 0) << f;
    ASSERT_EQ(e->harmful, solid ? 1 : 0) << f;
    if (f < 25) {
      ASSERT_EQ(e->alpha, 128 + 5 * f) << f;
    }
    if (solid) {
      ASSERT_EQ(e->alpha, 255) << f;
    }
    if (f == 25) {
      const auto part = rec.EnemiesIn(25);
      ASSERT_EQ(part.size(), 1u);
      EXPECT_EQ(part[0].type, 260);
      EXPECT_EQ(part[0].x, e->x);
      EXPECT_EQ(part[0].y, yBefore - 42.0f);
      EXPECT_EQ(part[0].direction, 1);
      EXPECT_EQ(rec.SoundsIn(25), std::vector<std::int32_t>{24});
    }
    if (f == 145) {  // the flier from the same point, 42 up
      const auto flier = rec.EnemiesIn(145);
      ASSERT_EQ(flier.size(), 1u);
      EXPECT_EQ(flier[0].x, e->x);
      EXPECT_EQ(flier[0].y, yBefore - 42.0f);
      EXPECT_EQ(flier[0].direction, 1);
      EXPECT_EQ(flier[0].parent, e);
    }
    if (e->state == 10) back = f;
  }
  EXPECT_EQ(back, 202);
  EXPECT_EQ(e->alpha, 128);
  EXPECT_EQ(e->work3, 600);
  const auto flier = rec.EnemiesIn(145);
  ASSERT_EQ(flier.size(), 1u);
  EXPECT_EQ(flier[0].type, 261);
  EXPECT_EQ(rec.SoundsIn(145), std::vector<std::int32_t>{33});
  int parts = 0;  // one part and one flier (besides the platform wave at age 180)
  for (const auto& s : rec.trace.enemies) parts += s.parent == e && (s.type == 260 || s.type == 261);
  EXPECT_EQ(parts, 2);
}

// State 10 decides once stateTimer is past 15: an expired cooldown turns
// solid; no turrets sends them out; else a roll below 33 has them fire, or
// the test comes again 6 frames later.
TEST_F(Boss111Test, TheDecision) {
  const struct {
    std::int32_t cooldown, turrets;
    bool firstRollFires;
    int state, frame;
    std::int16_t animation;
  } cases[] = {
      {0, 2, false, 11, 17, 2},
      {600, 0, false, 12, 17, 1},
      {600, 2, true, 13, 17, 1},
      {600, 2, false, 13, 23, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = HoveringBoss();
    ASSERT_NE(e, nullptr);
    e->work3 = c.cooldown;
    e->work2 = c.turrets;
    Step(16);
    ASSERT_EQ(e->state, 10);
    // Each roll at the bound: 32 fires, 33 does not.
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
      return d[0] % 100 == (c.firstRollFires ? 32u : 33u) && d[1] % 100 == 32;
    });
    int entered = 0;
    for (int f = 17; f <= 40 && entered == 0; ++f) {
      Step();
      if (e->state != 10) entered = f;
    }
    EXPECT_EQ(entered, c.frame);
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
  }
}

// The turrets: state 12 sends out 228 and 229 (work2 2) and decides again
// at 120; state 13 commands fire (counter2 1) for 400 frames; state 14
// commands leave (counter2 2) for 150, then the solid phase whatever the
// cooldown.
TEST_F(Boss111Test, TurretCommands) {
  CEnemy* e = HoveringBoss();
  ASSERT_NE(e, nullptr);
  e->work3 = 5000;
  harness::SpawnRecorder rec;
  Enter(e, 12);
  const float x0 = e->x, y0 = e->y;  // where it hovers as it sends them
  Step();
  const auto turrets = rec.EnemiesIn(1);
  ASSERT_EQ(turrets.size(), 2u);
  EXPECT_EQ(turrets[0].type, 228);
  EXPECT_EQ(turrets[1].type, 229);
  for (const auto& t : turrets) {  // both from the boss's point, facing its way
    EXPECT_EQ(t.x, x0);
    EXPECT_EQ(t.y, y0);
    EXPECT_EQ(t.direction, e->direction);
    EXPECT_EQ(t.parent, e);
  }
  EXPECT_EQ(e->work2, 2);
  Step(119);
  EXPECT_EQ(e->state, 12);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);

  const struct {
    int state, frames;
    std::int32_t command;
    int next;
  } commands[] = {{13, 400, 1, 14}, {14, 150, 2, 11}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.state);
    Enter(e, c.state);
    Step();
    EXPECT_EQ(e->counter2, c.command);
    Step(c.frames - 1);
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->counter2, c.command);
    Step();
    EXPECT_EQ(e->state, c.next);
    EXPECT_EQ(e->counter2, 0);
    EXPECT_EQ(e->stateTimer, 0);
  }
  EXPECT_EQ(e->animation, 2);
  EXPECT_EQ(e->phase, 0);
}

// With its turrets: they go by their own rule after the leave command and
// each lowers the count once; with none left the next decision sends out a
// new pair (the turrets never culled, as their data makes them).
TEST_F(Boss111Test, TheTurretCycleEndsWithTheCountBackAtZero) {
  EnemyPattern(2, 28).flags |= kNeverCulled;
  EnemyPattern(2, 29).flags |= kNeverCulled;
  CEnemy* e = HoveringBoss();
  ASSERT_NE(e, nullptr);
  e->work3 = 5000;  // no solid phase from the decision
  SeedRandom(3);
  std::vector<std::int32_t> entered;
  std::int32_t previous = e->state;
  for (int f = 0; f < 3000 && entered.size() < 8; ++f) {
    Step();
    ASSERT_GE(e->work2, 0);
    ASSERT_LE(e->work2, 2);
    if (e->state != previous && e->state != 10) entered.push_back(e->state);
    previous = e->state;
  }
  ASSERT_GE(entered.size(), 5u);
  // Out, fire, leave, solid (whatever the cooldown), then out again once
  // both turrets have gone.
  EXPECT_EQ(entered[0], 12);
  EXPECT_EQ(entered[1], 13);
  EXPECT_EQ(entered[2], 14);
  EXPECT_EQ(entered[3], 11);
  std::size_t again = 4;
  while (again < entered.size() && entered[again] != 12) ++again;
  ASSERT_LT(again, entered.size());
}

}  // namespace
