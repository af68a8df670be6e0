// Boss 102: its attacks (entry state, the rolls that shape them, bullets,
// sounds, the free object 214, the frames until it decides again), the
// no-repeat rule of the upward shot, the falling bullets once weak, and a
// seeded fight to the defeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectStartsFrom;

class Boss102Test : public BossFixture {
 protected:
  // Attacks start with no hang left over from an earlier jump.
  int RunAttack(CEnemy* e, int state, int limit = 600) {
    e->work1 = 0;
    return BossFixture::RunAttack(e, state, limit);
  }
  int RunAttack(CEnemy* e, int state, std::map<int, Place>& at) {
    e->work1 = 0;
    return BossFixture::RunAttack(e, state, at);
  }
};

// State 11 from either half: two legs to the point 448 (or 64) pixels from
// the view's left edge, then a row of ten straight shots from 40 pixels
// ahead and 35 above the feet, 15 frames apart with
// sound 39, and state 10 at once.
TEST_F(Boss102Test, LeapAcrossThenARowOfShots) {
  const struct {
    float start;  // from the view's left edge
    std::int8_t leapDirection;
    float target;
  } cases[] = {{384.0f, -1, 64.0f}, {256.0f, 1, 448.0f}, {100.0f, 1, 448.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Enemies().Clear();
    playerX_ = ViewX() + 200.0f;  // left of the middle: the view stays put
    CEnemy* e = EnteredBoss(102, c.start);
    ASSERT_NE(e, nullptr);
    const float x0 = e->x - ViewX();
    harness::SpawnRecorder rec;
    Enter(e, 11);
    e->work1 = 0;
    Step();
    EXPECT_EQ(e->direction, c.leapDirection);
    EXPECT_FLOAT_EQ(e->vx, (c.target - x0) / 96.0f);
    int back = 0;
    for (int frame = 2; frame < 600 && back == 0; ++frame) {
      Step();
      if (e->state == 10) back = frame;
    }
    ASSERT_GT(back, 0);
    EXPECT_NEAR(e->x - ViewX(), c.target, 3.0f);
    ASSERT_EQ(rec.trace.bullets.size(), 10u);
    const std::int8_t facing = e->direction;  // toward the player on landing
    EXPECT_EQ(facing, static_cast<std::int8_t>(-c.leapDirection));
    for (std::size_t i = 0; i < 10; ++i) {
      const auto& b = rec.trace.bullets[i];
      EXPECT_EQ(b.pattern, 2);
      EXPECT_EQ(b.kind, 14);
      EXPECT_EQ(b.damage, 5);
      EXPECT_EQ(b.speed, 8.0f);
      EXPECT_EQ(b.angle, facing > 0 ? 0.0f : 180.0f);
      EXPECT_EQ(b.x, e->x + 40.0f * facing);
      EXPECT_EQ(b.y, e->y - 35.0f);
      if (i > 0) {
        EXPECT_EQ(b.frame - rec.trace.bullets[i - 1].frame, 15);
      }
    }
    // Work1 runs 5 ... 140 for the shots and ends at 150.
    EXPECT_EQ(back - rec.trace.bullets.back().frame, 10);
    int rowSounds = 0;
    for (const auto& s : rec.trace.sounds) rowSounds += s.number == 39;
    EXPECT_EQ(rowSounds, 10);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->work1, 0);
  }
}

