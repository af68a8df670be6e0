// Boss 124 and its first form 245: the gauge the form asks for, the hand-over
// at 140 hit points (also after one blow that takes the form below 1, and
// for a form that falls before it ever asked for the gauge), the form's own
// fight, the second phase's leap, dash and stream, and fights to the defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectStartsFrom;

// The form's hit points, other than the boss's own so that the gauge shows
// whose they are.
constexpr std::int16_t kFormHp = 250;

class Boss124Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    FormPattern().hitPoints = kFormHp;
    FormPattern().flags |= kNeverCulled;
  }

  Pattern& FormPattern() { return EnemyPattern(kObjectBank, 45); }

  // The boss of the first phase, with the form it spawned once that form
  // stands in its decision state and the gauge is on.
  CEnemy* FormInPlay(CEnemy** boss) {
    *boss = SpawnBoss(124, 100.0f, 100.0f);
    CEnemy* form = nullptr;
    for (int i = 0; i < 800 && !(form && form->state == 10 && (*boss)->phase == 2); ++i) {
      Step();
      if (!form) form = Find(245);
    }
    return form;
  }

  CEnemy* Find(int type) {
    for (CEnemy* o : Enemies().objects) {
      if (o->type == type) return o;
    }
    return nullptr;
  }

  // A form on the floor under a puppet, past its entrance, about to decide.
  CEnemy* FormDeciding(CEnemy** puppet) {
    *puppet = SpawnBoss(113, 256.0f, 100.0f);
    (*puppet)->SpawnChild(kObjectBank, 45, ViewX() + 256.0f, FloorY(), -1);
    CEnemy* form = Enemies().objects.back();
    Step();
    form->state = 10;
    form->stateTimer = 0;
    form->alpha = 255;
    form->harmful = form->shootable = 1;
    return form;
  }

  int Sounds(const harness::SpawnRecorder& rec, int number) {
    int n = 0;
    for (const auto& s : rec.trace.sounds) n += s.number == number;
    return n;
  }
};

