// Boss 110: its entrance (no gauge, no music), the first decision always a
// cross attack, the two crosses' schedule in the air and from the ground,
// the three hops with their shots, the six orbiters, the departure in the
// flying craft from the ground and from mid-air, and seeded fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/util/math_tables.h"
#include "game/world/world.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/enemies/recorded_output.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;
using enemy_test::ExpectStartsFrom;

class Boss110Test : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    EnemyPattern(2, 37).flags |= kNeverCulled;  // the craft comes from 512 pixels left
  }
  // Steps until the boss is back in state 10; the update it got there, or 0.
  int RunAttack(CEnemy* e, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (!Alive(e)) return 0;
      if (e->state == 10) return frame;
    }
    return 0;
  }
  std::vector<int> SoundFrames(const harness::SpawnRecorder& rec, int number) {
    std::vector<int> out;
    for (const auto& s : rec.trace.sounds)
      if (s.number == number) out.push_back(static_cast<int>(s.frame));
    return out;
  }
};

// 240 still frames with input and event objects off (animation 2 at 60),
// then state 10 and input back; no gauge and no music.
TEST_F(Boss110Test, EntranceTakesTheInputFor240Frames) {
  g_World.display.AttachBossGauge(nullptr);
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(110, 384.0f, kFloorFeet);
  ASSERT_NE(e, nullptr);
  const float x = e->x;
  Step();
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(g_World.eventObjectsEnabled, 0);
  EXPECT_EQ(e->direction, -1);  // faces the player on its left
  Step(60);
  EXPECT_EQ(e->animation, 2);
  Step(179);
  EXPECT_EQ(e->state, 0);
  EXPECT_EQ(g_World.inputEnabled, 0);
  Step();  // stateTimer 240
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 1);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  EXPECT_TRUE(rec.trace.music.empty());
}

// The cooldown starts expired: the first decision, 61 frames into state 10,
// is the air crosses (a roll below 50) or the ground crosses.
TEST_F(Boss110Test, FirstDecisionIsACrossAttack) {
  for (const bool air : {true, false}) {
    SCOPED_TRACE(air ? "air" : "ground");
    ClearObjects();
    CEnemy* e = EnteredBoss(110);
    ASSERT_NE(e, nullptr);
    Step(61);
    EXPECT_EQ(e->state, 10);
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return (d[0] % 100 < 50) == air; });
    Step();
    EXPECT_EQ(e->state, air ? 11 : 12);
    EXPECT_EQ(e->animation, air ? 6 : 1);
  }
}

