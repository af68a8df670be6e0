// Boss 101: its attacks (entry state, the rolls that choose their shape, the
// bullets, sounds and summons, the frames until it decides again), its
// hit-point thresholds, and a seeded fight to the defeat.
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

using Boss101Test = BossFixture;

// State 12 with one jump: the apex shot by the rolled mode, from low on the
// body (the four stacked fans, the twelve fans or the slow shot), sound 26,
// animation 7;
// after landing 11 grounded frames, then the full decision wait.
TEST_F(Boss101Test, JumpAttackFiresItsModeAtTheApex) {
  const struct {
    const char* what;
    std::vector<std::uint32_t> vyBounds;  // the take-off's vy rolls: which pass (< bound) and fail
    std::vector<bool> vyPass;
    float vy;
    int pattern, kind, damage, count;
    std::map<float, int> speeds;
    std::vector<float> offsets;     // angles from the aim (each once per fan)
    std::map<float, float> radius;  // how far out each speed starts, 16 above the feet
  } cases[] = {
      {"mode 1",
       {35},
       {true},
       -12.0f,
       6,
       0,
       3,
       20,
       {{4.8f, 5}, {5.2f, 5}, {5.6f, 5}, {6.0f, 5}},
       {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f},
       {{4.8f, 10.0f}, {5.2f, 15.0f}, {5.6f, 20.0f}, {6.0f, 25.0f}}},
      {"mode 2",
       {35, 70},
       {false, true},
       -14.0f,
       5,
       0,
       3,
       60,
       {{4.0f, 10}, {4.2f, 10}, {4.4f, 10}, {4.6f, 10}, {4.8f, 10}, {5.0f, 10}},
       {-58.0f, -28.0f, 2.0f, 32.0f, 62.0f, -62.0f, -32.0f, -2.0f, 28.0f, 58.0f},
       {{4.0f, 5.0f}, {4.2f, 10.0f}, {4.4f, 15.0f}, {4.6f, 20.0f}, {4.8f, 25.0f}, {5.0f, 30.0f}}},
      {"mode 3 low", {35, 70, 85}, {false, false, true}, -12.0f, 7, 3, 5, 1, {{2.5f, 1}}, {0.0f}, {{2.5f, 0.0f}}},
      {"mode 3 high", {35, 70, 85}, {false, false, false}, -14.0f, 7, 3, 5, 1, {{2.5f, 1}}, {0.0f}, {{2.5f, 0.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101);
    ASSERT_NE(e, nullptr);
    // One jump (Random % 3 == 0), two pixels away from the player, then the
    // vy rolls.
    const int draws = 2 + static_cast<int>(c.vyBounds.size());
    SeedWhere(draws, [&](const std::vector<std::uint32_t>& d) {
      if (d[0] % 3 != 0 || d[1] % 100 >= 25) return false;
      for (std::size_t i = 0; i < c.vyBounds.size(); ++i)
        if ((d[2 + i] % 100 < c.vyBounds[i]) != c.vyPass[i]) return false;
      return true;
    });
    harness::SpawnRecorder rec;
    Enter(e, 12);
    Step();
    EXPECT_EQ(e->animation, 7);  // crouching from the first frame
    Step(9);
    EXPECT_EQ(e->vy, 0.0f);
    Step();  // frame 11: takes off
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->vy, c.vy);
    EXPECT_EQ(e->vx, 2.0f);  // the player is on its left
    const int apex = 11 + static_cast<int>(-c.vy / 0.5f);
    Step(apex - 11);
    const auto bullets = rec.BulletsIn(apex);
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(rec.trace.bullets.size(), bullets.size());  // nothing else fired
    EXPECT_EQ(e->animation, 7);
    const auto sounds = rec.SoundsIn(apex);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], 26);
    const float aim = AimFrom(e->x - e->vx, e->y);
    for (const auto& b : bullets) {
      EXPECT_EQ(b.pattern, c.pattern);
      EXPECT_EQ(b.kind, c.kind);
      EXPECT_EQ(b.damage, c.damage);
      const float off = b.angle - aim;
      EXPECT_TRUE(std::any_of(c.offsets.begin(), c.offsets.end(), [&](float o) { return std::fabs(o - off) < 0.01f; }))
          << off;
      ASSERT_TRUE(c.radius.count(b.speed)) << b.speed;
      ExpectStartsFrom(b, e->x - e->vx, e->y - 16.0f, c.radius.at(b.speed));
    }
    EXPECT_EQ(SpeedCounts(bullets), c.speeds);

    // Landing: 11 grounded frames in all, then state 10 with the full wait.
    int landed = 0, back = 0;
    for (int frame = apex + 1; frame < apex + 100 && back == 0; ++frame) {
      Step();
      if (landed == 0 && e->y == FloorY() && e->vy == 0.0f) landed = frame;
      if (e->state == 10) back = frame;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(back - landed, 10);
    EXPECT_EQ(e->animation, 1);
    EXPECT_EQ(e->stateTimer, 0);
    Step(31);
    EXPECT_EQ(e->state, 10);
    EXPECT_EQ(e->stateTimer, 31);
  }
}