// First frame: placed in the middle of the view, hidden, harmless, the input
// off. At its 11th update the first-phase music and the form, facing left.
// The form fades in, hops, lands (sound 5) and ten frames later asks for the
// gauge: on its next update the boss shows the form's 250 hit points and
// gives the input back. At 140 the form stops the music, falls, calls the
// marker 480 pixels above, and 270 updates later puts the boss in its place
// and goes, with the marker; the boss grows out of a flash to the second
// music and fights on with the form's 140 on the same gauge.
TEST_F(Boss124Test, FirstFormAsksForTheGaugeAndHandsOverAt140) {
  harness::SpawnRecorder rec;
  CEnemy* boss = SpawnBoss(124, 100.0f, 100.0f);
  Step();
  EXPECT_EQ(boss->x, ViewX() + 256.0f);
  EXPECT_EQ(boss->y, ViewY() + 250.0f);
  EXPECT_EQ(boss->alpha, 0);
  EXPECT_EQ(boss->harmful, 0);
  EXPECT_EQ(boss->shootable, 0);
  EXPECT_EQ(g_World.inputEnabled, 0);
  Step(10);
  ASSERT_EQ(rec.trace.enemies.size(), 2u);  // the boss itself, then its form
  const auto born = rec.trace.enemies[1];
  EXPECT_EQ(born.frame, 11);
  EXPECT_EQ(born.type, 245);
  EXPECT_EQ(born.parent, boss);
  EXPECT_EQ(born.direction, -1);
  EXPECT_EQ(born.x, boss->x);
  EXPECT_EQ(born.y, boss->y);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss02.ogg");
  CEnemy* form = Find(245);
  ASSERT_NE(form, nullptr);
  // Fades in by 2 an update from its first (in frame 11): fully visible on
  // its 127th; then it waits and hops in at 4 across and 7.5 up.
  EXPECT_EQ(form->alpha, 2);
  Step(125);
  EXPECT_EQ(form->alpha, 252);
  EXPECT_EQ(form->phase, 0);
  Step();
  EXPECT_EQ(form->alpha, 255);
  EXPECT_EQ(form->phase, 1);
  ASSERT_TRUE(StepUntil([&] { return form->phase == 2; }, 100));
  EXPECT_EQ(form->vx, 4.0f);
  EXPECT_EQ(form->vy, -7.5f);

  ASSERT_TRUE(StepUntil([&] { return boss->phase == 2; }, 600));
  EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
  EXPECT_EQ(g_World.display.gaugeMaximum, kFormHp);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(form->alpha, 255);
  EXPECT_EQ(form->state, 10);
  std::int64_t landed = 0;
  for (const auto& s : rec.trace.sounds) {
    if (s.number == 5) landed = s.frame;
  }
  EXPECT_EQ(rec.trace.frame - landed, 11);
  EXPECT_EQ(boss->state, 0);

  rec.trace.Clear();
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 200));
  Damage(form, static_cast<std::int16_t>(form->hp - 140));
  Step();
  EXPECT_EQ(form->state, 20);
  EXPECT_EQ(form->vy, -5.0f + 0.5f);  // the fall's hop, with its first frame of gravity
  EXPECT_EQ(boss->hp, 140);
  ASSERT_FALSE(rec.trace.music.empty());
  EXPECT_EQ(rec.trace.music.back().path, "");
  std::int64_t marked = 0;
  const CEnemy* marker = nullptr;
  float formX = 0.0f, formY = 0.0f;
  std::int8_t formD = 0;
  for (int i = 0; i < 600; ++i) {
    formX = form->x, formY = form->y, formD = form->direction;
    Step();
    for (const auto& o : rec.EnemiesIn(rec.trace.frame)) {
      if (o.type != 248) continue;
      marked = rec.trace.frame;
      marker = o.enemy;
      EXPECT_EQ(o.x, form->x);
      EXPECT_EQ(o.y, form->y - 480.0f);
      EXPECT_EQ(o.direction, 1);
    }
    if (boss->phase == 3) break;
    EXPECT_EQ(boss->state, 0);
  }
  ASSERT_NE(marked, 0);
  EXPECT_EQ(rec.trace.frame - marked, 270);
  EXPECT_EQ(boss->x, formX);
  EXPECT_EQ(boss->y, formY);
  EXPECT_EQ(boss->direction, formD);
  EXPECT_EQ(boss->alpha, 255);
  EXPECT_EQ(Find(245), nullptr);
  EXPECT_FALSE(Alive(marker));

  Step();
  EXPECT_EQ(boss->state, 1);
  EXPECT_FLOAT_EQ(boss->scale, 0.5f);
  Step();
  EXPECT_EQ(rec.trace.music.back().path, "data/BGM/boss08.ogg");
  EXPECT_EQ(rec.SoundsIn(rec.trace.frame), std::vector<std::int32_t>{45});
  EXPECT_EQ(boss->animation, 10);
  int frames = 1;
  bool blinked = false;
  while (boss->state == 1 && frames < 200) {
    EXPECT_EQ(boss->shootable, 0);
    EXPECT_LE(boss->scale, 1.1f);
    Step();
    ++frames;
    blinked = blinked || boss->alpha == 0;
  }
  EXPECT_TRUE(blinked);
  EXPECT_GT(frames, 88);
  EXPECT_LT(frames, 95);
  EXPECT_EQ(boss->state, 10);
  EXPECT_EQ(boss->harmful, 1);
  EXPECT_EQ(boss->shootable, 1);
  EXPECT_NEAR(boss->scale, 1.0f, 0.011f);
  EXPECT_EQ(boss->alpha, 255);
  EXPECT_EQ(boss->hp, 140);
  EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
}

// One blow takes the form from above 140 to below 1: the form still falls
// and hands over, the boss does not start its defeat while the form fights,
// and the defeat that follows the hand-over runs to its end: item 10, the
// input back, the boss gone.
TEST_F(Boss124Test, OneBlowBelowOneStillHandsOverThenTheDefeatEnds) {
  CEnemy* boss = nullptr;
  CEnemy* form = FormInPlay(&boss);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(StepUntil([] { return g_World.stageState == StageState::Play; }, 200));
  harness::SpawnRecorder rec;
  Damage(form, 300);
  ASSERT_EQ(form->hp, kFormHp - 300);
  bool handedOver = false;
  for (int i = 0; i < 400 && !handedOver; ++i) {
    Step();
    handedOver = boss->phase == 3 || boss->state != 0;
    if (!handedOver) {
      EXPECT_EQ(boss->state, 0);
    }
  }
  ASSERT_TRUE(handedOver);
  EXPECT_LT(boss->hp, 1);
  Step(2);
  EXPECT_EQ(boss->state, 20);
  bool gone = false;
  for (int i = 0; i < 1000 && !gone; ++i) {
    Step();
    gone = !Alive(boss);
  }
  ASSERT_TRUE(gone);
  ASSERT_EQ(rec.trace.drops.size(), 1u);
  EXPECT_EQ(rec.trace.drops[0].kind, 10);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
}

