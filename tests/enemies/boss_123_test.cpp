// Boss 123, the walking giant with the jointed arm: its waking and rising,
// the pace of two attacks and a step, the slam that waits for the hand, the
// beams, the quake once weak, and the defeat under a white over the display
// (its seeded fights are a row of the seeded-fight table).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss123Test : public BossFixture {
 protected:
  // Standing in state 10 with its arm, as after its entrance.
  CEnemy* ArmedBoss() {
    CEnemy* e = EnteredBoss(123);
    if (!e) return nullptr;
    e->work2 = 3;
    const float d = static_cast<float>(e->direction);
    e->SpawnChild(kObjectBank, 40, e->x - 100.0f * d, e->y - 200.0f, e->direction);
    e->SpawnChildBehind(kObjectBank, 41, e->x + 80.0f * d, e->y - 200.0f, e->direction);
    return e;
  }

  // Runs to the update in which the boss decides, with random draws that
  // pass `rolls`; the state it chose.
  std::int32_t NextDecision(CEnemy* e, int draws, const DrawTest& rolls) {
    EXPECT_TRUE(StepUntil([&] { return e->state == 10 && e->stateTimer == 16; }, 2000));
    SeedWhere(draws, rolls);
    Step();
    return e->state;
  }

  int CountAlive(int type) {
    int n = 0;
    for (const CEnemy* o : Enemies().objects) n += o->type == type;
    return n;
  }
};

// The last two of a decision's draws: neither a slam nor a sweep.
bool PicksBeams(const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 >= 50; }

// Dormant until the player is within 128 pixels to its left; 121 frames of
// a 2-pixel rumble with the input off, 241 of a 5-pixel one with sound 35
// every 10; then the arm and the back part, the title music, a drop of 340
// pixels and a rise of 1 pixel a frame for 288 frames to the gauge, the
// input left as it is.
TEST_F(Boss123Test, WakesRumblesAndRisesWithItsArm) {
  CEnemy* e = SpawnBoss(123, 384.0f, kFloorFeet);
  ASSERT_NE(e, nullptr);
  const float x0 = e->x, y0 = e->y;
  Step(30);
  EXPECT_EQ(e->phase, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->work2, 3);
  EXPECT_EQ(Enemies().Count(), 1u);

  playerX_ = x0 - 127.0f;
  harness::SpawnRecorder rec;
  Step();
  ASSERT_EQ(e->phase, 1);
  int inputOff = 0;
  for (int i = 0; i < 121; ++i) {
    Step();
    EXPECT_EQ(std::fabs(e->vx), 2.0f);
    inputOff += g_World.inputEnabled == 0;
  }
  EXPECT_EQ(inputOff, 120);  // the 121st rumble frame gives it back
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->phase, 2);
  rec.trace.Clear();
  for (int i = 0; i < 241; ++i) {
    Step();
    EXPECT_EQ(std::fabs(e->vx), 5.0f);
  }
  EXPECT_EQ(e->phase, 3);
  EXPECT_EQ(rec.trace.sounds.size(), 25u);
  for (const auto& s : rec.trace.sounds) {
    EXPECT_EQ(s.number, 35);
  }
  EXPECT_TRUE(rec.trace.enemies.empty());

  const float bx = e->x, by = e->y;
  rec.trace.Clear();
  Step();
  ASSERT_EQ(rec.trace.enemies.size(), 4u);  // the root makes the middle segment at once
  const struct {
    int type;
    float x, y;
    bool behind;
  } parts[] = {{240, bx + 100.0f, by - 200.0f, false},
               {241, bx - 80.0f, by - 200.0f, true},
               {249, bx, by, true},
               {243, bx + 100.0f, by - 120.0f, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(parts[i].type);
    EXPECT_EQ(rec.trace.enemies[i].type, parts[i].type);
    EXPECT_EQ(rec.trace.enemies[i].x, parts[i].x);
    EXPECT_EQ(rec.trace.enemies[i].y, parts[i].y);
    EXPECT_EQ(rec.trace.enemies[i].behind, parts[i].behind);
  }
  EXPECT_EQ(rec.trace.enemies[0].parent, e);
  EXPECT_EQ(rec.trace.enemies[3].parent, rec.trace.enemies[0].enemy);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/title.ogg");
  EXPECT_EQ(e->animation, 2);
  EXPECT_EQ(e->y, by + 340.0f - 1.0f);

  g_World.inputEnabled = 0;  // the rise leaves the input alone
  for (int i = 0; i < 287; ++i) {
    Step();
    ASSERT_EQ(e->state, 0);
  }
  Step();
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->y, by + 340.0f - 288.0f);
  EXPECT_EQ(e->vy, 0.0f);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(g_World.display.gaugeHealth, &e->hp);
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(y0 + 52.0f, e->y);
}