// The jump cycle's take-off speed by its chain of fresh rolls (< 25, 50,
// 75), each bound met from both sides: two away from the player, three
// away, three toward, else two toward (the boss faces left: away is +x).
// The boss crouches the first 6 of its 11 standing frames.
TEST_F(Boss101Test, JumpSpeedsByTheirRollsAndTheCrouchBefore) {
  constexpr int kAnyFail = -1;  // a roll at or above its bound, whichever
  const struct {
    std::vector<int> rolls;  // Random % 100 of the chain's rolls in turn
    float vx;
  } cases[] = {
      {{24}, 2.0f},
      {{25, 49}, 3.0f},
      {{kAnyFail, 50, 74}, -3.0f},
      {{kAnyFail, kAnyFail, 75}, -2.0f},
  };
  const std::uint32_t bounds[] = {25, 50, 75};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vx);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101);
    ASSERT_NE(e, nullptr);
    // One jump (Random % 3 == 0), then the chain.
    SeedWhere(1 + static_cast<int>(c.rolls.size()), [&](const std::vector<std::uint32_t>& d) {
      if (d[0] % 3 != 0) return false;
      for (std::size_t i = 0; i < c.rolls.size(); ++i) {
        const std::uint32_t r = d[1 + i] % 100;
        if (c.rolls[i] == kAnyFail ? r < bounds[i] : r != static_cast<std::uint32_t>(c.rolls[i])) return false;
      }
      return true;
    });
    Enter(e, 12);
    Step(6);
    EXPECT_EQ(e->animation, 7);
    Step();
    EXPECT_EQ(e->animation, 1);
    Step(4);  // frame 11: takes off
    EXPECT_EQ(e->vx, c.vx);
  }
}

// The jump count: one when Random % 3 is 0, two when a fresh one is 1, else
// three, each jump firing at its apex.
TEST_F(Boss101Test, JumpAttackJumpsOneToThreeTimes) {
  const struct {
    std::uint32_t first, second;  // Random % 3
    int jumps;
  } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 1, 2}, {1, 0, 3}, {2, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumps);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101);
    ASSERT_NE(e, nullptr);
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
      return d[0] % 3 == c.first && (c.first == 0 || d[1] % 3 == c.second);
    });
    harness::SpawnRecorder rec;
    ASSERT_GT(RunAttack(e, 12), 0);
    int apexSounds = 0;
    for (const auto& s : rec.trace.sounds) apexSounds += s.number == 26;
    EXPECT_EQ(apexSounds, c.jumps);
  }
}

// State 13: straight up at 16, two 24-bullet rings at the apex from low on
// the body (7.5 degrees apart, turned by the jitter in mode 2) with sound 41, then
// 15 frames hanging still before the fall.
TEST_F(Boss101Test, HighJumpFiresTwoRingsAndHangs) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101);
    ASSERT_NE(e, nullptr);
    // Ten jitter draws while standing, then the mode roll at the take-off.
    SeedWhere(11, [&](const std::vector<std::uint32_t>& d) { return (d[10] % 100 < 35) == (mode == 1); });
    harness::SpawnRecorder rec;
    Enter(e, 13);
    Step(11);
    EXPECT_EQ(e->vy, -16.0f);
    EXPECT_EQ(e->vx, 0.0f);
    Step(32);  // frame 43: the apex
    const auto bullets = rec.BulletsIn(43);
    ASSERT_EQ(bullets.size(), 48u);
    ASSERT_EQ(rec.SoundsIn(43).size(), 1u);
    EXPECT_EQ(rec.SoundsIn(43)[0], 41);
    const float centre = AimFrom(e->x, e->y) + (mode == 2 ? e->savedAngle : 0.0f);
    for (int i = 0; i < 48; ++i) {
      const auto& b = bullets[static_cast<std::size_t>(i)];
      const bool second = i >= 24;
      EXPECT_EQ(b.pattern, second ? 6 : 5);
      EXPECT_EQ(b.speed, second ? 4.2f : 3.8f);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 3);
      const float expected = centre + (second ? 7.5f : 0.0f) - 172.5f + 15.0f * static_cast<float>(i % 24);
      EXPECT_NEAR(b.angle, expected, 0.01f);
      ExpectStartsFrom(b, e->x, e->y - 16.0f, 10.0f);
    }
    const float top = e->y;
    Step(15);
    EXPECT_EQ(e->y, top);  // hangs
    Step();
    EXPECT_GT(e->y, top);
    EXPECT_EQ(rec.trace.bullets.size(), 48u);  // the rings fire once
  }
}

