// Boss 103: its decision, its attacks (entry state, the rolls that shape
// them, bullets, sounds, the frames until it decides again), the vanishing
// leap, the final volley with its burst signal and white flash, and a seeded
// fight to the defeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/util/math_tables.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss103Test : public BossFixture {
 protected:
  static bool HasAngle(const std::vector<float>& angles, float a) {
    return std::any_of(angles.begin(), angles.end(), [&](float x) { return std::fabs(x - a) < 0.01f; });
  }
};

// The decision after its 11-frame wait: at 80 hp or less the final volley
// without a roll; otherwise fresh rolls against 25, 25, 45, 70 (then 50 for
// the standing ring) and 95, or the short pause.
TEST_F(Boss103Test, DecisionLinks) {
  const struct {
    std::int16_t hp;
    std::vector<bool> pass;  // rolls in order
    int state;
    int animation;
  } cases[] = {
      {80, {true}, 20, 1},
      {81, {true}, 19, 6},
      {280, {false, true}, 11, 5},
      {280, {false, false, true}, 12, 1},
      {280, {false, false, false, true, true}, 14, 1},
      {280, {false, false, false, true, false}, 13, 1},
      {280, {false, false, false, false, true}, 15, 1},
      {81, {false, false, false, false, false}, 10, 1},
  };
  const std::uint32_t bounds[] = {25, 25, 45, 70, 95};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hp " << c.hp);
    ClearObjects();
    CEnemy* e = EnteredBoss(103);
    ASSERT_NE(e, nullptr);
    e->hp = c.hp;
    e->timer2 = 7;
    Step(11);
    SeedWhere(static_cast<int>(c.pass.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < c.pass.size(); ++i) {
        // After the 70 link passes, the next roll is the standing ring's 50.
        const std::uint32_t bound = (i == 4 && c.pass[3]) ? 50 : bounds[i];
        if ((d[i] % 100 < bound) != c.pass[i]) return false;
      }
      return true;
    });
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    if (c.state == 10) {
      EXPECT_EQ(e->stateTimer, 10);
    } else {
      EXPECT_EQ(e->stateTimer, 0);
    }
    if (c.state == 19) {
      EXPECT_EQ(e->timer2, 0);
    }
  }
}

