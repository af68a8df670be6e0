// Boss 108 over its perches: the perch numbers, the leaps between perches
// (targets, flight times, where they land), the apex shots, the follow-up
// after a leap, the decision, the upward sweep, the leap to the middle with
// its fast shot, the missiles and their cooldown, the final leaps, and a
// seeded fight to the defeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/stage/stage_data.h"
#include "tests/enemies/boss_arenas.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

// A perch: where the boss stands on it (from the view's top-left corner).
struct Perch {
  float x, feet;
  std::int32_t number;
};
// Ledges of 64 pixels stepping down from each wall to the bottom perch in
// the middle: feet at 287, 319, 351 (bands A, B, C) on each side, 383 (D)
// in the middle.
constexpr Perch kPerches[] = {{64.0f, 287.0f, 1},  {128.0f, 319.0f, 2}, {192.0f, 351.0f, 3}, {256.0f, 383.0f, 4},
                              {320.0f, 351.0f, 5}, {384.0f, 319.0f, 6}, {448.0f, 287.0f, 7}};

const Perch& PerchNumber(std::int32_t n) { return kPerches[n - 1]; }

class Boss108Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    BuildPerches(*this);
    playerX_ = ViewX() + 112.0f;  // on the left B ledge
    Player().y = ViewY() + 319.0f;
    Player().vy = 0.0f;
  }

  // A boss standing in state 10 at a place with a perch number.
  CEnemy* PerchedBoss(float fromLeft, float feet, std::int32_t perch) {
    CEnemy* e = SpawnBoss(108, fromLeft, feet);
    if (!e) return nullptr;
    e->age = 1;
    e->state = 10;
    e->work2 = perch;
    e->SetAnimation(1);
    enemy_rules::FacePlayer(*e);
    g_World.display.AttachBossGauge(&e->hp);
    return e;
  }
  CEnemy* PerchedBoss(std::int32_t perch) {
    const Perch& p = PerchNumber(perch);
    return PerchedBoss(p.x, p.feet, perch);
  }

  float Feet(const CEnemy* e) { return e->y - ViewY(); }
  float FromLeft(const CEnemy* e) { return e->x - ViewX(); }
};

// Landing in a leap numbers the perch by its band and side; the middle
// (s = 256) counts as left; outside the bands the number stays.
TEST_F(Boss108Test, PerchNumbersByBandAndSide) {
  SetSolid(7, 8, true), SetSolid(8, 8, true);  // a block above band A in the middle: feet 255
  const struct {
    float fromLeft, feet;
    std::int32_t before, after;
  } cases[] = {
      {64, 287, 0, 1},  {128, 319, 0, 2}, {192, 351, 0, 3}, {256, 255, 6, 6}, {320, 351, 0, 5},
      {384, 319, 0, 6}, {448, 287, 0, 7}, {100, 287, 0, 1}, {140, 319, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromLeft << ", " << c.feet);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.fromLeft, c.feet - 20.0f, c.before);  // coming down onto it
    ASSERT_NE(e, nullptr);
    Enter(e, 11);
    e->stateTimer = 5;  // past the take-off
    e->vy = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return e->vy == 0.0f; }, 30));
    EXPECT_EQ(Feet(e), c.feet);
    EXPECT_EQ(e->work2, c.after);
  }
  // The middle with a ledge in band A: left at 256, right at 257.
  SetSolid(7, 8, false), SetSolid(8, 8, false), SetSolid(7, 9, true), SetSolid(8, 9, true);
  for (const auto& [fromLeft, perch] : {std::pair{256.0f, 1}, std::pair{257.0f, 7}}) {
    ClearObjects();
    CEnemy* e = PerchedBoss(fromLeft, 267.0f, 0);
    ASSERT_NE(e, nullptr);
    Enter(e, 11);
    e->stateTimer = 5;
    e->vy = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return e->vy == 0.0f; }, 30));
    EXPECT_EQ(e->work2, perch) << fromLeft;
  }
}