// A form with 140 hit points or fewer falls at birth and never asks for the
// gauge: the boss takes the gauge and gives the input back when it takes
// over. At 100 or fewer the form makes bullets rain every 30 frames from the
// top of the view.
TEST_F(Boss124Test, FormThatFallsAtOnceStillGivesTheControlsBack) {
  FormPattern().hitPoints = 100;
  harness::SpawnRecorder rec;
  CEnemy* boss = SpawnBoss(124, 100.0f, 100.0f);
  ASSERT_TRUE(StepUntil([&] { return boss->state == 1; }, 800));
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
  EXPECT_EQ(boss->hp, 100);
  ASSERT_GE(rec.trace.bullets.size(), 9u);
  std::int64_t previous = 0;
  for (const auto& b : rec.trace.bullets) {
    EXPECT_EQ(b.pattern, 13);
    EXPECT_EQ(b.kind, 13);
    EXPECT_EQ(b.damage, 5);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_FLOAT_EQ(b.y, ViewY() + 64.0f);
    EXPECT_GE(b.x, ViewX() + 32.0f);
    EXPECT_LE(b.x, ViewX() + 479.0f);
    if (previous != 0) {
      EXPECT_EQ(b.frame - previous, 30);
    }
    previous = b.frame;
  }
}

// The form's decisions, 16 frames after it enters state 10: 33% run and
// shoot, a fresh 50% hops, otherwise again 6 frames later. The run shoots at
// 40, 80 and 120 (pattern 43, 24 up, 20 out, speed 7, damage 4, kind 0, sound
// 16) and ends at 160; the hops are three, 11 frames on the ground between
// them, shooting ahead every 15 or 19 frames in the air.
TEST_F(Boss124Test, FirstFormRunsOrHopsAndShootsAhead) {
  CEnemy* puppet = nullptr;
  CEnemy* form = FormDeciding(&puppet);
  Step(15);
  SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 >= 50; });
  Step();
  EXPECT_EQ(form->state, 10);
  EXPECT_EQ(form->stateTimer, 10);
  Step(5);
  SeedWhere(1, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 < 33; });
  harness::SpawnRecorder rec;
  Step();
  ASSERT_EQ(form->state, 11);
  EXPECT_EQ(form->animation, 4);
  std::map<int, Place> at;  // where the form stood as each frame began
  std::map<int, std::int8_t> facing;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (form->state == 11) {
          EXPECT_EQ(form->vx, 2.5f * static_cast<float>(form->direction));  // runs at 2.5
        }
        at[static_cast<int>(rec.trace.frame) + 1] = {form->x, form->y};
        facing[static_cast<int>(rec.trace.frame) + 1] = form->direction;
        return form->state == 10;
      },
      300));
  EXPECT_EQ(rec.trace.frame, 1 + 161);
  ASSERT_EQ(rec.trace.bullets.size(), 3u);
  const int shotAt[] = {41, 81, 121};
  for (int i = 0; i < 3; ++i) {
    const auto& b = rec.trace.bullets[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.frame, 1 + shotAt[i]);
    EXPECT_EQ(b.pattern, 43);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.damage, 4);
    EXPECT_EQ(b.speed, 7.0f);
    EXPECT_EQ(b.angle, 90.0f - 90.0f * static_cast<float>(facing[static_cast<int>(b.frame)]));  // ahead
    ExpectStartsFrom(b, at[static_cast<int>(b.frame)].x, at[static_cast<int>(b.frame)].y - 24.0f, 20.0f);
    EXPECT_EQ(rec.SoundsIn(b.frame), std::vector<std::int32_t>{16});
  }
  EXPECT_EQ(puppet->hp, form->hp);

  // Hops.
  ASSERT_TRUE(StepUntil([&] { return form->stateTimer == 15; }, 100));
  SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 < 50; });
  Step();
  ASSERT_EQ(form->state, 12);
  rec.trace.Clear();
  Step();  // the first hop: 1.5 across, 10 up, then 0.51 of gravity a frame
  EXPECT_EQ(std::fabs(form->vx), 1.5f);
  const float vy = form->vy;
  EXPECT_TRUE(vy == -10.0f || vy == -10.0f + 0.51f) << vy;
  Step();
  EXPECT_FLOAT_EQ(form->vy - vy, 0.51f);
  int grounded = 0, landings = 0;
  bool wasGrounded = false;
  at.clear();
  while (form->state == 12 && grounded < 400) {
    at[static_cast<int>(rec.trace.frame) + 1] = {form->x, form->y};
    Step();
    const bool onFloor = form->state == 12 && form->phase == 2;
    landings += onFloor && !wasGrounded;
    grounded += onFloor;
    wasGrounded = onFloor;
  }
  EXPECT_EQ(landings, 3);
  EXPECT_EQ(grounded, 11 + 11 + 1);
  for (std::size_t i = 1; i < rec.trace.bullets.size(); ++i) {
    const auto gap = rec.trace.bullets[i].frame - rec.trace.bullets[i - 1].frame;
    EXPECT_TRUE(gap == 15 || gap == 19 || gap > 19) << gap;
  }
  EXPECT_GE(rec.trace.bullets.size(), 3u);
  for (const auto& b : rec.trace.bullets) {
    EXPECT_TRUE(b.angle == 0.0f || b.angle == 180.0f) << b.angle;
    ExpectStartsFrom(b, at[static_cast<int>(b.frame)].x, at[static_cast<int>(b.frame)].y - 20.0f, 20.0f);
  }
}

