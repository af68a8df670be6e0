// Boss 119: the walk in from the right, its decisions (four one-time
// hit-point thresholds, then fresh rolls), each attack's shots, children,
// sounds and length, the background fire with its minion count, and seeded
// fights to the defeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "game/world/stage_state.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectFan;
using enemy_test::FanSpec;

class Boss119Test : public BossFixture {
 protected:
  // Runs the state from its first frame until the boss is back in state 10;
  // the frame it got there (0 if it did not within `limit`).
  int RunAttack(CEnemy* e, int state, int limit = 600) {
    Enter(e, state);
    e->counter = e->counter2 = 0;
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (e->state == 10) return frame;
    }
    return 0;
  }
  static std::vector<int> SoundFrames(const harness::SpawnRecorder& rec, int number) {
    std::vector<int> frames;
    for (const auto& s : rec.trace.sounds)
      if (s.number == number) frames.push_back(static_cast<int>(s.frame));
    return frames;
  }
};

// Starts 128 pixels right of its placing, stands 61 frames, walks left a
// pixel a frame until it is less than 416 pixels from the view's left edge,
// halts 60 frames, then attaches the gauge, gives the input back and fights.
TEST_F(Boss119Test, WalksInFromTheRight) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(119, 440.0f, kFloorFeet, 1);
  ASSERT_NE(e, nullptr);
  Step();
  EXPECT_EQ(e->x, ViewX() + 568.0f);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/boss02.ogg");
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->direction, -1);
  EXPECT_EQ(e->animation, 1);
  Step(60);
  EXPECT_EQ(e->x, ViewX() + 568.0f);
  Step();  // frame 62: sets off
  EXPECT_EQ(e->x, ViewX() + 567.0f);
  int halted = 0;
  for (int frame = 63; frame < 400 && halted == 0; ++frame) {
    Step();
    if (e->phase == 1) halted = frame;
  }
  EXPECT_EQ(halted, 62 + 153);
  EXPECT_EQ(e->x, ViewX() + 415.0f);
  EXPECT_EQ(e->animation, 2);
  Step(59);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  EXPECT_EQ(g_World.inputEnabled, 0);
  Step();
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->animation, 3);
  EXPECT_EQ(e->x, ViewX() + 415.0f);
}

// The decision at its 32nd frame: an unused threshold first, then the rolls
// 25 / 33 / (50 or more) into 11 / 12 / 14, and 13 when none fires.
TEST_F(Boss119Test, DecisionTakesThresholdsThenRolls) {
  const struct {
    std::int16_t hp;
    std::int32_t thresholdsUsed;
    std::vector<bool> pass;  // the rolls: below 25, below 33, 50 or more
    int state, animation;
  } cases[] = {
      {209, 0, {}, 15, 6},
      {139, 1, {}, 15, 6},
      {69, 2, {}, 15, 6},
      {34, 3, {}, 15, 6},
      {210, 0, {true}, 11, 4},
      {1, 4, {false, true}, 12, 5},
      {280, 0, {false, false, true}, 14, 6},
      {280, 0, {false, false, false}, 13, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp << " state " << c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(119);
    ASSERT_NE(e, nullptr);
    e->hp = c.hp;
    e->work3 = c.thresholdsUsed;
    Step(31);
    ASSERT_EQ(e->state, 10);
    const std::uint32_t bounds[] = {25, 33, 50};
    SeedWhere(static_cast<int>(c.pass.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < c.pass.size(); ++i)
        if ((d[i] % 100 < bounds[i]) != (i == 2 ? !c.pass[i] : c.pass[i])) return false;
      return true;
    });
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->work3, c.state == 15 ? c.thresholdsUsed + 1 : c.thresholdsUsed);
  }
}