// Both cross attacks: from the first sound 22 (clock 50), the first cross
// (pattern 38) every frame for 44 frames turning 1 degree a frame from its
// start offset and holding the last 4; the second (pattern 39) from clock 91
// turning the other way; the whole twice, 100 frames apart. Four bullets 90
// degrees apart, 20 pixels out from 24 above the feet, speed 15, damage 4,
// kind 0. The attack ends with the cooldown at 600.
TEST_F(Boss110Test, TheTwoCrossesTurnInOppositeDirections) {
  const struct {
    int state;
    int firstStart, secondStart;  // the offsets' start values
    std::int8_t d;
  } cases[] = {{11, 30, -30, -1}, {11, 30, -30, 1}, {12, 0, 0, -1}, {12, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " d " + std::to_string(c.d));
    ClearObjects();
    playerX_ = ViewX() + (c.d < 0 ? 96.0f : 440.0f);
    CEnemy* e = EnteredBoss(110, 256.0f);
    ASSERT_NE(e, nullptr);
    e->direction = c.d;
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    ASSERT_GT(RunAttack(e, 800), 0);
    EXPECT_EQ(e->work2, 600);
    const std::vector<int> sounds = SoundFrames(rec, 22);
    ASSERT_EQ(sounds.size(), 4u);
    const int s0 = sounds[0];
    EXPECT_EQ(sounds, (std::vector<int>{s0, s0 + 40, s0 + 100, s0 + 140}));
    // Expected centre of each pattern on each frame from the schedule.
    std::map<std::pair<int, int>, float> centres;
    const float base = 15.0f - 90.0f * c.d;
    for (const int round : {0, 100}) {
      for (int t = 1; t <= 44; ++t) {
        const int turned = t <= 40 ? t - 1 : 40;
        centres[{s0 + round + t, 38}] = base + c.d * static_cast<float>(c.firstStart + turned);
        centres[{s0 + round + 40 + t, 39}] = base - c.d * static_cast<float>(c.secondStart + turned);
      }
    }
    ASSERT_EQ(rec.trace.bullets.size(), 4u * centres.size());
    for (std::size_t i = 0; i < rec.trace.bullets.size(); i += 4) {
      const auto& b0 = rec.trace.bullets[i];
      const auto it = centres.find({static_cast<int>(b0.frame), b0.pattern});
      ASSERT_NE(it, centres.end()) << "frame " << b0.frame << " pattern " << b0.pattern;
      for (int k = 0; k < 4; ++k) {
        const auto& b = rec.trace.bullets[i + static_cast<std::size_t>(k)];
        const float a = it->second - 135.0f + 90.0f * static_cast<float>(k);
        // From 24 above the feet (on the floor in state 12), 20 out.
        ASSERT_NEAR(b.x - CosDeg(b.angle) * 20.0f, b0.x - CosDeg(b0.angle) * 20.0f, 1e-3f);
        ASSERT_NEAR(b.y - SinDeg(b.angle) * 20.0f, b0.y - SinDeg(b0.angle) * 20.0f, 1e-3f);
        if (c.state == 12) {
          ASSERT_NEAR(b.y - SinDeg(b.angle) * 20.0f, FloorY() - 24.0f, 1e-3f);
        }
        ASSERT_EQ(b.pattern, b0.pattern);
        ASSERT_FLOAT_EQ(b.angle, a);
        ASSERT_EQ(b.speed, 15.0f);
        ASSERT_EQ(b.damage, 4);
        ASSERT_EQ(b.kind, 0);
      }
    }
  }
}

// The air crosses: a leap back (vx -1.5 d, vy -14), hanging from the top
// (vy exactly 0) for 250 frames of the schedule, down again and 5 crouched
// frames. The ground crosses: animations 8 at 45 and 9 at 100, back to the
// decision after clock 270 with stateTimer 0.
TEST_F(Boss110Test, AirAndGroundCrossesTiming) {
  {
    CEnemy* e = EnteredBoss(110, 256.0f);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Enter(e, 11);
    Step();
    EXPECT_EQ(e->vx, 1.5f);  // d = -1: backward is right
    EXPECT_EQ(e->vy, -13.5f);
    Step(27);  // vy reaches 0: hanging
    EXPECT_EQ(e->phase, 1);
    EXPECT_EQ(e->vx, 0.0f);
    EXPECT_EQ(e->animation, 11);
    const float hangY = e->y;
    Step(250);
    EXPECT_EQ(e->y, hangY);
    EXPECT_EQ(SoundFrames(rec, 22).front(), 28 + 51);  // clock 50
    Step();
    EXPECT_EQ(e->phase, 2);
    const int back = RunAttack(e, 200);
    ASSERT_GT(back, 0);
    EXPECT_EQ(e->y, FloorY());
  }
  ClearObjects();
  CEnemy* e = EnteredBoss(110, 256.0f);
  ASSERT_NE(e, nullptr);
  Enter(e, 12);
  Step(46);
  EXPECT_EQ(e->animation, 8);
  Step(55);
  EXPECT_EQ(e->animation, 9);
  Step(170);
  EXPECT_EQ(e->state, 12);
  Step();  // clock 271
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->animation, 1);
}