// The shots of a jump or a stand: the diagonal fans D1 at the top of a
// -14 jump (their diagonals follow the facing), the ring R1 at the top of a
// -16 jump and the same ring standing at 15 frames; each with sound 32, then
// back to the full decision wait.
TEST_F(Boss103Test, JumpAndStandingShots) {
  const std::vector<float> fansLeft = {102.5f, 117.5f, 132.5f, 147.5f, -102.5f, -117.5f, -132.5f, -147.5f};
  const std::vector<float> fansRight = {32.5f, 47.5f, 62.5f, 77.5f, -32.5f, -47.5f, -62.5f, -77.5f};
  std::vector<float> ring;  // offsets from the aim
  for (int i = 0; i < 12; ++i) ring.push_back(-165.0f + 30.0f * static_cast<float>(i));
  const std::map<float, int> fanSpeeds = {{3.0f, 8}, {5.0f, 8}}, ringSpeeds = {{4.0f, 12}};
  struct Case {
    const char* what;
    int state;
    float bossAt, playerAt;  // from the view's left edge
    int jitterDraws;         // draws before the take-off's vx rolls
    int vxLink;              // the first of the vx chain's rolls (< 25, 50, 75) to pass; 3 none
    float vx;                // at the take-off (0 standing)
    int shotFrame, count;
    bool aimed;  // angles are offsets from the aim
    const std::vector<float>* angles;
    const std::map<float, int>* speeds;
    int shotAnimation;
  };
  const Case cases[] = {
      {"fans facing left", 12, 384.0f, 96.0f, 0, 0, 2.0f, 39, 16, false, &fansLeft, &fanSpeeds, 10},
      {"fans facing right", 12, 100.0f, 240.0f, 0, 3, 2.0f, 39, 16, false, &fansRight, &fanSpeeds, 10},
      {"ring, short hop back", 13, 384.0f, 96.0f, 10, 0, 1.0f, 43, 12, true, &ring, &ringSpeeds, 10},
      {"ring, long hop back", 13, 384.0f, 96.0f, 10, 1, 1.5f, 43, 12, true, &ring, &ringSpeeds, 10},
      {"ring, far forward", 13, 384.0f, 96.0f, 10, 3, -2.0f, 43, 12, true, &ring, &ringSpeeds, 10},
      {"standing ring", 14, 384.0f, 96.0f, 0, -1, 0.0f, 16, 12, true, &ring, &ringSpeeds, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    playerX_ = ViewX() + c.playerAt;
    CEnemy* e = EnteredBoss(103, c.bossAt);
    ASSERT_NE(e, nullptr);
    Step();  // faces the player
    const std::uint32_t chain[] = {25, 50, 75};
    const int rolls = c.vxLink < 0 ? 0 : std::min(c.vxLink + 1, 3);
    SeedWhere(c.jitterDraws + rolls, [&](const std::vector<std::uint32_t>& d) {
      for (int i = 0; i < rolls; ++i) {
        const bool pass = d[static_cast<std::size_t>(c.jitterDraws + i)] % 100 < chain[i];
        if (pass != (i == c.vxLink)) return false;
      }
      return true;
    });
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    Step(11);
    EXPECT_EQ(e->vx, c.vx);
    Step(c.shotFrame - 11);
    // The boss's own bullets (a kind-17 bullet that meets the floor splits
    // into a parentless one).
    const auto bullets = Own(rec, c.shotFrame, e);
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(e->animation, c.shotAnimation);
    ASSERT_EQ(rec.SoundsIn(c.shotFrame).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(c.shotFrame)[0], 32);
    const float aim = AimFrom(e->x - e->vx, e->y);
    for (const auto& b : bullets) {
      EXPECT_EQ(b.pattern, 16);
      EXPECT_EQ(b.kind, 17);
      EXPECT_EQ(b.damage, 3);
      const float angle = b.angle - (c.aimed ? aim : 0.0f);
      EXPECT_TRUE(HasAngle(*c.angles, angle)) << angle;
    }
    EXPECT_EQ(SpeedCounts(bullets), *c.speeds);
    int back = 0;
    for (int frame = c.shotFrame + 1; frame < c.shotFrame + 200 && back == 0; ++frame) {
      Step();
      if (e->state == 10) back = frame;
    }
    ASSERT_GT(back, 0);
    std::size_t own = 0;
    for (const auto& b : rec.trace.bullets) own += b.firer == e;
    EXPECT_EQ(own, bullets.size());  // nothing else, and the shot fires once
    EXPECT_EQ(e->animation, 1);
    EXPECT_EQ(e->stateTimer, 1);  // set to 0, counted on that frame
    if (c.state == 14) {
      EXPECT_EQ(back, 31);
    }
  }
}

// State 15: straight up at -16; at the top emitters E1 and E2 (kind 18 at
// -45 and 135, kind 19 at 45 and 225, speed 1, harmless) with sound 37; it
// hangs 30 frames and, on the frame the hang has counted down to 1, fires
// the stream T1 (five 3-bullet fans at 4.0 to 5.0) with sound 32.
TEST_F(Boss103Test, EmittersThenAStreamFromTheTop) {
  CEnemy* e = EnteredBoss(103);
  ASSERT_NE(e, nullptr);
  e->work1 = 9;  // whatever the last attack left
  harness::SpawnRecorder rec;
  Enter(e, 15);
  Step(11);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->vy, -16.0f);
  Step(32);
  const auto emitters = rec.BulletsIn(43);
  ASSERT_EQ(emitters.size(), 4u);
  const struct {
    float angle;
    int kind;
  } expected[] = {{-45.0f, 18}, {135.0f, 18}, {45.0f, 19}, {225.0f, 19}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(emitters[i].pattern, 20);
    EXPECT_EQ(emitters[i].kind, expected[i].kind);
    EXPECT_NEAR(emitters[i].angle, expected[i].angle, 0.01f);
    EXPECT_EQ(emitters[i].speed, 1.0f);
    EXPECT_EQ(emitters[i].damage, 0);
    // 30 pixels out from 16 above the feet of the boss, still at the top.
    EXPECT_NEAR(emitters[i].x, e->x + CosDeg(expected[i].angle) * 30.0f, 1e-3f);
    EXPECT_NEAR(emitters[i].y, e->y - 16.0f + SinDeg(expected[i].angle) * 30.0f, 1e-3f);
  }
  ASSERT_EQ(rec.SoundsIn(43).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(43)[0], 37);
  EXPECT_EQ(e->animation, 10);
  const float top = e->y;
  Step(29);
  std::vector<SpawnTrace::Bullet> stream;
  for (const auto& b : rec.trace.bullets)
    if (b.firer == e && b.kind == 16) stream.push_back(b);
  ASSERT_EQ(stream.size(), 15u);
  EXPECT_EQ(stream[0].frame, 72);
  EXPECT_EQ(stream.back().frame, 72);
  ASSERT_EQ(rec.SoundsIn(72).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(72)[0], 32);
  const float aim = AimFrom(e->x, e->y);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(stream[i].pattern, 15);
    EXPECT_EQ(stream[i].kind, 16);
    EXPECT_EQ(stream[i].damage, 6);
    EXPECT_EQ(stream[i].speed, 4.0f + 0.25f * static_cast<float>(i / 3));
    EXPECT_NEAR(stream[i].angle, aim - 15.0f + 15.0f * static_cast<float>(i % 3), 0.01f);
  }
  Step();
  EXPECT_EQ(e->y, top);  // still hanging
  Step();
  EXPECT_GT(e->y, top);
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
}

