// Boss 122: its entrance (the descent and the companion part raised and
// lowered), the teleport before every choice and its unshootable window, the
// choice, its three attacks, the defeat that drifts off the view's right
// edge before the white flash, and seeded fights.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
using enemy_test::SeedGiving;

constexpr int kSorcerer = 122;

class Boss122Test : public BossFixture {
 protected:
  // One frame; where the boss stood when its update began.
  Place StepAt(CEnemy* e) {
    const Place s{e->x, e->y};
    Step();
    return s;
  }

  bool AnyOfType(int type) {
    for (const CEnemy* o : Enemies().objects)
      if (o->type == type) return true;
    return false;
  }
};

// Input and event objects off and 128 pixels up on the first frame; still
// until stateTimer 10, then the music and a descent at 2 until the feet are
// more than 192 pixels below the view's top; the companion part 239 the
// frame after; counter up to 61 (poses 2, 3, 4), 91 frames held, counter
// back down to 0 (poses 3, 2, 1); on the next frame the gauge, the input
// (the event objects stay off) and state 10.
TEST_F(Boss122Test, EntranceDescendsRaisesItsPartAndLowersIt) {
  harness::SpawnRecorder rec;
  CEnemy* e = SpawnBoss(kSorcerer, 256.0f, 300.0f);
  ASSERT_NE(e, nullptr);
  std::map<int, Place> at;
  std::map<int, int> animations, counters;
  int gauge = 0;
  for (int frame = 1; frame <= 300 && gauge == 0; ++frame) {
    at[frame] = StepAt(e);
    animations[frame] = e->animation;
    counters[frame] = e->counter;
    if (frame == 1) {
      EXPECT_EQ(e->y, ViewY() + 172.0f);
      EXPECT_EQ(g_World.inputEnabled, 0);
      EXPECT_EQ(g_World.eventObjectsEnabled, 0);
      EXPECT_EQ(e->harmful, 0);
      EXPECT_EQ(e->shootable, 0);
    }
    if (g_World.display.gaugeHealth == &e->hp) gauge = frame;
    if (gauge == 0) {
      EXPECT_EQ(g_World.inputEnabled, 0) << frame;
    }
  }
  EXPECT_EQ(at[10].y, ViewY() + 172.0f);
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].frame, 11);
  EXPECT_EQ(rec.trace.music[0].path, "data/BGM/title.ogg");
  EXPECT_EQ(at[21].y, ViewY() + 192.0f);
  EXPECT_EQ(at[22].y, ViewY() + 194.0f);  // the first spot past 192: the descent stops
  EXPECT_EQ(at[23].y, ViewY() + 194.0f);
  std::vector<SpawnTrace::Enemy> children;
  for (const auto& c : rec.trace.enemies)
    if (c.parent == e) children.push_back(c);
  ASSERT_EQ(children.size(), 1u);
  const auto& part = children[0];
  EXPECT_EQ(part.frame, 23);
  EXPECT_EQ(part.type, 239);
  EXPECT_EQ(part.parent, e);
  EXPECT_EQ(part.x, at[23].x);
  EXPECT_EQ(part.y, at[23].y);
  const struct {
    int frame, animation, counter;
  } poses[] = {{22, 1, 0},   {23, 2, 1},   {33, 2, 11},  {34, 3, 12},  {82, 3, 60}, {83, 4, 61},
               {174, 4, 61}, {175, 3, 61}, {176, 3, 60}, {226, 3, 10}, {227, 2, 9}, {236, 1, 0}};
  for (const auto& p : poses) {
    EXPECT_EQ(animations[p.frame], p.animation) << p.frame;
    EXPECT_EQ(counters[p.frame], p.counter) << p.frame;
  }
  EXPECT_EQ(gauge, 237);
  EXPECT_EQ(g_World.display.gaugeMaximum, kBossHp);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.eventObjectsEnabled, 0);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
}

// The teleport: sound 23, harmless and unshootable from timer2 10; alpha down
// by 10 a frame to below 11; a spot of the 384 x 160 box drawn x first; 30
// frames away; alpha up by 10 to 245 or more, then full, harmful and
// shootable again; 21 frames later the choice.
TEST_F(Boss122Test, TeleportStaysInTheBoxAndCannotBeHitMeanwhile) {
  const struct { std::uint32_t rx, ry; } spots[] = {{0, 0}, {383, 159}, {200, 80}};
  for (const auto& s : spots) {
    SCOPED_TRACE(s.rx);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kSorcerer, 256.0f);
    ASSERT_NE(e, nullptr);
    SeedRandom(SeedGiving({{384, s.rx}, {160, s.ry}}));
    harness::SpawnRecorder rec;
    std::map<int, Place> at;  // where it stood after each frame's update
    std::map<int, int> alpha, shootable, harmful;
    for (int frame = 1; frame <= 111; ++frame) {
      Step();
      at[frame] = {e->x - e->vx, e->y - e->vy};
      alpha[frame] = e->alpha;
      shootable[frame] = e->shootable;
      harmful[frame] = e->harmful;
      ASSERT_EQ(e->state, 10) << frame;
    }
    ASSERT_EQ(rec.trace.sounds.size(), 1u);
    EXPECT_EQ(rec.trace.sounds[0].frame, 10);
    EXPECT_EQ(rec.trace.sounds[0].number, 23);
    for (int frame = 1; frame <= 111; ++frame) {
      const int expected = frame < 10 || frame >= 91;
      EXPECT_EQ(shootable[frame], expected) << frame;
      EXPECT_EQ(harmful[frame], expected) << frame;
    }
    const struct {
      int frame, alpha;
    } fades[] = {{10, 255}, {11, 245}, {35, 5}, {36, 0}, {66, 0}, {67, 10}, {90, 240}, {91, 255}};
    for (const auto& f : fades) EXPECT_EQ(alpha[f.frame], f.alpha) << f.frame;
    EXPECT_EQ(at[36].x, ViewX() + 64.0f + static_cast<float>(s.rx));
    EXPECT_NEAR(at[36].y, ViewY() + 128.0f + static_cast<float>(s.ry), 1e-3f);
    EXPECT_EQ(at[35].x, ViewX() + 256.0f);
    Step();
    EXPECT_NE(e->state, 10);
  }
}