// State 11: runs at 2.5, four run shots straight ahead (sound 16 each) at
// 50, 55, 60 and 65 of every hundred frames, each 20 pixels ahead and 28 less
// the frame's jitter above the feet, for 201 to 300 frames.
TEST_F(Boss101Test, RunFiresStraightShotsAndEndsWithinItsWindow) {
  CEnemy* e = EnteredBoss(101, 300.0f);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 11);
  int back = 0;
  for (int frame = 1; frame <= 400 && back == 0; ++frame) {
    const float x = e->x;
    Step();
    for (const auto& b : rec.BulletsIn(frame)) ExpectStartsFrom(b, x, e->y + e->savedAngle - 28.0f, 20.0f);
    if (e->state == 10) back = frame;
  }
  EXPECT_GE(back, 202);
  EXPECT_LE(back, 301);
  EXPECT_EQ(e->stateTimer, 0);
  const std::size_t shots = rec.trace.bullets.size();
  EXPECT_TRUE(shots == 8u || shots == 12u) << shots;
  int sixteens = 0;
  for (const auto& s : rec.trace.sounds) sixteens += s.number == 16;
  EXPECT_EQ(static_cast<std::size_t>(sixteens), shots);
  for (const auto& b : rec.trace.bullets) {
    EXPECT_EQ(b.pattern, 4);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.damage, 4);
    EXPECT_EQ(b.speed, 8.0f);
    EXPECT_TRUE(b.angle == 0.0f || b.angle == 180.0f);
    const int inHundred = (b.frame - 1) % 100;
    EXPECT_TRUE(inHundred == 50 || inHundred == 55 || inHundred == 60 || inHundred == 65) << b.frame;
  }
}

// The run turns at random only on ages that are multiples of 20: beyond 300
// pixels from the view's left edge to the left, before 200 to the right,
// each on a roll below 20.
TEST_F(Boss101Test, RunTurnsTowardTheMiddleOnItsPeriod) {
  const struct {
    float fromLeft;
    std::int32_t age;
    std::uint32_t roll;
    std::int8_t before, after;
  } cases[] = {
      {301, 40, 19, 1, -1}, {301, 40, 20, 1, 1},  {300, 40, 0, 1, 1},    {301, 41, 0, 1, 1},
      {301, 30, 0, 1, 1},   {199, 40, 19, -1, 1}, {199, 40, 20, -1, -1}, {200, 40, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromLeft << " at age " << c.age << ", roll " << c.roll);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101, c.fromLeft);
    ASSERT_NE(e, nullptr);
    Enter(e, 11);
    e->direction = c.before;
    e->age = c.age;
    // The run's end roll, then the turn's.
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return d[1] % 100 == c.roll; });
    Step();
    EXPECT_EQ(e->direction, c.after);
    EXPECT_EQ(e->vx, 2.5f * static_cast<float>(c.after));
  }
}