// State 11: the shared run, with a column C1 of five bullets straight
// ahead at 30 of every hundred frames, each with sound 32.
TEST_F(Boss103Test, RunFiresColumns) {
  CEnemy* e = EnteredBoss(103, 300.0f);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  const int back = RunAttack(e, 11, 400);
  EXPECT_GE(back, 202);
  EXPECT_LE(back, 301);
  EXPECT_EQ(e->stateTimer, 0);
  std::map<std::int64_t, std::vector<SpawnTrace::Bullet>> columns;
  for (const auto& b : rec.trace.bullets)
    if (b.firer == e) columns[b.frame].push_back(b);
  ASSERT_GE(columns.size(), 2u);
  ASSERT_LE(columns.size(), 3u);
  for (const auto& [frame, column] : columns) {
    SCOPED_TRACE(frame);
    EXPECT_EQ((frame - 1) % 100, 30);
    ASSERT_EQ(column.size(), 5u);
    const auto sounds = rec.SoundsIn(frame);
    EXPECT_EQ(sounds, std::vector<std::int32_t>(5, 32));
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(column[i].pattern, 15);
      EXPECT_EQ(column[i].kind, 20);
      EXPECT_EQ(column[i].damage, 4);
      EXPECT_EQ(column[i].speed, 4.0f);
      EXPECT_TRUE(column[i].angle == 0.0f || column[i].angle == 180.0f);
      if (i > 0) {
        EXPECT_NEAR(column[i - 1].y - column[i].y, 16.0f, 1e-3f);
      }
    }
  }
}