// State 11: 22 three-way fans (pattern 29, speed 10, damage 4) every 4
// frames from stateTimer 32 to 116 at the aim frozen at 31, the spread
// closing from 88 to 15, sound 39 with each; back in state 10 on frame 182.
TEST_F(Boss119Test, ClosingFansAtTheFrozenAim) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  Enter(e, 11);
  Step(31);
  const float aim = AimFrom(e->x, e->y);  // what the boss sees on its next update
  Step();
  playerX_ = ViewX() + 300.0f;  // the fans do not follow him
  int back = 0;
  for (int frame = 33; frame <= 400 && back == 0; ++frame) {
    Step();
    if (e->state == 10) back = frame;
  }
  EXPECT_EQ(back, 182);
  EXPECT_EQ(e->animation, 3);
  ASSERT_EQ(rec.trace.bullets.size(), 66u);
  std::vector<int> fanFrames;
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    const int frame = 33 + 4 * i;  // stateTimer 32 + 4i
    fanFrames.push_back(frame);
    const float spread = std::max(15.0f, 88.0f - 4.0f * static_cast<float>(i));
    const auto fan = rec.BulletsIn(frame);
    ASSERT_EQ(fan.size(), 3u);
    ExpectFan(fan, 0, {29, 0, 4, 10.0f, 22.0f, -5.0f, 5.0f, aim, spread, 3}, e, e->x, e->y, -1);
  }
  EXPECT_EQ(SoundFrames(rec, 39), fanFrames);
  EXPECT_EQ(rec.trace.sounds.size(), 22u);
}

// State 12: from stateTimer 0 to 360 a fan every 10 frames, three-way
// (pattern 8) on multiples of 20 and four-way (pattern 36) between, speed 4,
// damage 4, 15 degrees apart, sound 40 with each; the centre turns 4 degrees
// a frame from 31 to 299; back in state 10 on frame 362.
TEST_F(Boss119Test, SweepingFansTurnFourDegreesAFrame) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  EXPECT_EQ(RunAttack(e, 12), 362);
  std::size_t bullets = 0;
  std::vector<int> fanFrames;
  for (int t = 0; t <= 360; t += 10) {
    SCOPED_TRACE(t);
    const bool three = t % 20 == 0;
    const float centre = t <= 30 ? 0.0f : 4.0f * static_cast<float>(std::min(t, 299) - 30);
    const auto fan = rec.BulletsIn(t + 1);
    ASSERT_EQ(fan.size(), three ? 3u : 4u);
    ExpectFan(fan, 0, {three ? 8 : 36, 0, 4, 4.0f, 22.0f, -5.0f, 5.0f, centre, 15.0f, three ? 3 : 4}, e, e->x, e->y,
              -1);
    bullets += fan.size();
    fanFrames.push_back(t + 1);
  }
  std::size_t fanBullets = 0;
  for (const auto& b : rec.trace.bullets) fanBullets += b.kind != 46;  // the background fire lobs kind 46
  EXPECT_EQ(fanBullets, bullets);
  EXPECT_EQ(SoundFrames(rec, 40), fanFrames);
}

// State 13: rings of thirty (pattern 37, kind 32, speed 15, damage 5, 12
// degrees apart) at stateTimer 50, 75 and 100, each turned by a fresh
// Random % 360, sound 40 with each; back in state 10 on frame 152.
TEST_F(Boss119Test, ThreeRingsAtRandomTurns) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  const std::uint32_t seed = enemy_test::SeedGiving({{360, 123}});
  SeedRandom(seed);
  harness::SpawnRecorder rec;
  Enter(e, 13);
  std::vector<float> centres;
  int back = 0;
  for (int frame = 1; frame <= 300 && back == 0; ++frame) {
    Step();
    if (!rec.BulletsIn(frame).empty()) centres.push_back(e->homeX);
    if (e->state == 10) back = frame;
  }
  EXPECT_EQ(back, 152);
  ASSERT_EQ(centres.size(), 3u);
  EXPECT_EQ(centres[0], 123.0f);
  const int ringFrames[] = {51, 76, 101};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto ring = rec.BulletsIn(ringFrames[i]);
    ASSERT_EQ(ring.size(), 30u);
    const float centre = centres[static_cast<std::size_t>(i)];
    EXPECT_EQ(centre, std::floor(centre));  // a whole number of degrees
    EXPECT_LT(centre, 360.0f);
    ExpectFan(ring, 0, {37, 32, 5, 15.0f, 22.0f, -5.0f, 5.0f, centre, 12.0f, 30}, e, e->x, e->y, -1);
  }
  EXPECT_EQ(SoundFrames(rec, 40), std::vector<int>(std::begin(ringFrames), std::end(ringFrames)));
}