// From 3 the pace allows two attacks, a step left, two attacks, a step
// right. A step moves 60 pixels while lifting 12, stomps once (shake 5 and
// sound 35) back at its standing height, and rains one pattern-29 shot a
// frame from 290 pixels up for 121 frames, sound 39 every fifth.
TEST_F(Boss123Test, PaceIsTwoAttacksThenAStepAside) {
  CEnemy* e = ArmedBoss();
  ASSERT_NE(e, nullptr);
  const float y0 = e->y;
  const std::int32_t expected[] = {15, 15, 13, 15, 15, 14};
  const std::int32_t paceAfter[] = {2, 1, -3, -2, -1, 3};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(NextDecision(e, 2, PicksBeams), expected[i]);
    if (expected[i] == 15) {
      EXPECT_EQ(e->work2, paceAfter[i]);
      continue;
    }
    const float x0 = e->x;
    const float side = expected[i] == 13 ? -1.0f : 1.0f;
    harness::SpawnRecorder rec;
    float highest = y0;
    int frames = 0, stomps = 0;
    float shake = g_World.shakeAmplitude;
    while (e->state != 10 && frames < 200) {
      Step();
      ++frames;
      highest = std::min(highest, e->y);
      stomps += g_World.shakeAmplitude > shake;
      shake = g_World.shakeAmplitude;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(e->x, x0 + 60.0f * side);
    EXPECT_EQ(e->y, y0);
    EXPECT_NEAR(highest, y0 - 12.0f, 0.01f);
    EXPECT_EQ(stomps, 1);
    EXPECT_EQ(e->work2, paceAfter[i]);
    ASSERT_EQ(rec.trace.bullets.size(), 121u);
    for (const auto& b : rec.trace.bullets) {
      EXPECT_EQ(b.pattern, 29);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 5);
      EXPECT_EQ(b.speed, 2.5f);
      EXPECT_EQ(b.angle, std::floor(b.angle));
    }
    EXPECT_FLOAT_EQ(rec.trace.bullets[0].x, x0 - 30.0f);  // 30 ahead of a boss facing left
    EXPECT_FLOAT_EQ(rec.trace.bullets[0].y, y0 - 290.0f);
    int ticks = 0, crashes = 0;
    for (const auto& s : rec.trace.sounds) ticks += s.number == 39, crashes += s.number == 35;
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(crashes, 1);
  }
}

// Past the slam's 33%, the sweep takes a roll below 75 when the player's
// feet are within 192 pixels of the view's top, below 50 otherwise; the
// beams take the rest.
TEST_F(Boss123Test, SweepIsLikelierWhenThePlayerIsHigh) {
  const struct {
    float playerFromTop;
    std::uint32_t roll;
    std::int32_t state;
  } cases[] = {{191.0f, 74, 12}, {191.0f, 75, 15}, {192.0f, 49, 12}, {192.0f, 50, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerFromTop << " " << c.roll);
    Enemies().Clear();
    CEnemy* e = ArmedBoss();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(StepUntil([&] { return e->stateTimer == 16; }, 100));
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 == c.roll; });
    Player().y = ViewY() + c.playerFromTop;
    Step();
    EXPECT_EQ(e->state, c.state);
  }
}