// State 19: leaps at -16, vanishes, and at 20 frames drops in 96 pixels
// below the view's top at the side its place chose (405 right, 107 left),
// still rising (vy -5.5); lands, and after 10 grounded frames decides again.
TEST_F(Boss103Test, VanishingLeapDropsInAtTheChosenSide) {
  const struct {
    float bossAt, playerAt;
    int roll;  // -1: no roll; else the side roll's value
    float vx;
    float reappear;
  } cases[] = {
      {100.0f, 240.0f, -1, -1.0f, 405.0f}, {256.0f, 96.0f, 10, -1.0f, 107.0f}, {256.0f, 96.0f, 60, 1.0f, 405.0f},
      {384.0f, 96.0f, -1, -1.0f, 107.0f},  {182.0f, 96.0f, 60, 1.0f, 405.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bossAt << " roll " << c.roll);
    ClearObjects();
    playerX_ = ViewX() + c.playerAt;
    CEnemy* e = EnteredBoss(103, c.bossAt);
    ASSERT_NE(e, nullptr);
    Step();
    if (c.roll >= 0) {
      SeedWhere(1,
                [&](const std::vector<std::uint32_t>& d) { return d[0] % 100 == static_cast<std::uint32_t>(c.roll); });
    }
    harness::SpawnRecorder rec;
    Enter(e, 19);
    Step();
    EXPECT_EQ(e->vx, c.vx);
    EXPECT_EQ(e->vy, -15.5f);
    Step(10);
    EXPECT_EQ(e->animation, 11);
    Step(9);
    EXPECT_EQ(e->animation, 12);
    EXPECT_TRUE(rec.trace.sounds.empty());
    Step();
    EXPECT_EQ(e->animation, 13);
    EXPECT_EQ(e->vy, -5.5f);
    EXPECT_EQ(e->x, ViewX() + c.reappear + c.vx);
    EXPECT_EQ(e->y, ViewY() + 96.0f - 5.5f);
    ASSERT_EQ(rec.SoundsIn(21).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(21)[0], 39);
    int top = 0, landed = 0, back = 0;
    for (int frame = 22; frame < 200 && back == 0; ++frame) {
      Step();
      if (top == 0 && e->vy >= 0.0f) top = frame;
      if (landed == 0 && e->y == FloorY()) landed = frame;
      if (e->state == 10) back = frame;
    }
    EXPECT_EQ(top, 32);  // rises ten more frames after the drop-in
    ASSERT_GT(landed, 0);
    EXPECT_EQ(back - landed, 9);  // the fall pose counted one grounded frame ahead
    EXPECT_EQ(e->work5, 0);
  }
}

// State 20 (the only attack at 80 hp or less): a -16 jump; at the top ten
// rings of twelve kind-28 bullets in ten frames, turned 3 degrees a ring
// (pattern 15 for the first four, 16 after); a 60-frame hang in which the
// burst signal is 1 for exactly one frame, with sound 22 and the play field
// white until the flash is cleared three frames later.
// The take-off of the ring jump (13) and of the final volley (20) by the
// chain of rolls (< 25, 50, 75), each bound met from both sides: the boss
// faces left, so -1 is toward the player.
TEST_F(Boss103Test, RingAndVolleyJumpSpeedsByTheirRolls) {
  constexpr int kAnyFail = -1;  // a roll at or above its bound, whichever
  const struct {
    int state;
    std::vector<int> rolls;  // Random % 100 of the chain's rolls in turn
    float vx;
  } cases[] = {
      {13, {24}, 1.0f},
      {13, {25, 49}, 1.5f},
      {13, {kAnyFail, 50, 74}, -1.0f},
      {13, {kAnyFail, 50, 75}, -2.0f},
      {13, {kAnyFail, kAnyFail, 75}, -2.0f},
      {20, {24}, 0.0f},
      {20, {25, 49}, 1.0f},
      {20, {kAnyFail, 50, 74}, -1.0f},
      {20, {kAnyFail, kAnyFail, 75}, -2.0f},
  };
  const std::uint32_t bounds[] = {25, 50, 75};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", vx " << c.vx);
    ClearObjects();
    CEnemy* e = EnteredBoss(103);
    ASSERT_NE(e, nullptr);
    if (c.state == 20) e->hp = 80;
    // Ten jitter draws while standing, then the chain.
    SeedWhere(10 + static_cast<int>(c.rolls.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < c.rolls.size(); ++i) {
        const std::uint32_t r = d[10 + i] % 100;
        if (c.rolls[i] == kAnyFail ? r < bounds[i] : r != static_cast<std::uint32_t>(c.rolls[i])) return false;
      }
      return true;
    });
    Enter(e, c.state);
    Step(11);
    EXPECT_EQ(e->vx, c.vx);
  }
}