// States 14 and 15: what they put out and when, and when they end. 14: a
// still, harmless marker of kind 59 96 pixels in from the side a roll picks
// (50 or more: left), 92 pixels below the feet, then at 90 the ball 235
// from that side; back on frame 122. 15: at 30 the weight 236 at the
// player's x on the view's top edge; back on frame 62.
TEST_F(Boss119Test, MarkerThenBallAndTheWeight) {
  const struct {
    const char* what;
    int state;
    bool left;  // 14: the roll's side
    float markerFromView;
    int childFrame, childType;
    float childDx, childDy;  // from the boss; the weight: absolute
    std::int8_t childDirection;
    int back;
  } cases[] = {
      {"ball from the left", 14, true, 96.0f, 91, 235, -512.0f, 128.0f, 1, 122},
      {"ball from the right", 14, false, 416.0f, 91, 235, 128.0f, 128.0f, -1, 122},
      {"weight", 15, false, 0.0f, 31, 236, 0.0f, 0.0f, 1, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = EnteredBoss(119);
    ASSERT_NE(e, nullptr);
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return (d[0] % 100 >= 50) == c.left; });
    harness::SpawnRecorder rec;
    EXPECT_EQ(RunAttack(e, c.state), c.back);
    for (const auto& s : rec.trace.sounds)
      EXPECT_TRUE(s.number == 42 || s.number == 53) << s.number;  // the ball, the marker
    if (c.state == 14) {
      ASSERT_EQ(rec.trace.bullets.size(), 1u);
      const auto& m = rec.trace.bullets[0];
      EXPECT_EQ(m.frame, 1);
      EXPECT_EQ(m.pattern, 55);
      EXPECT_EQ(m.kind, 59);
      EXPECT_EQ(m.damage, 0);
      EXPECT_EQ(m.speed, 0.0f);
      EXPECT_EQ(m.angle, 0.0f);
      EXPECT_EQ(m.x, ViewX() + c.markerFromView);
      EXPECT_EQ(m.y, e->y + 92.0f);
    } else {
      EXPECT_TRUE(rec.trace.bullets.empty());
    }
    ASSERT_EQ(rec.trace.enemies.size(), 1u);
    const auto& child = rec.trace.enemies[0];
    EXPECT_EQ(child.frame, c.childFrame);
    EXPECT_EQ(child.type, c.childType);
    EXPECT_EQ(child.parent, e);
    EXPECT_EQ(child.direction, c.childDirection);
    if (c.state == 14) {
      EXPECT_EQ(child.x, e->x + c.childDx);
      EXPECT_EQ(child.y, e->y + c.childDy);
    } else {
      EXPECT_EQ(child.x, playerX_);
      EXPECT_EQ(child.y, ViewY());
    }
  }
}

// Brought from above 210 to below 35 in one blow, the boss drops the weight
// on four decisions in a row, then decides by the rolls again.
TEST_F(Boss119Test, OneBlowPastEveryThresholdDropsFourWeights) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  e->hp = 30;
  harness::SpawnRecorder rec;
  std::vector<int> decided;
  for (int frame = 1; frame <= 600 && decided.size() < 5; ++frame) {
    const int before = e->state;
    Step();
    if (before == 10 && e->state != 10) decided.push_back(e->state);
  }
  ASSERT_EQ(decided.size(), 5u);
  EXPECT_EQ(decided, (std::vector<int>{15, 15, 15, 15, decided[4]}));
  EXPECT_NE(decided[4], 15);
  EXPECT_EQ(e->work3, 4);
  int weights = 0;
  for (const auto& c : rec.trace.enemies) weights += c.type == 236;
  EXPECT_EQ(weights, 4);
}