// The form's thresholds, each at its value and one above: at 140 it falls,
// from 100 it rains a bullet on every age divisible by 30, at a random
// place of the row 64 pixels below the view's top from 32 to 479 across.
TEST_F(Boss124Test, FirstFormFallsAt140AndRainsFrom100) {
  const struct {
    std::int16_t hp;
    std::int32_t age;
    std::uint32_t across;  // Random % 448
    bool falls, rains;
  } cases[] = {
      {141, 30, 0, false, false}, {140, 30, 0, true, false},  {101, 30, 0, true, false},
      {100, 30, 0, true, true},   {100, 30, 447, true, true}, {100, 31, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " hp at age " << c.age);
    ClearObjects();
    CEnemy* puppet = nullptr;
    CEnemy* form = FormDeciding(&puppet);
    form->hp = c.hp;
    form->age = c.age;
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return d[0] % 448 == c.across; });
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(form->state == 20, c.falls);
    ASSERT_EQ(rec.trace.bullets.size(), c.rains ? 1u : 0u);
    if (c.rains) {
      const auto& b = rec.trace.bullets[0];
      EXPECT_EQ(b.pattern, 13);
      EXPECT_EQ(b.kind, 13);
      EXPECT_EQ(b.x, ViewX() + 32.0f + static_cast<float>(c.across));
      EXPECT_EQ(b.y, ViewY() + 64.0f);
    }
  }
}

// A form without its boss has nobody to report to and goes at once, whether
// it never had one or its boss went first.
TEST_F(Boss124Test, FormWithoutItsBossGoes) {
  CEnemy* orphan = Spawn(kObjectBank, 45, ViewX() + 256.0f, FloorY(), -1);
  ASSERT_NE(orphan, nullptr);
  Step();
  EXPECT_FALSE(Alive(orphan));

  CEnemy* puppet = nullptr;
  CEnemy* form = FormDeciding(&puppet);
  Step(3);
  puppet->Release();
  Step(2);  // the boss goes in the first pass, the form in the second
  EXPECT_FALSE(Alive(form));
}