// After a cross attack the decision takes the hops and orbiters (rolls 25,
// 33, 50 in turn, else 16) until the cooldown of 600 has run out.
TEST_F(Boss110Test, TheDecisionChainAfterACrossAttack) {
  const std::vector<int> bounds = {25, 33, 50};
  const struct {
    std::size_t firing;  // the link whose roll is below its bound; 3: none
    int state;
  } cases[] = {{0, 13}, {1, 14}, {2, 15}, {3, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = EnteredBoss(110);
    ASSERT_NE(e, nullptr);
    e->work2 = 100;
    Step(61);
    // The deciding roll at its bound: one below when it passes, the bound
    // itself when the last one fails.
    SeedWhere(3, [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < 3 && i <= c.firing; ++i)
        if ((static_cast<int>(d[i] % 100) < bounds[i]) != (i == c.firing)) return false;
      const std::size_t decisive = std::min<std::size_t>(c.firing, 2);
      return static_cast<int>(d[decisive] % 100) == bounds[decisive] - (c.firing < 3 ? 1 : 0);
    });
    Step();
    EXPECT_EQ(e->state, c.state);
  }
  // The cooldown: counted down every frame; below 1 the crosses come back.
  for (const std::int32_t cooldown : {62, 63}) {
    SCOPED_TRACE(cooldown);
    ClearObjects();
    CEnemy* e = EnteredBoss(110);
    ASSERT_NE(e, nullptr);
    e->work2 = cooldown;
    Step(62);
    const bool cross = e->state == 11 || e->state == 12;
    EXPECT_EQ(cross, cooldown == 62);
  }
}

// The hops: vx by a roll, vy, gravity 0.25; state 13 fires two bullets
// (pattern 40, kind 8) straight ahead at the top with sound 29; state 14
// throws three bubbles (212) on consecutive frames from the top with one
// sound 23; state 15 rains one bullet (pattern 42, kind 49, speed 2) a
// frame from the view's top edge after frame 45. Each ends 6 grounded
// frames after the landing.
TEST_F(Boss110Test, TheHopsAndTheirShots) {
  const struct {
    int state;
    bool highRoll;  // the vx roll at or above its bound
    float vx;       // with d = -1
    float vy;
  } cases[] = {
      {13, true, 2.0f, -7.5f},    {13, false, 1.0f, -7.5f},  {14, true, 1.0f, -10.0f},
      {14, false, -1.0f, -10.0f}, {15, true, -1.5f, -11.0f}, {15, false, 1.5f, -11.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + (c.highRoll ? " high" : " low"));
    ClearObjects();
    CEnemy* e = EnteredBoss(110, 256.0f);
    ASSERT_NE(e, nullptr);
    const int bound = c.state == 13 ? 25 : 50;
    SeedWhere(
        1, [&](const std::vector<std::uint32_t>& d) { return (static_cast<int>(d[0] % 100) >= bound) == c.highRoll; });
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    Step();
    EXPECT_EQ(e->vx, c.vx);
    EXPECT_EQ(e->vy, c.vy + 0.25f);
    EXPECT_EQ(e->animation, 6);
    int grounded = 0, back = 0;
    std::map<int, Place> at;
    for (int f = 2; f < 400 && back == 0; ++f) {
      at[f] = {e->x, e->y};
      Step();
      if (e->state == 10) back = f;
      if (e->animation == 7) ++grounded;
    }
    ASSERT_GT(back, 0);
    EXPECT_EQ(grounded, 6);
    // The update whose vy is the first within 0.4 of 0: vy + 0.25 (k - 1).
    const int apex = static_cast<int>(-c.vy / 0.25f);
    if (c.state == 13) {
      ASSERT_EQ(rec.trace.bullets.size(), 2u);
      EXPECT_EQ(SoundFrames(rec, 29), std::vector<int>{apex});
      const float ahead = 180.0f;  // d = -1
      for (int k = 0; k < 2; ++k) {
        const auto& b = rec.trace.bullets[static_cast<std::size_t>(k)];
        EXPECT_EQ(b.frame, apex);
        EXPECT_EQ(b.pattern, 40);
        EXPECT_EQ(b.kind, 8);
        EXPECT_EQ(b.damage, 5);
        EXPECT_EQ(b.angle, ahead);
        EXPECT_EQ(b.speed, k == 0 ? 2.4f : 4.8f);
        // 24 above the feet, 5 (slow) or 10 (fast) ahead.
        ExpectStartsFrom(b, at[apex].x, at[apex].y - 24.0f, k == 0 ? 5.0f : 10.0f);
      }
    } else if (c.state == 14) {
      std::vector<int> bubbles;
      for (const auto& s : rec.trace.enemies) {
        if (s.type != 212) continue;
        bubbles.push_back(static_cast<int>(s.frame));
        // From where the boss hangs, its way.
        EXPECT_EQ(s.x, at[static_cast<int>(s.frame)].x);
        EXPECT_EQ(s.y, at[static_cast<int>(s.frame)].y);
        EXPECT_EQ(s.direction, -1);
      }
      EXPECT_EQ(bubbles, (std::vector<int>{apex, apex + 1, apex + 2}));
      EXPECT_EQ(SoundFrames(rec, 23), std::vector<int>{apex});
    } else {
      EXPECT_EQ(SoundFrames(rec, 23), std::vector<int>{46});
      ASSERT_EQ(static_cast<int>(rec.trace.bullets.size()), back - 46);  // its last frame too
      for (std::size_t i = 0; i < rec.trace.bullets.size(); ++i) {
        const auto& b = rec.trace.bullets[i];
        EXPECT_EQ(b.frame, 47 + static_cast<int>(i));
        EXPECT_EQ(b.pattern, 42);
        EXPECT_EQ(b.kind, 49);
        EXPECT_EQ(b.damage, 5);
        EXPECT_EQ(b.speed, 2.0f);
        EXPECT_EQ(b.y, ViewY());
        EXPECT_GE(b.x, ViewX() + 32.0f);
        EXPECT_LE(b.x, ViewX() + 479.0f);
        EXPECT_GE(b.angle, 46.0f);
        EXPECT_LE(b.angle, 135.0f);
      }
    }
  }
}