// The perch leap's take-off: vy -14, vx to the chosen target over the
// flight time of the band it leaves from; left perches (and perch 0) leap
// right keeping their facing, right perches leap left and face the leap;
// the bottom perch rolls twice and always leaps left; outside the bands
// the boss leaps straight up.
TEST_F(Boss108Test, PerchLeapTakeOff) {
  SetSolid(7, 8, true), SetSolid(8, 8, true);  // feet 255 in the middle: no band
  const struct {
    const char* what;
    float fromLeft, feet;
    std::int32_t perch;
    std::vector<std::uint32_t> choices;  // Random() % 3, in order
    float target, frames;                // frames 0: vx stays 0
    std::int8_t direction;               // preset -1 or +1 before the take-off
    std::int8_t after;
  } cases[] = {
      {"1, near", 64, 287, 1, {0}, 320, 60, -1, -1},
      {"1, far", 64, 287, 1, {2}, 448, 56, -1, -1},
      {"2", 128, 319, 2, {1}, 384, 56, 1, 1},
      {"3", 192, 351, 3, {2}, 448, 51, 1, 1},
      {"5", 320, 351, 5, {0}, 192, 56, 1, -1},
      {"6", 384, 319, 6, {1}, 128, 56, 1, -1},
      {"7", 448, 287, 7, {2}, 64, 56, 1, -1},
      {"4 rolls twice", 256, 383, 4, {2, 0}, 192, 53, 1, -1},
      {"4, far", 256, 383, 4, {0, 2}, 64, 48, 1, -1},
      {"0 on the right leaps right", 448, 287, 0, {1}, 384, 58, 1, 1},
      {"outside the bands", 256, 255, 2, {1}, 0, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.fromLeft, c.feet, c.perch);
    ASSERT_NE(e, nullptr);
    e->direction = c.direction;
    SeedWhere(static_cast<int>(c.choices.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < c.choices.size(); ++i)
        if (d[i] % 3 != c.choices[i]) return false;
      return true;
    });
    const float x0 = e->x;
    Enter(e, 11);
    Step();
    const float vx = c.frames == 0.0f ? 0.0f : (c.target + ViewX() - x0) / c.frames;
    EXPECT_NEAR(e->vx, vx, 1e-4f);
    EXPECT_EQ(e->vy, -13.5f);
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->counter, static_cast<std::int32_t>(c.choices.back()));
    EXPECT_EQ(e->direction, c.after);
  }
}

// Every leap from every perch: vx to the target over the flight time of
// its band and choice, and the landing on the perch it aimed at (the flight
// times fit ledges 64 pixels wide, stepping 32 pixels down toward the
// middle).
TEST_F(Boss108Test, EveryPerchLeapLandsOnItsTarget) {
  const std::int32_t rightTargets[] = {5, 6, 7}, leftTargets[] = {3, 2, 1};
  // Flight frames by band (A-D) and choice.
  const float frames[4][3] = {{60, 58, 56}, {58, 56, 53}, {56, 53, 51}, {53, 51, 48}};
  const int bandOf[] = {0, 0, 1, 2, 3, 2, 1, 0};  // by perch number
  for (std::int32_t from = 1; from <= 7; ++from) {
    for (std::uint32_t choice = 0; choice < 3; ++choice) {
      SCOPED_TRACE(testing::Message() << "perch " << from << " choice " << choice);
      ClearObjects();
      CEnemy* e = PerchedBoss(from);
      ASSERT_NE(e, nullptr);
      const int draws = from == 4 ? 2 : 1;
      SeedWhere(draws, [&](const std::vector<std::uint32_t>& d) { return d[draws - 1] % 3 == choice; });
      const float x0 = e->x;
      Enter(e, 11);
      Step();
      const std::int32_t target = from < 4 ? rightTargets[choice] : leftTargets[choice];
      EXPECT_NEAR(e->vx, (ViewX() + PerchNumber(target).x - x0) / frames[bandOf[from]][choice], 1e-4f);
      ASSERT_TRUE(StepUntil([&] { return e->vy == 0.0f && e->vx == 0.0f; }, 120));
      EXPECT_EQ(e->work2, target);
      EXPECT_EQ(Feet(e), PerchNumber(target).feet);
      EXPECT_NEAR(FromLeft(e), PerchNumber(target).x, 16.0f);
    }
  }
}