// The background fire, once every 60 frames of age past 240: r1, r2, r3,
// then a roll: below 25 with fewer than three minions alive calls a hopper
// 321 in front (the count goes up), otherwise one shot of kind 46 lobbed
// steeply up from 192 + r1 in front.
TEST_F(Boss119Test, BackgroundFireCallsMinionsOrLobs) {
  const struct {
    const char* what;
    std::int32_t age;
    std::int32_t minions;
    bool minionRoll;
    bool fires;
    bool minion;
  } cases[] = {
      {"not yet at 240", 240, 0, true, false, false},        {"a minion at 300", 300, 0, true, true, true},
      {"a lob on a high roll", 360, 0, false, true, false},  {"a lob while three live", 420, 3, true, true, false},
      {"a minion while two live", 420, 2, true, true, true}, {"nothing between", 301, 0, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = EnteredBoss(119);
    ASSERT_NE(e, nullptr);
    e->age = c.age;
    e->work2 = c.minions;
    std::vector<std::uint32_t> draws;
    SeedWhere(4, [&](const std::vector<std::uint32_t>& d) {
      draws = d;
      return (d[3] % 100 < 25) == c.minionRoll;
    });
    const float r1 = static_cast<float>(draws[0] % 210), r2 = static_cast<float>(draws[1] % 96),
                r3 = static_cast<float>(draws[2] % 20);
    harness::SpawnRecorder rec;
    Step();
    if (!c.fires) {
      EXPECT_TRUE(rec.trace.enemies.empty());
      EXPECT_TRUE(rec.trace.bullets.empty());
      continue;
    }
    if (c.minion) {
      ASSERT_EQ(rec.trace.enemies.size(), 1u);
      const auto& m = rec.trace.enemies[0];
      EXPECT_EQ(m.type, 321);
      EXPECT_EQ(m.parent, e);
      EXPECT_EQ(m.direction, 1);
      EXPECT_EQ(m.x, e->x - 160.0f - r1);
      EXPECT_EQ(m.y, e->y + 32.0f - r2);
      EXPECT_EQ(e->work2, c.minions + 1);
      EXPECT_TRUE(rec.trace.bullets.empty());
    } else {
      EXPECT_TRUE(rec.trace.enemies.empty());
      ASSERT_EQ(rec.trace.bullets.size(), 1u);
      ExpectFan(rec.trace.bullets, 0, {0, 46, 4, 10.0f, 192.0f + r1, 32.0f - r2, 5.0f, -70.0f - r3, 0.0f, 1}, e, e->x,
                e->y, -1);
      EXPECT_EQ(e->work2, c.minions);
    }
  }
}

// A minion's death frees its place.
TEST_F(Boss119Test, AMinionsDeathFreesItsPlace) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  e->age = 300;
  SeedWhere(4, [](const std::vector<std::uint32_t>& d) { return d[3] % 100 < 25; });
  Step();
  ASSERT_EQ(e->work2, 1);
  ASSERT_EQ(e->children.size(), 1u);
  e->children.front()->hp = 0;
  Step();
  EXPECT_EQ(e->work2, 0);
}

// The defeat starts once, at hp 0: the music stops, state 20 with the
// defeat animation 7, the gauge let go, the flag work4 set; the frame ends
// there, and a boss still below 1 does not start again.
TEST_F(Boss119Test, DefeatStartsOnce) {
  CEnemy* e = EnteredBoss(119);
  ASSERT_NE(e, nullptr);
  Step(5);
  harness::SpawnRecorder rec;
  e->hp = 0;
  Step();
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->animation, 7);
  EXPECT_EQ(e->work4, 1);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "");
  e->hp = -3;
  Step(20);
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->stateTimer, 20);
}

}  // namespace