// The rain's draws at their ends: Random % 90 of 0 and % 448 of 447 start a
// bullet at 135 degrees 479 pixels right of the view's left edge; 89 and 0
// one at 46 degrees at 32.
TEST_F(Boss110Test, RainSpansTheViewTopAndItsAngles) {
  const struct {
    std::uint32_t turn, across;
    float angle, fromLeft;
  } cases[] = {{0, 447, 135.0f, 479.0f}, {89, 0, 46.0f, 32.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    ClearObjects();
    CEnemy* e = EnteredBoss(110, 256.0f);
    ASSERT_NE(e, nullptr);
    Enter(e, 15);
    Step(46);
    harness::SpawnRecorder rec;
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) { return d[0] % 90 == c.turn && d[1] % 448 == c.across; });
    Step();
    ASSERT_EQ(rec.trace.bullets.size(), 1u);
    EXPECT_EQ(rec.trace.bullets[0].angle, c.angle);
    EXPECT_EQ(rec.trace.bullets[0].x, ViewX() + c.fromLeft);
    EXPECT_EQ(rec.trace.bullets[0].y, ViewY());
  }
}

// State 16: a leap forward; from the top, at the hang's frame 30, sound 23
// and the six orbiters 206-211 at (x, y - 24); the cooldown is left alone.
TEST_F(Boss110Test, SixOrbitersFromTheTopOfALeap) {
  CEnemy* e = EnteredBoss(110, 256.0f);
  ASSERT_NE(e, nullptr);
  e->work2 = 1000;
  harness::SpawnRecorder rec;
  Enter(e, 16);
  Step();
  EXPECT_EQ(e->vx, -1.5f);
  Step(58);
  const auto spawned = rec.EnemiesIn(59);
  ASSERT_EQ(spawned.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(spawned[static_cast<std::size_t>(i)].type, 206 + i);
    EXPECT_EQ(spawned[static_cast<std::size_t>(i)].x, e->x);
    EXPECT_EQ(spawned[static_cast<std::size_t>(i)].y, e->y - 24.0f);
  }
  EXPECT_EQ(SoundFrames(rec, 23), std::vector<int>{59});
  ASSERT_GT(RunAttack(e, 400), 0);
  EXPECT_LT(e->work2, 1000);
  EXPECT_GT(e->work2, 500);
}

