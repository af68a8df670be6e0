// Boss 104: its decision with the no-repeat rule, its attacks (entry state,
// the rolls that shape them, bullets, sounds, children, the frames until it
// decides again), the wall dash that bounces between the walls, the
// untouchable scatter, the ceiling spray and its follow-ups, and a seeded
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

class Boss104Test : public BossFixture {
 protected:
  // A boss about to take up `state` on its next frame, as the decision left it.
  CEnemy* BossIn(int state, float fromLeft = 384.0f) {
    CEnemy* e = EnteredBoss(104, fromLeft);
    if (!e) return nullptr;
    Step();  // faces the player
    Enter(e, state);
    e->work1 = 0;
    return e;
  }
  static bool HasAngle(const std::vector<float>& angles, float a) {
    return std::any_of(angles.begin(), angles.end(), [&](float x) {
      const float d = std::fmod(std::fabs(x - a), 360.0f);
      return d < 0.01f || d > 359.99f;
    });
  }
};

// After its 11-frame wait: at 60 hp or less the final hop without a roll;
// otherwise fresh rolls against 10, 25, 25, 33, 33 and 95 into 17, 13, 11,
// 12, 15 and 14, each skipped when its state was chosen last; the short
// pause keeps the remembered attack.
TEST_F(Boss104Test, DecisionLinksAndTheNoRepeatRule) {
  const struct {
    std::int16_t hp;
    int last;
    std::vector<bool> pass;
    int state;
    int animation;
  } cases[] = {
      {280, 0, {true}, 17, 11},
      {280, 17, {true, true}, 13, 1},
      {280, 0, {false, true}, 13, 1},
      {280, 13, {false, true, true}, 11, 5},
      {280, 0, {false, false, true}, 11, 5},
      {280, 0, {false, false, false, true}, 12, 1},
      {280, 0, {false, false, false, false, true}, 15, 1},
      {280, 0, {false, false, false, false, false, true}, 14, 1},
      {280, 14, {false, false, false, false, false, true}, 10, 1},
      {61, 12, {false, false, false, false, false, false}, 10, 1},
      {60, 12, {true}, 16, 1},
  };
  const std::vector<std::uint32_t> bounds = {10, 25, 25, 33, 33, 95};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " last " << c.last);
    ClearObjects();
    CEnemy* e = EnteredBoss(104);
    ASSERT_NE(e, nullptr);
    e->hp = c.hp;
    e->work2 = c.last;
    Step(11);
    e->timer2 = e->work1 = e->phase = e->counter = 5;
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    const bool chosen = c.state != 10 && c.state != 16;
    EXPECT_EQ(e->work2, chosen ? c.state : c.last);
    EXPECT_EQ(e->stateTimer, c.state == 10 ? 10 : 0);
    if (c.state != 10) {
      EXPECT_EQ(e->timer2, 0);
      EXPECT_EQ(e->phase, 0);
    }
    if (chosen) {
      EXPECT_EQ(e->work1, 0);
    }
    if (c.state == 16) {
      EXPECT_EQ(e->counter, 0);
    }
  }
}