TEST_F(Boss103Test, FinalVolleyBurstsUnderAWhiteFlash) {
  CEnemy* e = EnteredBoss(103);
  ASSERT_NE(e, nullptr);
  e->hp = 80;
  // Ten jitter draws, then the take-off's vx roll: straight up.
  SeedWhere(11, [](const std::vector<std::uint32_t>& d) { return d[10] % 100 < 25; });
  harness::SpawnRecorder rec;
  Enter(e, 20);
  Step(11);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->vy, -16.0f);
  const float x = e->x;
  Step(32);
  for (int ring = 1; ring <= 10; ++ring) {
    SCOPED_TRACE(ring);
    if (ring > 1) Step();
    const auto bullets = rec.BulletsIn(42 + ring);
    ASSERT_EQ(bullets.size(), 12u);
    EXPECT_EQ(e->counter, ring);
    EXPECT_EQ(e->animation, 10);
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(bullets[i].pattern, ring <= 4 ? 15 : 16);
      EXPECT_EQ(bullets[i].kind, 28);
      EXPECT_EQ(bullets[i].damage, 3);
      EXPECT_EQ(bullets[i].speed, 2.0f);
      EXPECT_NEAR(bullets[i].angle, 3.0f * static_cast<float>(ring) - 165.0f + 30.0f * static_cast<float>(i), 0.01f);
    }
  }
  const float top = e->y;
  std::vector<int> signalled, white;
  std::size_t ringBullets = 0;
  for (const auto& b : rec.trace.bullets) ringBullets += b.firer == e;
  EXPECT_EQ(ringBullets, 120u);
  for (int frame = 53; frame <= 104; ++frame) {
    Step();
    if (e->counter2 == 1) signalled.push_back(frame);
    // The world lowers the tint by itself each frame; 240 is still white.
    if (g_World.overlayAlpha >= 240 && g_World.overlayDepth == 1 && g_World.overlayRed == 255) white.push_back(frame);
    if (frame <= 103) {
      EXPECT_EQ(e->y, top) << frame;  // hangs 60 frames
    }
  }
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(signalled, std::vector<int>{98});
  EXPECT_EQ(white, (std::vector<int>{98, 99, 100, 101}));
  EXPECT_EQ(g_World.overlayAlpha, 0);
  ASSERT_FALSE(rec.SoundsIn(98).empty());
  EXPECT_EQ(rec.SoundsIn(98)[0], 22);
  // The rings burst into new shots on the signal's frame only.
  std::vector<std::int64_t> burstFrames;
  for (const auto& b : rec.trace.bullets)
    if (b.frame > 52) burstFrames.push_back(b.frame);
  ASSERT_FALSE(burstFrames.empty());
  EXPECT_TRUE(std::all_of(burstFrames.begin(), burstFrames.end(), [](std::int64_t f) { return f == 98; }));
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
  // Weak, it decides on the volley again.
  ASSERT_TRUE(StepUntil([&] { return e->state != 10; }, 20));
  EXPECT_EQ(e->state, 20);
}

// The defeat leaves the tint as it is: a boss beaten under its flash leaves
// the play field white.
TEST_F(Boss103Test, DefeatUnderTheFlashLeavesTheTint) {
  CEnemy* e = EnteredBoss(103);
  ASSERT_NE(e, nullptr);
  e->hp = 80;
  Enter(e, 20);
  ASSERT_TRUE(StepUntil([&] { return e->counter2 == 1; }, 200));
  e->hp = 0;
  Step();
  EXPECT_FALSE(Alive(e));
  EXPECT_GE(g_World.overlayAlpha, 240);
  EXPECT_EQ(g_World.overlayRed, 255);
}

}  // namespace