// At the top of a perch leap: half the time the sideways pair P1 (kind 42,
// no sound), else up to six upward shots P2 (kind 39, sound 21) on frames
// whose stateTimer ends in 3 or 8 while in the air.
TEST_F(Boss108Test, PerchLeapApexShots) {
  for (const bool pair : {true, false}) {
    SCOPED_TRACE(pair);
    ClearObjects();
    CEnemy* e = PerchedBoss(1);
    ASSERT_NE(e, nullptr);
    // The target (near: 60 frames of flight), then the apex roll.
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return d[0] % 3 == 0 && (d[1] % 100 < 50) == pair; });
    harness::SpawnRecorder rec;
    Enter(e, 11);
    ASSERT_TRUE(StepUntil([&] { return e->state != 11; }, 120));
    std::vector<SpawnTrace::Bullet> own;
    for (const auto& b : rec.trace.bullets)
      if (b.firer == e) own.push_back(b);
    if (pair) {
      ASSERT_EQ(own.size(), 2u);
      for (const auto& b : own) {
        EXPECT_EQ(b.frame, 28);  // vy -14 rises to 0 in 28 frames
        EXPECT_EQ(b.pattern, 34);
        EXPECT_EQ(b.kind, 42);
        EXPECT_EQ(b.speed, 8.0f);
        EXPECT_EQ(b.damage, 4);
      }
      EXPECT_EQ(own[0].angle, 0.0f);
      EXPECT_EQ(own[1].angle, 180.0f);
      for (const auto& s : rec.trace.sounds) EXPECT_NE(s.number, 21);
    } else {
      ASSERT_EQ(own.size(), 6u);
      for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(own[i].frame, 29 + 5 * static_cast<int>(i));
        EXPECT_EQ(own[i].pattern, 34);
        EXPECT_EQ(own[i].kind, 39);
        EXPECT_EQ(own[i].speed, 12.0f);
        EXPECT_EQ(own[i].damage, 5);
        EXPECT_EQ(own[i].angle, -90.0f);
        EXPECT_EQ(rec.SoundsIn(own[i].frame), std::vector<std::int32_t>{21});
      }
    }
    EXPECT_EQ(e->counter2, 0);
  }
}

// After a perch leap's landing and 11 grounded frames, a chain of fresh
// rolls picks at once: the sweep, the leap to the middle (not from the
// bottom perch), or the missiles only while the cooldown is exactly 0;
// else the boss waits in state 10. An attack starts from stateTimer 0 on
// the next frame; a wait counts the landing's frame as its first.
TEST_F(Boss108Test, FollowUpAfterAPerchLeap) {
  const struct {
    const char* what;
    std::int32_t perch;
    std::int32_t work3;  // at the chain, after the frame's countdown
    Rolls rolls;
    int state;
    std::int32_t stateTimer;
  } cases[] = {
      {"sweep", 3, -9, {{30, true}}, 12, 0},
      {"middle", 3, -9, {{30, false}, {15, true}}, 13, 0},
      {"not from the bottom", 4, 0, {{30, false}, {15, true}, {95, true}}, 14, 0},
      {"missiles at exactly 0", 3, 0, {{30, false}, {15, false}, {95, true}}, 14, 0},
      {"not below 0", 3, -1, {{30, false}, {15, false}, {95, true}}, 10, 1},
      {"not above 0", 3, 1, {{30, false}, {15, false}, {95, true}}, 10, 1},
      {"nothing", 3, 0, {{30, false}, {15, false}, {95, false}}, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    Enter(e, 11);
    e->stateTimer = 40;  // standing after the leap, on its last grounded frame
    e->timer2 = 10;
    e->counter = 2;
    e->work3 = c.work3 + 1;
    ScriptRolls(c.rolls);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.stateTimer);
    EXPECT_EQ(e->timer2, 0);
    EXPECT_EQ(e->counter, 0);
    EXPECT_EQ(e->animation, 1);
    EXPECT_EQ(e->work2, c.perch);
  }
}