// State 14 then 30: the hop back (vx 4 away from the player, vy -9), then
// at 20 frames into state 30 the double ring from low on the body (144
// bullets of kind
// 4, no sound); state 10 after 152 frames of state 30.
TEST_F(Boss101Test, HopBackThenDoubleRing) {
  CEnemy* e = EnteredBoss(101);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 14);
  Step();
  EXPECT_EQ(e->vx, 4.0f);
  EXPECT_EQ(e->vy, -9.0f);
  int ring = 0;
  for (int frame = 2; frame < 200 && e->state == 14; ++frame) Step();
  ASSERT_EQ(e->state, 30);
  Step(20);
  ASSERT_EQ(rec.trace.bullets.size(), 0u);
  Step();
  ring = rec.trace.bullets.empty() ? 0 : rec.trace.bullets[0].frame;
  ASSERT_EQ(rec.trace.bullets.size(), 144u);
  EXPECT_EQ(e->animation, 8);
  const float centre = AimFrom(e->x, e->y) + e->savedAngle;
  for (int i = 0; i < 144; ++i) {
    const auto& b = rec.trace.bullets[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.frame, ring);
    EXPECT_EQ(b.pattern, i < 72 ? 6 : 5);
    EXPECT_EQ(b.speed, i < 72 ? 5.0f : 6.0f);
    EXPECT_EQ(b.kind, 4);
    EXPECT_EQ(b.damage, 3);
    EXPECT_NEAR(b.angle, centre - 177.5f + 5.0f * static_cast<float>(i % 72), 0.01f);
  }
  for (const auto& s : rec.trace.sounds) EXPECT_NE(s.number, 26);
  Step(130);
  EXPECT_EQ(e->state, 30);
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
}

// The thresholds summon once each (state 15: sound 17 and a child 205 at 20
// frames, 16 pixels up), even after a drop straight to 60 or less; then
// state 16 summons every 60 frames for good.
TEST_F(Boss101Test, ThresholdsSummonOnceEachThenForGood) {
  CEnemy* e = EnteredBoss(101);
  ASSERT_NE(e, nullptr);
  e->hp = 50;
  harness::SpawnRecorder rec;
  std::vector<int> decided;
  int summonAt = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    const int before = e->state;
    Step();
    if (before == 10 && e->state != 10) decided.push_back(e->state);
    if (e->state == 15 && e->stateTimer == 21 && summonAt == 0) summonAt = frame;
  }
  ASSERT_GE(decided.size(), 3u);
  EXPECT_EQ(decided[0], 15);
  EXPECT_EQ(decided[1], 15);
  EXPECT_EQ(decided[2], 16);
  EXPECT_EQ(e->counter, 2);
  ASSERT_FALSE(rec.trace.enemies.empty());
  const auto& first = rec.trace.enemies[0];
  EXPECT_EQ(first.frame, summonAt);
  EXPECT_EQ(first.type, 205);
  EXPECT_EQ(first.parent, e);
  EXPECT_EQ(first.y, e->y - 16.0f);
  ASSERT_EQ(rec.SoundsIn(summonAt).size(), 1u);
  EXPECT_EQ(rec.SoundsIn(summonAt)[0], 17);
  // State 16: one summon every 60 frames.
  std::vector<int> endless;
  for (const auto& c : rec.trace.enemies)
    if (c.frame > first.frame + 60) endless.push_back(c.frame);
  ASSERT_GE(endless.size(), 3u);
  for (std::size_t i = 2; i < endless.size(); ++i) EXPECT_EQ(endless[i] - endless[i - 1], 60);
}

// The decision: the summons at 200 and 140 hp (once each, by the count
// made) and the endless summoning at 60, each at its bound and one above;
// then the rolls 25 / 55 / 75 / 95 into 11 / 12 / 13 / 14, each on both
// sides.
TEST_F(Boss101Test, DecisionLinksByThresholdsAndFreshRolls) {
  const struct {
    std::int16_t hp;
    std::int32_t summons;    // counter
    std::vector<bool> pass;  // per link roll
    int state;
    int animation;
  } cases[] = {
      {200, 0, {}, 15, 1},
      {201, 0, {true}, 11, 5},
      {140, 1, {}, 15, 1},
      {141, 1, {true}, 11, 5},
      {140, 2, {true}, 11, 5},
      {60, 2, {}, 16, 1},
      {61, 2, {true}, 11, 5},
      {280, 0, {true}, 11, 5},
      {280, 0, {false, true}, 12, 1},
      {280, 0, {false, false, true}, 13, 1},
      {280, 0, {false, false, false, true}, 14, 1},
      {280, 0, {false, false, false, false}, 10, 1},
  };
  const std::vector<std::uint32_t> bounds = {25, 55, 75, 95};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " hp, " << c.summons << " summons, state " << c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(101);
    ASSERT_NE(e, nullptr);
    e->hp = c.hp;
    e->counter = c.summons;
    Step(31);
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    if (c.state == 15) {
      EXPECT_EQ(e->counter, c.summons + 1);
    }
    EXPECT_EQ(e->stateTimer, c.state == 10 ? 10 : 0);  // the short pause waits only the rest
    if (c.state != 12 && c.state != 13) {
      EXPECT_EQ(e->animation, c.animation);
    }
  }
}

}  // namespace