// State 11: leaps toward a wall (the facing side on r < 50), clings 26
// frames facing the middle, dashes 10 degrees below the horizontal at 20
// pixels a frame (sound 19, a trail every other frame); the far wall makes
// it cling 6 frames and dash back, the floor makes it slide to a stop.
TEST_F(Boss104Test, WallDashBouncesBetweenTheWallsUntilTheFloor) {
  CEnemy* e = BossIn(11);
  ASSERT_NE(e, nullptr);
  const float x0 = e->x;
  // The leap's extra height 0, then the wall it faces (the left one).
  SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[0] % 3 == 0 && d[1] % 100 < 50; });
  harness::SpawnRecorder rec;
  Step();
  EXPECT_EQ(e->vy, -13.5f);
  EXPECT_FLOAT_EQ(e->vx, (ViewX() + 32.0f - x0) / 24.0f);
  EXPECT_EQ(e->animation, 6);
  struct Run {
    int phase;
    int frames;
    int first;  // frame
  };
  std::vector<Run> runs;
  int back = 0;
  for (int frame = 2; frame < 400 && back == 0; ++frame) {
    Step();
    if (e->state == 10) {
      back = frame;
      break;
    }
    if (runs.empty() || runs.back().phase != e->phase) {
      runs.push_back({e->phase, 0, frame});
      if (e->phase == 2) {
        EXPECT_EQ(e->animation, 13);
        EXPECT_EQ(e->vx, 0.0f);
        EXPECT_EQ(e->direction, e->x - ViewX() <= 256.0f ? 1 : -1);
      }
      if (e->phase == 3) {
        EXPECT_EQ(e->animation, 14);
        EXPECT_EQ(e->vx, CosDeg(10.0f) * 20.0f * static_cast<float>(e->direction));
        EXPECT_EQ(e->vy, SinDeg(10.0f) * 20.0f);
        EXPECT_EQ(rec.SoundsIn(frame), std::vector<std::int32_t>{19});
      }
      if (e->phase == 4) {
        EXPECT_EQ(e->animation, 15);
        EXPECT_EQ(e->y, FloorY());
      }
    }
    ++runs.back().frames;
  }
  ASSERT_GT(back, 0);
  ASSERT_GE(runs.size(), 6u);
  EXPECT_EQ(runs[0].phase, 1);
  EXPECT_EQ(runs[1].phase, 2);
  EXPECT_EQ(runs[1].frames, 26);
  int reclings = 0;
  for (std::size_t i = 2; i + 1 < runs.size(); ++i) {
    if (runs[i].phase == 2) {
      EXPECT_EQ(runs[i].frames, 6);
      ++reclings;
    }
  }
  EXPECT_GE(reclings, 1);
  EXPECT_EQ(runs.back().phase, 4);
  EXPECT_EQ(runs.back().frames, 20);
  EXPECT_EQ(e->vx, 0.0f);
  EXPECT_EQ(e->stateTimer, 1);  // the slide's last frame is counted
  // The trail: effect 10 on even ages while dashing, tilted with the facing.
  int trails = 0;
  for (const auto& fx : rec.trace.effects) {
    if (fx.kind != 10) continue;
    ++trails;
    EXPECT_EQ(fx.angle, 10.0f * static_cast<float>(fx.direction));
  }
  EXPECT_GT(trails, 10);
  EXPECT_TRUE(rec.trace.bullets.empty());
}

// State 12: one -15 jump (vx 1.5 to the right on r < 50, whatever the
// facing); at its top the volley J1-J4 (two 20-bullet rings 4 degrees apart
// at 2, two 10-bullet rings at 5 curving each way) with sound 22, fired
// once; the boss falls at once and decides again after 11 grounded frames.
TEST_F(Boss104Test, JumpWithADoubleVolley) {
  for (const bool drift : {true, false}) {
    SCOPED_TRACE(drift);
    ClearObjects();
    CEnemy* e = BossIn(12);
    ASSERT_NE(e, nullptr);
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return (d[0] % 100 < 50) == drift; });
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->vx, drift ? 1.5f : 0.0f);
    Step(29);
    const auto bullets = Own(rec, 30, e);
    ASSERT_EQ(bullets.size(), 60u);
    EXPECT_EQ(e->animation, 12);
    EXPECT_EQ(rec.SoundsIn(30), std::vector<std::int32_t>{22});
    const struct {
      std::size_t first, count;
      float start, step, speed;
      int kind;
    } rings[] = {{0, 20, -169.0f, 18.0f, 2.0f, 0},
                 {20, 20, -173.0f, 18.0f, 2.0f, 0},
                 {40, 10, -162.0f, 36.0f, 5.0f, 21},
                 {50, 10, -162.0f, 36.0f, 5.0f, 22}};
    for (const auto& r : rings) {
      for (std::size_t i = 0; i < r.count; ++i) {
        const auto& b = bullets[r.first + i];
        EXPECT_EQ(b.pattern, 8);
        EXPECT_EQ(b.kind, r.kind);
        EXPECT_EQ(b.damage, 4);
        EXPECT_EQ(b.speed, r.speed);
        EXPECT_NEAR(b.angle, r.start + r.step * static_cast<float>(i), 0.01f);
        if (!drift) {  // 25 pixels out from 32 above the feet of the boss, still at the top
          EXPECT_NEAR(b.x, e->x + CosDeg(b.angle) * 25.0f, 1e-3f);
          EXPECT_NEAR(b.y, e->y - 32.0f + SinDeg(b.angle) * 25.0f, 1e-3f);
        }
      }
    }
    const float top = e->y;
    Step();
    EXPECT_GT(e->y, top);  // no hang
    int landed = 0, back = 0;
    for (int frame = 32; frame < 120 && back == 0; ++frame) {
      Step();
      if (landed == 0 && e->timer2 == 1) landed = frame;  // the first grounded frame
      if (e->state == 10) back = frame;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(back - landed, 10);
    std::size_t own = 0;
    for (const auto& b : rec.trace.bullets) own += b.firer == e;
    EXPECT_EQ(own, 60u);
  }
}