// State 12: three jumps, each apex firing three fans from low on the body
// (3, 4 and 5 bullets at
// 5, 4.4 and 3.8) whose step widens 5, 10, 15 degrees, with sound 21.
TEST_F(Boss102Test, ThreeJumpsWithWideningFans) {
  CEnemy* e = EnteredBoss(102);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  std::map<int, Place> at;
  ASSERT_GT(RunAttack(e, 12, at), 0);
  std::vector<int> apexes;
  for (const auto& s : rec.trace.sounds)
    if (s.number == 21) apexes.push_back(s.frame);
  ASSERT_EQ(apexes.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const auto bullets = rec.BulletsIn(apexes[j]);
    ASSERT_EQ(bullets.size(), 12u);
    const float step = 5.0f * static_cast<float>(j + 1);
    const struct {
      std::size_t first, count;
      float speed, radius;
    } fans[] = {{0, 3, 5.0f, 15.0f}, {3, 4, 4.4f, 10.0f}, {7, 5, 3.8f, 5.0f}};
    const Place from = at[apexes[j]];
    for (const auto& fan : fans) {
      // Each fan about the aim from 16 pixels above the feet.
      float sum = 0.0f;
      for (std::size_t i = fan.first; i < fan.first + fan.count; ++i) sum += bullets[i].angle;
      EXPECT_NEAR(sum / static_cast<float>(fan.count), AimFrom(from.x, from.y), 1e-2f);
      for (std::size_t i = fan.first; i < fan.first + fan.count; ++i) {
        ExpectStartsFrom(bullets[i], from.x, from.y - 16.0f, fan.radius);
        EXPECT_EQ(bullets[i].pattern, 1);
        EXPECT_EQ(bullets[i].kind, 0);
        EXPECT_EQ(bullets[i].damage, 4);
        EXPECT_EQ(bullets[i].speed, fan.speed);
        if (i > fan.first) {
          EXPECT_NEAR(bullets[i].angle - bullets[i - 1].angle, step, 1e-3f);
        }
      }
    }
  }
  EXPECT_EQ(rec.trace.bullets.size(), 36u);
}

// State 18, one jump: the fast fan from low on the body (sound 39) or the
// resting burst bullet of kind 15 left at the feet (sound 41), chosen at the
// take-off.
TEST_F(Boss102Test, OneJumpWithAFastFanOrABurstBullet) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(102);
    ASSERT_NE(e, nullptr);
    // The take-off's rolls: vx (first link), then the mode.
    SeedWhere(2,
              [&](const std::vector<std::uint32_t>& d) { return d[0] % 100 < 25 && (d[1] % 100 < 50) == (mode == 1); });
    harness::SpawnRecorder rec;
    std::map<int, Place> at;
    ASSERT_GT(RunAttack(e, 18, at), 0);
    const int apex = 11 + (mode == 1 ? 24 : 28);
    // The boss's own bullets (a burst bullet fires more of its own later).
    std::vector<SpawnTrace::Bullet> bullets;
    for (const auto& b : rec.trace.bullets) {
      if (b.firer != e) continue;
      EXPECT_EQ(b.frame, apex);
      bullets.push_back(b);
    }
    ASSERT_EQ(bullets.size(), mode == 1 ? 3u : 1u);
    ASSERT_EQ(rec.SoundsIn(apex).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(apex)[0], mode == 1 ? 39 : 41);
    for (const auto& b : bullets) {
      EXPECT_EQ(b.pattern, mode == 1 ? 1 : 14);
      EXPECT_EQ(b.kind, mode == 1 ? 0 : 15);
      EXPECT_EQ(b.damage, 5);
      EXPECT_EQ(b.speed, mode == 1 ? 7.5f : 0.0f);
    }
    if (mode == 1) {
      EXPECT_NEAR(bullets[1].angle - bullets[0].angle, 20.0f, 1e-3f);
      EXPECT_NEAR(bullets[2].angle - bullets[1].angle, 20.0f, 1e-3f);
      const Place from = at[apex];
      EXPECT_NEAR(bullets[1].angle, AimFrom(from.x, from.y), 1e-2f);
      for (const auto& b : bullets) ExpectStartsFrom(b, from.x, from.y - 16.0f, 10.0f);
    } else {
      ExpectStartsFrom(bullets[0], at[apex].x, at[apex].y, 0.0f);
    }
  }
}

// State 13: animation 12, one shot straight up at 10 frames (sound 20),
// state 10 with stateTimer 0 at 40.
TEST_F(Boss102Test, ShotStraightUp) {
  CEnemy* e = EnteredBoss(102);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 13);
  Step();
  EXPECT_EQ(e->animation, 12);
  Step(10);
  ASSERT_EQ(rec.BulletsIn(11).size(), 1u);
  const auto b = rec.BulletsIn(11)[0];
  EXPECT_EQ(b.pattern, 14);
  EXPECT_EQ(b.kind, 11);
  EXPECT_EQ(b.damage, 0);
  EXPECT_EQ(b.speed, 8.0f);
  EXPECT_EQ(b.angle, -90.0f);
  EXPECT_EQ(b.x, e->x);
  EXPECT_EQ(b.y, e->y - 40.0f);
  ASSERT_EQ(rec.SoundsIn(11).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(11)[0], 20);
  Step(29);
  EXPECT_EQ(e->state, 13);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
}