// The second phase: the leap (sound 50, 30 frames up, over the player's x at
// 55, falling from 61) lands with sound 35 and rains six bombs at 40 ... 90,
// 360 pixels above its feet; at 120 it dashes, or streams on a roll below 50.
TEST_F(Boss124Test, LeapComesDownOnThePlayerAndRainsBombs) {
  CEnemy* e = EnteredBoss(124);
  ASSERT_NE(e, nullptr);
  playerX_ = ViewX() + 150.0f;
  harness::SpawnRecorder rec;
  Step(31);
  EXPECT_EQ(e->state, 10);
  Step();
  ASSERT_EQ(e->state, 11);
  EXPECT_EQ(e->animation, 2);
  Step();
  EXPECT_EQ(rec.SoundsIn(rec.trace.frame), std::vector<std::int32_t>{50});
  EXPECT_EQ(e->vy, -15.0f);
  // Hangs from its 30th frame, moves over the player at 55, falls from 61
  // gathering 1 a frame.
  ASSERT_TRUE(StepUntil([&] { return e->timer2 == 30; }, 100));
  EXPECT_EQ(e->vy, 0.0f);
  Step(30);  // timer2 60
  EXPECT_EQ(e->vy, 0.0f);
  EXPECT_EQ(e->x, Player().x);
  Step();
  EXPECT_EQ(e->vy, 1.0f);
  Step();
  EXPECT_EQ(e->vy, 2.0f);
  ASSERT_TRUE(StepUntil([&] { return e->phase == 1; }, 200));
  EXPECT_EQ(e->x, Player().x);
  EXPECT_EQ(e->y, FloorY());
  EXPECT_EQ(e->animation, 3);
  EXPECT_EQ(rec.SoundsIn(rec.trace.frame), std::vector<std::int32_t>{35});
  const std::int64_t landed = rec.trace.frame;
  ASSERT_TRUE(StepUntil([&] { return e->state != 11; }, 200));
  EXPECT_EQ(rec.trace.frame - landed, 121);
  std::vector<std::int64_t> bombs;
  for (const auto& o : rec.trace.enemies) {
    EXPECT_EQ(o.type, 247);
    EXPECT_EQ(o.direction, 1);
    EXPECT_EQ(o.y, FloorY() - 360.0f);
    EXPECT_GE(o.x, ViewX() + 64.0f);
    EXPECT_LT(o.x, ViewX() + 64.0f + 386.0f);
    bombs.push_back(o.frame - landed);
  }
  EXPECT_EQ(bombs, (std::vector<std::int64_t>{41, 51, 61, 71, 81, 91}));
  EXPECT_EQ(e->counter, 0);
}

// The dash: at 45 it faces the player and runs at 10 pixels a frame, marked
// by phase 10 for the bombs, until a wall stops it; then sound 35, a rebound
// (3 back, 6 up), a landing and 31 frames before it decides again.
TEST_F(Boss124Test, DashRunsToTheWallAndRebounds) {
  CEnemy* e = EnteredBoss(124, 256.0f);
  ASSERT_NE(e, nullptr);
  Enter(e, 12);
  harness::SpawnRecorder rec;
  Step(45);
  EXPECT_EQ(e->vx, 0.0f);
  Step();
  EXPECT_EQ(e->phase, 10);
  EXPECT_EQ(e->vx, -10.0f);
  ASSERT_TRUE(StepUntil([&] { return e->phase != 10; }, 100));
  EXPECT_EQ(e->vx, 3.0f);
  EXPECT_EQ(e->vy, -6.0f);
  EXPECT_LE(e->x, ViewX() + 32.0f + 64.0f);
  EXPECT_EQ(Sounds(rec, 35), 1);
  ASSERT_TRUE(StepUntil([&] { return e->phase == 3; }, 100));
  EXPECT_EQ(e->y, FloorY());
  const std::int64_t landed = rec.trace.frame;
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
  EXPECT_EQ(rec.trace.frame - landed, 31);
}

// The stream: from its 60th frame 120 pattern-49 shots of kind 9 straight
// ahead at speed 15 (damage 7) from 62 pixels ahead and 81 up, sound 18 every
// fifth; unshootable meanwhile, back to state 10 once the count passes 150.
TEST_F(Boss124Test, StreamShootsAheadUnshootable) {
  CEnemy* e = EnteredBoss(124);
  ASSERT_NE(e, nullptr);
  Enter(e, 13);
  harness::SpawnRecorder rec;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!rec.trace.bullets.empty() && rec.trace.frame < 61 + 120) {
          EXPECT_EQ(e->shootable, 0) << rec.trace.frame;
        }
        return e->state == 10;
      },
      400));
  EXPECT_EQ(rec.trace.frame, 61 + 151);
  ASSERT_EQ(rec.trace.bullets.size(), 120u);
  EXPECT_EQ(rec.trace.bullets[0].frame, 61);
  for (const auto& b : rec.trace.bullets) {
    EXPECT_EQ(b.pattern, 49);
    EXPECT_EQ(b.kind, 9);
    EXPECT_EQ(b.damage, 7);
    EXPECT_EQ(b.speed, 15.0f);
    EXPECT_EQ(b.angle, 180.0f);
    EXPECT_EQ(b.x, e->x - 62.0f);
    EXPECT_EQ(b.y, e->y - 81.0f);
  }
  EXPECT_EQ(Sounds(rec, 18), 24);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->animation, 1);
}

}  // namespace