// The beams: sound 30, then for 60 frames a pair of pattern-44 shots at
// speed 15 from 250 pixels up, 25 behind and 70 ahead, turning from 110
// degrees by 1.2 a frame, every fifth pair of kind 50, the rest of kind 1;
// back in state 10 91 frames after the last pair.
TEST_F(Boss123Test, BeamsSweepFrom110DegreesInPairs) {
  CEnemy* e = ArmedBoss();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(NextDecision(e, 2, PicksBeams), 15);
  harness::SpawnRecorder rec;
  ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 400));
  EXPECT_EQ(rec.trace.frame, 152);
  EXPECT_EQ(rec.SoundsIn(1), std::vector<std::int32_t>{30});
  std::vector<SpawnTrace::Bullet> beams;  // the marked kind sheds bullets of its own
  for (const auto& b : rec.trace.bullets) {
    if (b.firer == e) beams.push_back(b);
  }
  ASSERT_EQ(beams.size(), 120u);
  for (int t = 0; t < 60; ++t) {
    SCOPED_TRACE(t);
    const std::vector<SpawnTrace::Bullet> pair(beams.begin() + 2 * t, beams.begin() + 2 * t + 2);
    EXPECT_EQ(pair[0].frame, t + 1);
    EXPECT_EQ(pair[1].frame, t + 1);
    for (const auto& b : pair) {
      EXPECT_EQ(b.pattern, 44);
      EXPECT_EQ(b.speed, 15.0f);
      EXPECT_EQ(b.damage, 0);
      EXPECT_EQ(b.kind, t % 5 == 0 ? 50 : 1);
      EXPECT_FLOAT_EQ(b.angle, 110.0f + 1.2f * static_cast<float>(t));
      EXPECT_EQ(b.y, e->y - 250.0f);
    }
    EXPECT_EQ(pair[0].x, e->x + 25.0f);
    EXPECT_EQ(pair[1].x, e->x - 70.0f);
  }
}

// The slam: the arm's command 1 while the boss rises slowly, command 2 at
// the 100th count (counted from its first frame on) while it drops back to its standing height; the hand
// reports the slam over 46 updates after its blow, and the boss decides
// again 61 updates after that. The sweep holds command 4 until its count
// passes 240 and command 5 for 90 frames more.
TEST_F(Boss123Test, SlamWaitsForTheHandThenSixtyOneFrames) {
  CEnemy* e = ArmedBoss();
  ASSERT_NE(e, nullptr);
  const float y0 = e->y;
  ASSERT_EQ(NextDecision(e, 1, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 < 33; }), 11);
  EXPECT_EQ(e->work3, 1);
  int frame = 0, slam = 0, over = 0;
  float highest = y0;
  while (e->state == 11 && frame < 400) {
    Step();
    ++frame;
    highest = std::min(highest, e->y);
    if (slam == 0 && e->work3 == 2) slam = frame;
    if (over == 0 && e->work3 == 3) over = frame;
  }
  EXPECT_EQ(slam, 101);
  EXPECT_NEAR(highest, y0 - 0.2f * 100.0f, 0.01f);
  EXPECT_GT(over, slam);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(frame - over, 61);
  EXPECT_EQ(e->work3, 0);
  EXPECT_EQ(e->y, y0);

  ASSERT_EQ(NextDecision(e, 2, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 33 && d[1] % 100 < 50; }),
            12);
  std::vector<std::int32_t> commands;
  while (e->state == 12 && commands.size() < 500) {
    Step();
    commands.push_back(e->work3);
  }
  int fours = 0, fives = 0;
  for (const std::int32_t c : commands) fours += c == 4, fives += c == 5;
  EXPECT_EQ(fours, 242);  // until the count has passed 240
  EXPECT_EQ(fives, 90);   // the end clears the command in the 91st
}