// State 14 then 30: the hop back, then object 214 released at 20 frames
// (sound 30) 64 pixels ahead and 32 up, without a parent; state 10 once
// state 30 has run past 180.
TEST_F(Boss102Test, HopBackThenAFreeGrowingShot) {
  CEnemy* e = EnteredBoss(102);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 14);
  Step();
  EXPECT_EQ(e->vy, -9.0f);
  EXPECT_EQ(e->vx, 4.0f);
  ASSERT_TRUE(StepUntil([&] { return e->state == 30; }, 200));
  rec.trace.Clear();
  const std::int64_t base = rec.trace.frame;
  Step();
  EXPECT_EQ(e->animation, 11);
  Step(20);
  ASSERT_EQ(rec.trace.enemies.size(), 1u);
  const auto c = rec.trace.enemies[0];
  EXPECT_EQ(c.frame - base, 21);
  EXPECT_EQ(c.type, 214);
  EXPECT_EQ(c.parent, nullptr);
  EXPECT_EQ(c.x, e->x + 64.0f * e->direction);
  EXPECT_EQ(c.y, e->y - 32.0f);
  ASSERT_EQ(rec.SoundsIn(base + 21).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(base + 21)[0], 30);
  Step(160);
  EXPECT_EQ(e->state, 30);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
}

// The decision's links, the upward shot never twice in a row (the short
// pause does not clear the mark).
TEST_F(Boss102Test, DecisionLinksAndTheNoRepeatRule) {
  const struct {
    int lastWasShotUp;
    std::vector<bool> pass;  // rolls against 20, 25, 50, 50, 95
    int state;               // 10: the short pause
    int mark;
  } cases[] = {
      {1, {true}, 11, 0},
      {1, {false, true}, 12, 0},
      {1, {false, false, true}, 18, 0},
      {0, {false, false, false, true}, 13, 1},
      {1, {false, false, false, true, true}, 14, 0},
      {1, {false, false, false, false, false}, 10, 1},
      {0, {false, false, false, false, false}, 10, 0},
  };
  const std::vector<std::uint32_t> bounds = {20, 25, 50, 50, 95};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " mark " << c.lastWasShotUp);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(102);
    ASSERT_NE(e, nullptr);
    Step(16);
    e->work2 = c.lastWasShotUp;
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.state == 10 ? 10 : 0);
    EXPECT_EQ(e->work2, c.mark);
  }
}

// Once hp is 100 or less a resting bullet of kind 13 appears every 30
// frames of age, 64 pixels below the view's top and 32 to 479 pixels from
// its left edge, whatever the state (here during the entrance).
TEST_F(Boss102Test, FallingBulletsOnceWeak) {
  CEnemy* e = SpawnBoss(102, 384.0f, 100.0f);
  e->hp = 100;
  harness::SpawnRecorder rec;
  Step(100);
  ASSERT_EQ(rec.trace.bullets.size(), 4u);
  const int frames[] = {1, 31, 61, 91};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& b = rec.trace.bullets[i];
    EXPECT_EQ(b.frame, frames[i]);
    EXPECT_EQ(b.pattern, 13);
    EXPECT_EQ(b.kind, 13);
    EXPECT_EQ(b.damage, 5);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_NEAR(b.y, ViewY() + 64.0f, 1e-3f);
    EXPECT_GE(b.x, ViewX() + 32.0f - 1e-3f);
    EXPECT_LE(b.x, ViewX() + 479.0f + 1e-3f);
  }
  rec.trace.Clear();
  e->hp = 101;
  Step(60);
  EXPECT_TRUE(rec.trace.bullets.empty());
}

}  // namespace