// The decision after its 31 frames: the final leaps at 60 hit points or
// less; the missiles once the cooldown is below 1; the perch leap; the
// sweep; the leap to the middle (never from the bottom perch); else the
// short pause.
TEST_F(Boss108Test, DecisionLinks) {
  const struct {
    const char* what;
    std::int16_t hp;
    std::int32_t work3;  // at the decision, after its countdown
    std::int32_t perch;
    Rolls rolls;
    int state;
    int animation;
  } cases[] = {
      {"final", 60, -9, 3, {}, 15, 1},
      {"missiles", 61, 0, 3, {{35, true}}, 14, 1},
      {"cooling", 280, 1, 3, {{35, true}, {35, true}}, 11, 6},
      {"leap", 280, -9, 3, {{35, false}, {35, true}}, 11, 6},
      {"sweep", 280, -9, 3, {{35, false}, {35, false}, {20, true}}, 12, 1},
      {"middle", 280, -9, 3, {{35, false}, {35, false}, {20, false}, {15, true}}, 13, 1},
      {"not from the bottom", 280, -9, 4, {{35, false}, {35, false}, {20, false}, {15, true}}, 10, 1},
      {"pause", 280, -9, 3, {{35, false}, {35, false}, {20, false}, {15, false}}, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    e->stateTimer = 31;
    e->timer2 = e->phase = e->counter = 5;
    e->hp = c.hp;
    e->work3 = c.work3 + 1;
    ScriptRolls(c.rolls);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.state == 10 ? 10 : 0);
    EXPECT_EQ(e->animation, c.animation);
    if (c.state == 15) {
      EXPECT_EQ(e->timer2, 0);
      EXPECT_EQ(e->phase, 0);
      EXPECT_EQ(e->counter, 0);
    }
  }
}

// State 12: eight upward shots P3 five frames apart leaning toward the
// facing side (sound 21, animation 11), animation 1 on frames ending in 9;
// at 60 a roll: the perch leap at once, or state 10 from 30.
TEST_F(Boss108Test, UpwardSweep) {
  const struct {
    std::int32_t perch;
    float d;
    bool leapsOn;
  } cases[] = {{1, 1.0f, true}, {6, -1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Enter(e, 12);
    Step();
    EXPECT_EQ(e->direction, c.d > 0 ? 1 : -1);
    Step(3);
    EXPECT_EQ(e->animation, 11);
    Step(6);
    EXPECT_EQ(e->animation, 1);
    Step(50);
    std::vector<SpawnTrace::Bullet> own;  // the upward shots fire their own later
    for (const auto& b : rec.trace.bullets)
      if (b.firer == e) own.push_back(b);
    ASSERT_EQ(own.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
      const auto& b = own[i];
      const float c5 = 5.0f * static_cast<float>(i);
      const float angle = c.d > 0 ? -85.0f + c5 : -95.0f - c5;
      EXPECT_EQ(b.frame, 4 + 5 * static_cast<int>(i));
      EXPECT_EQ(b.pattern, 34);
      EXPECT_EQ(b.kind, 39);
      EXPECT_EQ(b.speed, 12.0f);
      EXPECT_EQ(b.damage, 5);
      EXPECT_FLOAT_EQ(b.angle, angle);
      EXPECT_NEAR(b.x, e->x + CosDeg(angle) * 30.0f, 1e-3f);
      EXPECT_NEAR(b.y, e->y - 16.0f + SinDeg(angle) * 30.0f, 1e-3f);
      EXPECT_EQ(rec.SoundsIn(b.frame), std::vector<std::int32_t>{21});
    }
    // Frame 61 is stateTimer 60; the upward shots' own draws are cleared.
    g_World.enemyBulletList->Clear();
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return (d[0] % 100 < 50) == c.leapsOn; });
    EXPECT_EQ(e->state, 12);
    Step();
    EXPECT_EQ(e->state, c.leapsOn ? 11 : 10);
    EXPECT_EQ(e->stateTimer, c.leapsOn ? 0 : 30);
    EXPECT_EQ(e->animation, c.leapsOn ? 6 : 1);
    EXPECT_EQ(e->counter, 0);
  }
}