// After the teleport: r < 33 the sweeping cross, r < 50 the bursts up and down,
// otherwise the slow burst, each from a cleared start.
TEST_F(Boss122Test, ChoiceAfterTheTeleport) {
  const struct {
    std::vector<bool> pass;
    int state;
  } cases[] = {{{true}, 11}, {{false, true}, 12}, {{false, false}, 13}};
  const std::uint32_t bounds[] = {33, 50};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kSorcerer, 256.0f);
    ASSERT_NE(e, nullptr);
    SeedWhere(2 + static_cast<int>(c.pass.size()), [&](const std::vector<std::uint32_t>& d) {
      for (std::size_t i = 0; i < c.pass.size(); ++i)
        if ((d[2 + i] % 100 < bounds[i]) != c.pass[i]) return false;
      return true;
    });
    Step(111);
    ASSERT_EQ(e->state, 10);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->timer2, 0);
    EXPECT_EQ(e->phase, 0);
  }
}

// States 12 and 13: a pair of kind 51 up and down with sound 18 at timer2
// 2, 6, 10 and 14, ending at 90; four slow kind 53 along the diagonals with
// sound 26 at 2, ending at 120. The end frame marks phase 2 and the next goes back to
// state 10 counted from 1.
TEST_F(Boss122Test, BurstsUpAndDownAndSlowDiagonalBurst) {
  const struct {
    int state, back, sound;
    std::vector<int> frames;
    FanSpec fan;
  } cases[] = {
      {12, 92, 18, {3, 7, 11, 15}, {45, 51, 6, 8.0f, 0.0f, -48.0f, 20.0f, 0.0f, 180.0f, 2}},
      {13, 122, 26, {3}, {39, 53, 6, 4.0f, 0.0f, -48.0f, 20.0f, 0.0f, 90.0f, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = EnteredBoss(kSorcerer, 256.0f);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    std::map<int, Place> at;
    EXPECT_EQ(RunAttack(e, c.state, at), c.back);
    EXPECT_EQ(e->stateTimer, 1);
    EXPECT_EQ(e->timer2, 0);
    const auto bullets = BulletsFrom(rec, e);
    ASSERT_EQ(bullets.size(), c.frames.size() * static_cast<std::size_t>(c.fan.count));
    ASSERT_EQ(rec.trace.sounds.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const int frame = c.frames[i];
      EXPECT_EQ(rec.trace.sounds[i].frame, frame);
      EXPECT_EQ(rec.trace.sounds[i].number, c.sound);
      const std::size_t first = i * static_cast<std::size_t>(c.fan.count);
      EXPECT_EQ(bullets[first].frame, frame);
      ExpectFan(bullets, first, c.fan, e, at[frame].x, at[frame].y, e->direction);
    }
  }
}

// State 11: at timer2 50 sound 30 and the heading := the aim; a cross of
// four fast bullets every frame from 50 to 189, from 90 on turning after the
// player half a degree a frame and no more once within a degree; the end at
// 250, back in state 10 the frame after.
TEST_F(Boss122Test, SweepingCrossTurnsAfterThePlayer) {
  CEnemy* e = EnteredBoss(kSorcerer, 256.0f);
  ASSERT_NE(e, nullptr);
  e->y = ViewY() + 200.0f;
  harness::SpawnRecorder rec;
  Enter(e, 11);
  std::map<int, float> heading;
  std::map<int, Place> at;
  int back = 0;
  float firstAim = 0.0f;
  for (int frame = 1; frame <= 300 && back == 0; ++frame) {
    if (frame == 60) playerX_ = ViewX() + 300.0f;  // the aim swings round
    at[frame] = StepAt(e);
    heading[frame] = e->homeX;
    if (frame == 51) firstAim = AimFrom(at[51].x, at[51].y);
    if (e->state == 10) back = frame;
  }
  EXPECT_EQ(back, 252);
  ASSERT_EQ(rec.trace.sounds.size(), 1u);
  EXPECT_EQ(rec.trace.sounds[0].frame, 51);
  EXPECT_EQ(rec.trace.sounds[0].number, 30);
  EXPECT_NEAR(heading[51], firstAim, 1e-3f);
  int turns = 0;
  for (int frame = 52; frame <= 251; ++frame) {
    const float step = heading[frame] - heading[frame - 1];
    if (frame < 91 || frame > 190) {
      EXPECT_EQ(step, 0.0f) << frame;
    } else {
      EXPECT_TRUE(step == 0.0f || std::fabs(step) == 0.5f) << frame;
      turns += step != 0.0f;
    }
  }
  EXPECT_GT(turns, 20);
  EXPECT_LT(std::fabs(heading[190] - AimFrom(at[190].x, at[190].y)), 2.0f);
  const auto bullets = BulletsFrom(rec, e);
  ASSERT_EQ(bullets.size(), 140u * 4u);
  std::size_t i = 0;
  for (int frame = 51; frame <= 190; ++frame) {
    const FanSpec cross{49, 0, 4, 15.0f, 0.0f, -48.0f, 20.0f, heading[frame] + 45.0f, 90.0f, 4};
    EXPECT_EQ(bullets[i].frame, frame);
    ExpectFan(bullets, i, cross, e, at[frame].x, at[frame].y, e->direction);
    i += 4;
  }
}

// The defeat: the music stops and the frame ends; the wreck rocks and
// shudders among small explosions (sound 12, effect 0) for 180 frames, then
// one big one and it drifts right slowing to 1 pixel a frame, exploding
// every 15 frames; sound 47 on its 121st frame past the view's right edge,
// the white at 255 at once on the 129th, falling by 2; 60 frames after it
// is gone the input and the event objects come back; no item. The defeat
// starts once.
TEST_F(Boss122Test, DefeatDriftsOffTheRightEdgeBeforeTheFlash) {
  CEnemy* e = EnteredBoss(kSorcerer, 256.0f);
  ASSERT_NE(e, nullptr);
  g_World.eventObjectsEnabled = 0;
  Step(3);
  harness::SpawnRecorder rec;
  e->hp = 0;
  Step();
  ASSERT_EQ(rec.trace.music.size(), 1u);
  EXPECT_EQ(rec.trace.music[0].path, "");
  EXPECT_EQ(e->state, 20);
  EXPECT_EQ(e->work3, 1);
  EXPECT_EQ(e->animation, 1);
  EXPECT_EQ(e->stateTimer, 0);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  Step();
  EXPECT_EQ(e->animation, 5);
  EXPECT_EQ(g_World.inputEnabled, 0);
  EXPECT_EQ(e->harmful, 0);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->phase, -1);

  std::map<int, Place> at;
  std::map<int, int> white;
  int pastEdge = 0, gone = 0;
  for (int frame = 3; frame <= 1200 && gone == 0; ++frame) {
    at[frame] = StepAt(e);
    if (!AnyOfType(kSorcerer)) {
      gone = frame;
      break;
    }
    white[frame] = g_World.overlayAlpha;
    if (frame <= 182) {
      EXPECT_LE(std::fabs(e->angle), 10.0f);
    }
    if (pastEdge == 0 && at[frame].x - ViewX() > 512.0f) pastEdge = frame;
  }
  ASSERT_GT(pastEdge, 0);
  EXPECT_EQ(gone, pastEdge + 316);
  EXPECT_EQ(g_World.inputEnabled, 1);
  EXPECT_EQ(g_World.eventObjectsEnabled, 1);
  EXPECT_TRUE(rec.trace.drops.empty());
  EXPECT_EQ(rec.trace.music.size(), 1u);

  // Rocking: 25 small explosions on frames 8, 15 ... 176; the big one at 182.
  int small = 0;
  for (const auto& fx : rec.trace.effects) {
    if (fx.kind == 0) {
      ++small;
      EXPECT_EQ((fx.frame - 1) % 7, 0) << fx.frame;
      EXPECT_LE(fx.frame, 176);
    } else {
      EXPECT_EQ(fx.kind, 4);
      EXPECT_GE(fx.frame, 182);
    }
  }
  EXPECT_EQ(small, 25);
  EXPECT_EQ(rec.EffectsIn(182).size(), 1u);
  int flashes = 0;
  for (const auto& s : rec.trace.sounds) {
    if (s.number == 47) {
      ++flashes;
      EXPECT_EQ(s.frame, pastEdge + 120);
    }
  }
  EXPECT_EQ(flashes, 1);
  for (int frame = pastEdge; frame < pastEdge + 128; ++frame) EXPECT_EQ(white[frame], 0) << frame;
  EXPECT_EQ(white[pastEdge + 128], 255);
  EXPECT_EQ(white[pastEdge + 129], 253);
  EXPECT_EQ(white[pastEdge + 255], 1);
  EXPECT_EQ(white[pastEdge + 256], 0);
  EXPECT_EQ(at[pastEdge + 127].x, at[pastEdge + 200].x);  // it stopped
}

}  // namespace