// Beaten on the ground or hanging in the air: knocked back (vx 2, vy -8,
// input off, music stopped), lands; 30 frames later the craft's music and
// animation 13 facing left; at 60 the craft 512 left and 256 up; at 248 the
// jump (vy -16.5); falling back past 120 below the view's top it vanishes
// and the craft leaves; 248 frames later input and event objects come back,
// the music stops and the boss is gone, the craft one frame after. No item.
TEST_F(Boss110Test, TheDepartureInTheFlyingCraft) {
  for (const bool midAir : {false, true}) {
    SCOPED_TRACE(midAir ? "mid-air" : "ground");
    ClearObjects();
    CEnemy* e = EnteredBoss(110, 256.0f);
    ASSERT_NE(e, nullptr);
    if (midAir) {
      Enter(e, 11);
      Step(60);
      ASSERT_EQ(e->phase, 1);
    }
    g_World.SetEventObjectsEnabled(0);
    harness::SpawnRecorder rec;
    e->hp = 0;
    Step();
    EXPECT_EQ(e->state, 18);
    EXPECT_EQ(g_World.inputEnabled, 0);
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->shootable, 0);
    EXPECT_NEAR(e->vy, -8.0f + 0.35f, 1e-5f);
    EXPECT_EQ(e->animation, 12);
    int landed = 0;
    for (int f = 2; f < 300 && landed == 0; ++f) {
      Step();
      if (e->phase == 1) landed = f;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(e->y, FloorY());
    const float x = e->x;
    Step(30);
    EXPECT_EQ(e->animation, 1);
    Step();
    EXPECT_EQ(e->animation, 13);
    EXPECT_EQ(e->direction, -1);
    ASSERT_EQ(rec.trace.music.size(), 2u);
    EXPECT_EQ(rec.trace.music[0].path, "");
    EXPECT_EQ(rec.trace.music[0].frame, 1);
    EXPECT_EQ(rec.trace.music[1].path, "data/BGM/UFO.ogg");
    EXPECT_EQ(rec.trace.music[1].frame, landed + 31);
    Step(30);
    const auto craft = rec.EnemiesIn(landed + 61);
    ASSERT_EQ(craft.size(), 1u);
    EXPECT_EQ(craft[0].type, 237);
    EXPECT_EQ(craft[0].x, x - 512.0f);
    EXPECT_EQ(craft[0].y, FloorY() - 256.0f);
    EXPECT_EQ(craft[0].parent, e);
    CEnemy* ship = Enemies().objects.back();
    ASSERT_EQ(ship->type, 237);
    Step(188);
    EXPECT_EQ(e->phase, 2);
    EXPECT_EQ(e->vy, -16.5f);
    EXPECT_EQ(ship->x, x);  // arrived above the boss
    int vanished = 0;
    for (int f = landed + 250; f < landed + 400 && vanished == 0; ++f) {
      Step();
      if (e->alpha == 0) vanished = f;
    }
    ASSERT_GT(vanished, 0);
    EXPECT_GT(e->y - ViewY(), 120.0f);
    EXPECT_EQ(ship->phase, 2);  // the craft saw the boarding in that update
    Step(247);
    ASSERT_TRUE(Alive(e));
    EXPECT_EQ(g_World.inputEnabled, 0);
    Step();
    EXPECT_FALSE(Alive(e));
    EXPECT_EQ(g_World.inputEnabled, 1);
    EXPECT_EQ(g_World.eventObjectsEnabled, 1);
    EXPECT_EQ(rec.trace.music.back().path, "");
    EXPECT_EQ(rec.trace.music.back().frame, vanished + 248);
    ASSERT_TRUE(Alive(ship));
    Step();
    EXPECT_FALSE(Alive(ship));
    EXPECT_TRUE(rec.trace.drops.empty());
  }
}

// The cross cooldown in a long fight: a cross attack starts only once 600
// frames have passed since the last one ended.
TEST_F(Boss110Test, CrossAttacksComeAtMostEvery600Frames) {
  CEnemy* e = EnteredBoss(110);
  ASSERT_NE(e, nullptr);
  e->hp = 30000;
  SeedRandom(5);
  int lastEnd = -1, crosses = 0;
  std::int32_t previous = e->state;
  for (int f = 1; f <= 6000; ++f) {
    playerX_ = ViewX() + 40.0f + static_cast<float>(f % 300);
    Step();
    const bool cross = e->state == 11 || e->state == 12;
    const bool wasCross = previous == 11 || previous == 12;
    if (cross && !wasCross) {
      ++crosses;
      if (lastEnd >= 0) {
        EXPECT_GE(f - lastEnd, 600) << f;
      }
    }
    if (!cross && wasCross) lastEnd = f;
    previous = e->state;
  }
  EXPECT_GE(crosses, 3);
}

}  // namespace