// State 13: a leap to the middle timed by the height it leaves from, put on
// view x + 256 when it lands (perch 4), 11 grounded frames, then the fast
// shot P4 (kind 40, sound 26) 30 frames later and state 10 after 61.
TEST_F(Boss108Test, LeapToTheMiddleAndFastShot) {
  const struct {
    std::int32_t perch;
    float frames;
  } cases[] = {{1, 58.0f}, {2, 56.0f}, {3, 53.0f}, {5, 53.0f}, {7, 58.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perch);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    const float x0 = e->x;
    harness::SpawnRecorder rec;
    Enter(e, 13);
    Step();
    EXPECT_NEAR(e->vx, (ViewX() + 256.0f - x0) / c.frames, 1e-4f);
    EXPECT_EQ(e->vy, -13.5f);
    EXPECT_EQ(e->direction, c.perch < 4 ? 1 : -1);
    ASSERT_TRUE(StepUntil([&] { return e->phase == 1; }, 120));
    EXPECT_EQ(FromLeft(e), 256.0f);
    EXPECT_EQ(Feet(e), 383.0f);
    EXPECT_EQ(e->work2, 4);
    const std::int64_t grounded = rec.trace.frame;
    Step(31);
    ASSERT_EQ(rec.trace.bullets.size(), 1u);
    const auto& b = rec.trace.bullets[0];
    EXPECT_EQ(b.frame, grounded + 31);
    EXPECT_EQ(b.pattern, 34);
    EXPECT_EQ(b.kind, 40);
    EXPECT_EQ(b.speed, 15.0f);
    EXPECT_EQ(b.damage, 10);
    EXPECT_EQ(b.angle, -90.0f);
    EXPECT_NEAR(b.y, e->y - 26.0f, 1e-3f);
    EXPECT_EQ(rec.SoundsIn(b.frame), std::vector<std::int32_t>{26});
    EXPECT_EQ(e->animation, 11);
    Step(30);
    EXPECT_EQ(e->state, 13);
    Step();
    EXPECT_EQ(e->state, 10);
    EXPECT_EQ(e->stateTimer, 1);  // the end's frame is counted
  }
}

// A boss standing where no flight time is defined (on a floor below the
// bottom perch, or above the top band) leaps straight up instead of
// dividing by nothing, lands, and fires from the middle.
TEST_F(Boss108Test, LeapToTheMiddleFromNowhereStaysFinite) {
  for (const float feet : {447.0f, 255.0f}) {
    SCOPED_TRACE(feet);
    ClearObjects();
    if (feet == 447.0f) BuildArena();  // a flat floor below every band
    if (feet == 255.0f) SetSolid(3, 8, true), SetSolid(4, 8, true);
    CEnemy* e = PerchedBoss(128.0f, feet, 2);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Enter(e, 13);
    Step();
    EXPECT_EQ(e->vx, 0.0f);
    EXPECT_TRUE(Finite(e));
    ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 200));
    EXPECT_TRUE(Finite(e));
    EXPECT_EQ(FromLeft(e), 256.0f);
    std::size_t own = 0;
    for (const auto& b : rec.trace.bullets) own += b.firer == e;
    EXPECT_EQ(own, 1u);
    if (feet == 447.0f) BuildPerches(*this);
  }
}