// Weak and older than 1080 frames, it quakes at its next decision (its age
// folded back by 1080): part 250 at once; flashing parts 252 with sound 53
// once a second, twice from 120, four times from 240; after 301 counts the
// dashing part 251 with sound 47 and command 7; 181 frames later command 8,
// and back to its standing height and state 10 after 91 more.
TEST_F(Boss123Test, QuakeComesWhenWeakAndOld) {
  CEnemy* e = ArmedBoss();
  ASSERT_NE(e, nullptr);
  const float y0 = e->y;
  e->hp = 139;
  ASSERT_TRUE(StepUntil([&] { return e->state == 10 && e->stateTimer == 16; }, 100));
  e->age = 1100;
  harness::SpawnRecorder rec;
  Step();
  ASSERT_EQ(e->state, 16);
  EXPECT_EQ(e->age, 21);
  EXPECT_EQ(e->work2, 2);
  std::vector<int> flashes;
  int dash = 0, settle = 0;
  while (e->state == 16 && rec.trace.frame < 700) {
    Step();
    const int f = static_cast<int>(rec.trace.frame) - 2;  // the quake's first frame is 0
    for (const auto& o : rec.EnemiesIn(rec.trace.frame)) {
      if (o.type == 252) {
        flashes.push_back(f);
        EXPECT_EQ(rec.SoundsIn(rec.trace.frame), std::vector<std::int32_t>{53});
      }
      if (o.type == 251) {
        dash = f;
        EXPECT_EQ(rec.SoundsIn(rec.trace.frame), std::vector<std::int32_t>{47});
      }
      if (o.type == 250) {
        EXPECT_EQ(f, 0);
      }
    }
    if (settle == 0 && e->work3 == 8) settle = f;
    if (f > 0 && f < 302) {
      EXPECT_EQ(e->work3, 6);
    }
  }
  EXPECT_EQ(flashes, (std::vector<int>{1, 61, 121, 151, 181, 211, 241, 256, 271, 286, 301}));
  EXPECT_EQ(dash, 302);
  EXPECT_EQ(settle, 483);
  EXPECT_EQ(rec.trace.frame - 2, 574);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->y, y0);
  EXPECT_EQ(e->work3, 0);
}

// The defeat: the arm idle, the gauge off, the music stopped, no pose of its
// own; 180 still frames; a shudder and an explosion every 15 to 420 and one
// more; then it drifts and tilts while the white rises at depth 3, over the
// display; sound 47 90 frames after the white is full, and 210 frames after
// it item 13 256 pixels above its feet, the input back, the boss gone and
// its arm with it.
TEST_F(Boss123Test, DefeatDriftsUnderAWhiteOverTheDisplay) {
  CEnemy* e = ArmedBoss();
  ASSERT_NE(e, nullptr);
  Enter(e, 12);  // the sweep: the arm is busy
  Step(5);
  ASSERT_EQ(e->work3, 4);
  const std::int32_t animation = e->animation;
  e->hp = 0;
  harness::SpawnRecorder rec;
  Step();
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->work3, 0);
  EXPECT_EQ(e->work4, 1);
  EXPECT_EQ(e->animation, animation);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "");

  std::vector<int> explosions;
  int whiteFull = 0, flash = 0;
  std::uint8_t lastWhite = 0;
  float x = 0.0f, y = 0.0f;
  while (rec.trace.frame < 1200) {
    x = e->x, y = e->y;
    Step();
    const int f = static_cast<int>(rec.trace.frame) - 2;  // the first frame of state 20 is 0
    if (!rec.DropsIn(rec.trace.frame).empty()) break;
    EXPECT_EQ(g_World.inputEnabled, 0);
    for (const auto& fx : rec.EffectsIn(rec.trace.frame)) {
      if (fx.kind == 4) explosions.push_back(f);
    }
    for (const std::int32_t s : rec.SoundsIn(rec.trace.frame)) {
      if (s == 47) flash = f;
    }
    if (g_World.overlayAlpha > 0 && whiteFull == 0) {
      EXPECT_EQ(g_World.overlayDepth, 3);
      EXPECT_GE(g_World.overlayAlpha, lastWhite);
      lastWhite = g_World.overlayAlpha;
      if (e->counter2 == 255) whiteFull = f;
    }
    if (f < 180) {
      EXPECT_EQ(e->vx, 0.0f);
    }
  }
  ASSERT_GE(explosions.size(), 17u);
  EXPECT_EQ(explosions[0], 180);
  EXPECT_EQ(explosions[15], 405);
  EXPECT_EQ(explosions[16], 420);
  EXPECT_EQ(whiteFull, 420 + 255);
  EXPECT_EQ(flash, whiteFull + 91);
  const auto drops = rec.trace.drops;
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].kind, 13);
  EXPECT_EQ(static_cast<int>(drops[0].frame) - 2, whiteFull + 210);
  EXPECT_FLOAT_EQ(drops[0].x, x);
  EXPECT_FLOAT_EQ(drops[0].y, y - 256.0f);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_FALSE(Alive(e));
  Step(3);
  for (const int type : {240, 241, 243}) {
    EXPECT_EQ(CountAlive(type), 0) << type;
  }
}

}  // namespace