// State 13: glides in 15 frames to a point high in the other half, turning
// upside down; faces away; at 30 dives head down at 10 (sound 19, a trail
// every 4 frames); on the floor effect 2, sound 18, the upward fan U1-U3
// and a rebound away from the player.
TEST_F(Boss104Test, GlideThenDiveWithAnUpwardFan) {
  const struct { float start, target; } cases[] = {{384.0f, 128.0f}, {150.0f, 384.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    ClearObjects();
    CEnemy* e = BossIn(13, c.start);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(e->animation, 11);
    EXPECT_EQ(e->pivotY, -24.0f);
    Step(14);
    EXPECT_NEAR(e->x, ViewX() + c.target, 1e-3f);
    EXPECT_NEAR(e->y, ViewY() + 176.0f, 1e-3f);
    EXPECT_EQ(e->angle, -135.0f);  // fifteen 15-degree turns, kept within -180 ... 180
    Step();
    EXPECT_EQ(e->direction, 1);  // away from the player on its left
    EXPECT_EQ(e->vx, 0.0f);
    EXPECT_EQ(e->vy, 0.0f);
    Step(15);
    EXPECT_EQ(e->direction, -1);
    EXPECT_EQ(e->vy, 10.0f);
    EXPECT_EQ(e->angle, 90.0f);
    EXPECT_EQ(e->animation, 14);
    EXPECT_EQ(rec.SoundsIn(31), std::vector<std::int32_t>{19});
    int hitFloor = 0;
    for (int frame = 32; frame < 100 && hitFloor == 0; ++frame) {
      Step();
      if (e->phase == 2) hitFloor = frame;
    }
    ASSERT_GT(hitFloor, 0);
    EXPECT_EQ(rec.SoundsIn(hitFloor), std::vector<std::int32_t>{18});
    const auto fan = Own(rec, hitFloor, e);
    ASSERT_EQ(fan.size(), 5u);
    for (const auto& b : fan) {
      EXPECT_EQ(b.pattern, 12);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 6);
      EXPECT_EQ(b.speed, 6.0f);
      EXPECT_TRUE(HasAngle({-30.0f, 0.0f, -90.0f, -150.0f, 180.0f}, b.angle)) << b.angle;
    }
    EXPECT_EQ(e->vy, -8.0f);
    EXPECT_EQ(e->vx, 2.0f);
    EXPECT_EQ(e->angle, 0.0f);
    EXPECT_EQ(e->animation, 6);
    bool landingEffect = false;
    int trails = 0;
    for (const auto& fx : rec.trace.effects) {
      if (fx.kind == 2 && fx.frame == hitFloor) landingEffect = true;
      if (fx.kind == 10) {
        ++trails;
        EXPECT_EQ(fx.angle, 90.0f);
        EXPECT_EQ(fx.direction, 1);
        EXPECT_EQ((fx.frame - 1) % 4, 0);
      }
    }
    EXPECT_TRUE(landingEffect);
    EXPECT_GT(trails, 3);
    ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
    EXPECT_EQ(e->phase, 0);
  }
}