// State 14: a high jump (vy -16), then three missiles 223 five frames apart
// from the apex on (45, 0 and -45 degrees facing right; 135, 180 and 225
// facing left), sound 23 each; the cooldown is held at 360 throughout.
TEST_F(Boss108Test, MissileJump) {
  const struct {
    std::int32_t perch;
    std::int8_t facing;
    float angles[3];
  } cases[] = {{1, 1, {45.0f, 0.0f, -45.0f}}, {6, -1, {135.0f, 180.0f, 225.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perch);
    ClearObjects();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Enter(e, 14);
    Step();
    EXPECT_EQ(e->vx, 0.0f);
    EXPECT_EQ(e->vy, -15.5f);
    EXPECT_EQ(e->animation, 6);
    for (int i = 0; i < 3; ++i) {
      const int frame = 36 + 5 * i;  // the apex at 32, then stateTimer 35, 40, 45
      Step(frame - static_cast<int>(rec.trace.frame));
      const auto missiles = rec.EnemiesIn(frame);
      ASSERT_EQ(missiles.size(), 1u) << frame;
      EXPECT_EQ(missiles[0].type, 223);
      EXPECT_EQ(missiles[0].parent, e);
      EXPECT_EQ(missiles[0].direction, 1);
      EXPECT_EQ(missiles[0].x, e->x);
      EXPECT_EQ(missiles[0].y, e->y - e->vy - 24.0f);
      EXPECT_EQ(e->direction, c.facing);
      EXPECT_EQ(e->aimAngle, c.angles[i]);
      EXPECT_EQ(e->animation, 10);
      EXPECT_EQ(rec.SoundsIn(frame), std::vector<std::int32_t>{23});
    }
    ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
    EXPECT_EQ(rec.trace.enemies.size(), 3u);
    EXPECT_EQ(e->work3, 360);
    EXPECT_EQ(e->stateTimer, 1);  // the end's frame is counted
    EXPECT_EQ(Feet(e), PerchNumber(c.perch).feet);
  }
}

// Once weak: a perch leap throwing two missiles on the way down (150 and
// 210 degrees facing left), then the fast shot from where it landed without
// the leap to the middle, then the decision, which leaps again.
TEST_F(Boss108Test, FinalLeapsOnceWeak) {
  CEnemy* e = PerchedBoss(6);
  ASSERT_NE(e, nullptr);
  e->hp = 60;
  e->stateTimer = 31;
  SeedWhere(1, [](const std::vector<std::uint32_t>& d) { return d[0] % 3 == 1; });  // to perch 2
  harness::SpawnRecorder rec;
  Step();
  ASSERT_EQ(e->state, 15);
  const std::int64_t start = rec.trace.frame;
  ASSERT_TRUE(StepUntil([&] { return e->state == 13; }, 120));
  ASSERT_EQ(rec.trace.enemies.size(), 2u);
  EXPECT_EQ(rec.trace.enemies[0].frame - start, 30);
  EXPECT_EQ(rec.trace.enemies[1].frame - start, 35);
  for (const auto& m : rec.trace.enemies) {
    EXPECT_EQ(m.type, 223);
    EXPECT_EQ(rec.SoundsIn(m.frame), std::vector<std::int32_t>{23});
  }
  EXPECT_EQ(e->aimAngle, 210.0f);
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->work2, 2);
  EXPECT_EQ(e->stateTimer, 1);
  EXPECT_EQ(e->phase, 1);
  const float x = e->x;
  rec.trace.Clear();
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
  EXPECT_EQ(e->x, x);      // no leap to the middle
  std::vector<int> kinds;  // the boss's own (the missiles leave trails)
  for (const auto& b : rec.trace.bullets)
    if (b.firer == e) kinds.push_back(b.kind);
  EXPECT_EQ(kinds, std::vector<int>{40});
  ASSERT_TRUE(StepUntil([&] { return e->state != 10; }, 40));
  EXPECT_EQ(e->state, 15);
}

// The final leap's missiles start along 30 and -30 degrees facing right,
// 150 and 210 facing left.
TEST_F(Boss108Test, FinalLeapMissileAnglesByFacing) {
  const struct {
    std::int32_t perch;
    float playerFromLeft;
    std::int8_t facing;
    float angles[2];
  } cases[] = {{2, 400.0f, 1, {30.0f, -30.0f}}, {6, 112.0f, -1, {150.0f, 210.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perch);
    ClearObjects();
    playerX_ = ViewX() + c.playerFromLeft;
    Step();
    CEnemy* e = PerchedBoss(c.perch);
    ASSERT_NE(e, nullptr);
    e->hp = 60;
    e->stateTimer = 31;
    harness::SpawnRecorder rec;
    std::vector<float> angles;
    for (int frame = 1; frame <= 120 && angles.size() < 2; ++frame) {
      Step();
      if (!rec.EnemiesIn(frame).empty()) {
        EXPECT_EQ(e->direction, c.facing);
        angles.push_back(e->aimAngle);
      }
    }
    EXPECT_EQ(angles, (std::vector<float>{c.angles[0], c.angles[1]}));
  }
}

}  // namespace