// States 14 and 16, a hop that hangs 15 frames at its top: the cross X1
// (four curving emitters on the diagonals, sound 22) or, once weak, the
// ring W1 (eight bouncing emitters turned by the boss's age, sound 37),
// after which the next decision comes 30 frames after the landing.
TEST_F(Boss104Test, HopsThatHangAtTheTop) {
  const struct {
    int state;
    bool firstRollPasses;
    float vx;
    int apex;
    int count, kind, sound;
    int endTimer;  // stateTimer after the frame it went back to state 10
  } cases[] = {
      {14, true, 2.0f, 38, 4, 24, 22, 0},
      {14, false, -2.0f, 38, 4, 24, 22, 0},
      {16, true, -2.0f, 41, 8, 27, 37, -19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = BossIn(c.state);
    ASSERT_NE(e, nullptr);
    e->hp = c.state == 16 ? 60 : 280;
    // Ten jitter draws while standing, then the take-off's vx roll.
    SeedWhere(11, [&](const std::vector<std::uint32_t>& d) { return (d[10] % 100 < 50) == c.firstRollPasses; });
    harness::SpawnRecorder rec;
    Step(11);
    EXPECT_EQ(e->vx, c.vx);
    Step(c.apex - 11);
    const auto bullets = Own(rec, c.apex, e);
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(rec.SoundsIn(c.apex), std::vector<std::int32_t>{c.sound});
    EXPECT_EQ(e->animation, 7);
    const float first = c.state == 14 ? -45.0f : static_cast<float>(e->age - 1) - 157.5f;
    const float step = c.state == 14 ? 90.0f : 45.0f;
    for (std::size_t i = 0; i < bullets.size(); ++i) {
      EXPECT_EQ(bullets[i].pattern, 12);
      EXPECT_EQ(bullets[i].kind, c.kind);
      EXPECT_EQ(bullets[i].damage, 3);
      EXPECT_EQ(bullets[i].speed, 4.0f);
      EXPECT_NEAR(bullets[i].angle, first + step * static_cast<float>(i), 0.01f);
    }
    if (c.state == 16) {
      EXPECT_EQ(e->vx, 0.0f);
    }
    const float top = e->y;
    Step(15);
    EXPECT_EQ(e->y, top);
    Step();
    EXPECT_GT(e->y, top);
    ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
    EXPECT_EQ(e->stateTimer, c.endTimer);
    if (c.state == 16) {
      // Weak, it hops again 30 frames after the landing.
      Step(30);
      EXPECT_EQ(e->state, 10);
      Step();
      EXPECT_EQ(e->state, 16);
    }
  }
}

// State 15: fourteen pieces (object 262, children launched along the
// boss's childParam) every 5 frames from 5 to 70, each with sound 28 and a
// puff; untouchable from 41 to 239; at 120 it stands on the player and
// calls the pieces back (phase 1, then 2 at 240); from 260 on the floor it
// decides again.
TEST_F(Boss104Test, ScatterAndRecall) {
  CEnemy* e = BossIn(15);
  ASSERT_NE(e, nullptr);
  harness::SpawnRecorder rec;
  std::vector<int> untouchable;
  int back = 0;
  for (int frame = 1; frame <= 300 && back == 0; ++frame) {
    const std::size_t before = rec.trace.enemies.size();
    Step();
    if (e->state == 10) {
      back = frame;
      break;
    }
    if (e->harmful == 0 && e->shootable == 0) untouchable.push_back(frame);
    EXPECT_EQ(e->harmful, e->shootable);
    if (rec.trace.enemies.size() > before) {
      const auto& piece = rec.trace.enemies.back();
      // Still alive in the frame it was made: it copied the launch angle.
      const auto it = std::find(Enemies().objects.begin(), Enemies().objects.end(), piece.enemy);
      ASSERT_NE(it, Enemies().objects.end());
      EXPECT_EQ((*it)->childParam, e->childParam);
      EXPECT_EQ(e->childParam, std::floor(e->childParam));
      EXPECT_LT(e->childParam, 360.0f);
    }
    if (frame == 121) {
      EXPECT_EQ(e->phase, 1);
      EXPECT_EQ(e->x, Player().x);
      EXPECT_EQ(e->y, Player().y);
    }
    if (frame == 61) {
      EXPECT_EQ(e->animation, 17);
    }
    if (frame == 211) {
      EXPECT_EQ(e->animation, 18);
    }
    if (frame == 241) {
      EXPECT_EQ(e->phase, 2);
    }
  }
  EXPECT_EQ(back, 261);
  EXPECT_EQ(e->stateTimer, 0);
  ASSERT_EQ(rec.trace.enemies.size(), 14u);
  for (std::size_t i = 0; i < 14; ++i) {
    const auto& piece = rec.trace.enemies[i];
    const int frame = 6 + 5 * static_cast<int>(i);
    EXPECT_EQ(piece.frame, frame);
    EXPECT_EQ(piece.type, 262);
    EXPECT_EQ(piece.parent, e);
    EXPECT_EQ(rec.SoundsIn(frame), std::vector<std::int32_t>{28});
    const auto puffs = rec.EffectsIn(frame);
    EXPECT_TRUE(std::any_of(puffs.begin(), puffs.end(), [](const auto& fx) { return fx.kind == 0; }));
  }
  ASSERT_FALSE(untouchable.empty());
  EXPECT_EQ(untouchable.front(), 42);
  EXPECT_EQ(untouchable.back(), 240);
  EXPECT_EQ(untouchable.size(), 199u);
  EXPECT_EQ(e->harmful, 1);
  EXPECT_EQ(e->shootable, 1);
}

// State 17: glides under the ceiling on a rolled side, hangs upside down
// and from 41 to 119 sprays three turning streams (their form by the side)
// with sound 39 every 10 frames; at 150 it rolls what follows: a drop to
// the floor, a dash from where it hangs (away from the player), or the
// scatter. Neither follow-up changes the remembered attack.
TEST_F(Boss104Test, CeilingSprayAndItsFollowUps) {
  const struct {
    int side;
    int followUp;
  } cases[] = {{0, 0}, {1, 1}, {0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " follow-up " << c.followUp);
    ClearObjects();
    CEnemy* e = BossIn(17);
    ASSERT_NE(e, nullptr);
    e->work2 = 17;
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return static_cast<int>(d[0] % 2) == c.side; });
    harness::SpawnRecorder rec;
    Step(15);
    EXPECT_NEAR(e->x, ViewX() + (c.side == 0 ? 128.0f : 384.0f), 1e-3f);
    EXPECT_NEAR(e->y, ViewY() + 176.0f, 1e-3f);
    Step(135);
    // The streams, by frame (stateTimer + 1).
    const bool left = c.side == 0;
    std::map<int, int> perStream;
    for (const auto& b : rec.trace.bullets) {
      if (b.firer != e) continue;
      const int t = static_cast<int>(b.frame) - 1;
      ASSERT_GE(t, 41);
      ASSERT_LE(t, 119);
      EXPECT_EQ(b.kind, 0);
      EXPECT_EQ(b.damage, 3);
      const float ft = static_cast<float>(t);
      // From 16 below the feet of the hanging boss: 25 pixels out on the
      // left, from the very point on the right.
      EXPECT_NEAR(std::hypot(b.x - e->x, b.y - (e->y + 16.0f)), left ? 25.0f : 0.0f, 1e-3f);
      if (b.pattern == 8) {
        EXPECT_EQ(t % 6, 0);
        EXPECT_EQ(b.speed, 4.0f);
        EXPECT_TRUE(HasAngle({-135.0f + (left ? 3.0f : -3.0f) * ft, -45.0f + (left ? 3.0f : -3.0f) * ft,
                              45.0f + (left ? 3.0f : -3.0f) * ft, 135.0f + (left ? 3.0f : -3.0f) * ft},
                             b.angle));
      } else if (b.pattern == 12) {
        EXPECT_EQ(t % 12, 4);
        EXPECT_EQ(b.speed, left ? 5.0f : 4.0f);
        EXPECT_TRUE(HasAngle({5.0f * ft - 120.0f, 5.0f * ft, 5.0f * ft + 120.0f}, b.angle));
      } else {
        EXPECT_EQ(b.pattern, 0);
        EXPECT_EQ(t % 12, 8);
        EXPECT_EQ(b.speed, left ? 3.0f : 4.0f);
        const float first = 2.0f * ft - (left ? 144.0f : 108.0f);
        EXPECT_TRUE(HasAngle({first, first + 72.0f, first + 144.0f, first + 216.0f, first + 288.0f}, b.angle));
      }
      ++perStream[b.pattern];
    }
    EXPECT_EQ(perStream[8], 52);
    EXPECT_EQ(perStream[12], 18);
    EXPECT_EQ(perStream[0], left ? 35 : 28);
    int sprays = 0, puffs = 0;
    for (const auto& s : rec.trace.sounds) sprays += s.number == 39;
    for (const auto& fx : rec.trace.effects) puffs += fx.kind == 0;
    EXPECT_EQ(sprays, 7);
    EXPECT_EQ(puffs, 79);
    EXPECT_EQ(e->direction, 1);  // away from the player on its left
    // Frame 151 rolls what follows; frame 152 takes it.
    SeedWhere(1, [&](const std::vector<std::uint32_t>& d) { return static_cast<int>(d[0] % 3) == c.followUp; });
    Step(2);
    if (c.followUp == 0) {
      EXPECT_EQ(e->state, 17);
      ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
      EXPECT_EQ(e->y, FloorY());
      EXPECT_EQ(e->angle, 0.0f);
      EXPECT_EQ(e->stateTimer, 0);
    } else if (c.followUp == 1) {
      EXPECT_EQ(e->state, 11);
      EXPECT_EQ(e->phase, 2);
      EXPECT_EQ(e->stateTimer, 1);
      EXPECT_EQ(e->animation, 13);
      const float hangY = e->y;
      rec.trace.Clear();
      Step();  // dashes at once, away from the player
      EXPECT_EQ(e->phase, 3);
      EXPECT_EQ(e->vx, CosDeg(10.0f) * 20.0f);
      EXPECT_NEAR(e->y, hangY + SinDeg(10.0f) * 20.0f, 1e-3f);
      ASSERT_EQ(rec.trace.sounds.size(), 1u);
      EXPECT_EQ(rec.trace.sounds[0].number, 19);
    } else {
      EXPECT_EQ(e->state, 15);
      EXPECT_EQ(e->animation, 16);
      EXPECT_EQ(e->stateTimer, 0);
      EXPECT_EQ(e->phase, 0);
      ASSERT_TRUE(StepUntil([&] { return e->harmful == 0; }, 50));
    }
    EXPECT_EQ(e->work2, 17);
  }
}

}  // namespace
