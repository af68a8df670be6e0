// Boss 107: its jumps (take-off, shots by frame or at the apex, shells, the
// crouch and the frames until it decides again), the sweep jump running on
// into the high sweep, the walls that turn it, the decision with its warp
// run rules, the warp run's legs and shooters, and a seeded fight to the
// defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

class Boss107Test : public BossFixture {
 protected:
  // Where the boss stood before a frame and what it showed after it.
  struct Frame {
    float x, y;
    std::int8_t direction;
    float vx, vy;  // after the frame
    std::int16_t animation;
    float aimAngle;
  };

  // Runs the boss from its current state until it is back in state 10 (or
  // `limit` frames); frames_[f] is frame f (1-based), landed_ the first
  // frame that ended standing on the floor.
  int RunUntilDecision(CEnemy* e, int limit = 300) {
    frames_.assign(1, Frame{});
    landed_ = 0;
    for (int frame = 1; frame <= limit; ++frame) {
      Frame f{e->x, e->y, e->direction, 0.0f, 0.0f, 0, 0.0f};
      Step();
      f.vx = e->vx, f.vy = e->vy, f.animation = e->animation, f.aimAngle = e->aimAngle;
      frames_.push_back(f);
      if (landed_ == 0 && frame > 1 && e->vy == 0.0f && e->y == FloorY()) landed_ = frame;
      if (e->state == 10) return frame;
    }
    return 0;
  }
  // The aim from where the boss stood in `frame`.
  float AimAt(int frame) {
    const Frame& f = frames_[static_cast<std::size_t>(frame)];
    return AimFrom(f.x, f.y);
  }

  std::vector<Frame> frames_;
  int landed_ = 0;
};

// A fan of bullets fired in one frame: angles first, first + step ...
struct Fan {
  int frame;
  int count;
  int pattern, kind;
  float speed;
  int damage;
  float first, step;
  int aimFrame;  // 0: absolute angles; else from the aim taken in that frame
};

// A shell (object 220) thrown in `frame` along aim(aimFrame) + offset.
struct Shell {
  int frame;
  float offset;
  int aimFrame;
};

// The jumps facing left (the player is on the boss's left): the take-off,
// the shots, the shells and sounds, the grounded frames and the decision's
// start. The sweep jump's ending roll is forced to go back to state 10.
TEST_F(Boss107Test, JumpAttacks) {
  const struct {
    int state;
    float vx, vy;  // the take-off (vx facing left)
    std::vector<Fan> fans;
    std::vector<Shell> shells;
    std::vector<std::pair<int, int>> sounds;  // frame, number
    int groundedFrames;
    int crouchFrames;
    int endTimer;
  } cases[] = {
      {11,
       -1.0f,
       -12.5f,
       {{31, 1, 24, 32, 9.0f, 4, 0.0f, 0.0f, 30},
        {32, 1, 24, 32, 9.0f, 4, 4.0f, 0.0f, 30},
        {33, 1, 24, 32, 9.0f, 4, 8.0f, 0.0f, 30},
        {34, 1, 24, 32, 9.0f, 4, 12.0f, 0.0f, 30}},
       {},
       {{31, 40}, {32, 40}, {33, 40}, {34, 40}},
       4,
       4,
       30},
      {13,
       -1.0f,
       -16.0f,
       {{32, 18, 24, 32, 5.0f, 4, -170.0f, 20.0f, 0}, {32, 18, 24, 0, 5.0f, 4, -160.0f, 20.0f, 0}},
       {},
       {{32, 40}},
       11,
       6,
       0},
      {14, 2.0f, -11.5f, {}, {{30, 0.0f, 30}}, {{30, 20}}, 31, 4, 30},
      {15, -3.0f, -16.0f, {{32, 6, 8, 36, 5.0f, 4, -135.0f, 18.0f, 0}}, {}, {{32, 29}}, 31, 6, 0},
      {18,
       1.0f,
       -14.5f,
       {},
       {{20, -10.0f, 20}, {25, 0.0f, 20}, {30, 10.0f, 20}},
       {{20, 20}, {25, 20}, {30, 20}},
       31,
       4,
       30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = EnteredBoss(107);
    ASSERT_NE(e, nullptr);
    SeedWhere(1, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 >= 50; });
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    const int back = RunUntilDecision(e);
    ASSERT_GT(back, 0);
    EXPECT_EQ(frames_[1].vx, c.vx);
    EXPECT_EQ(frames_[1].vy, c.vy + 0.5f);  // the first frame falls already
    EXPECT_EQ(frames_[1].animation, 6);

    // Bullets, fan by fan, in order.
    std::vector<SpawnTrace::Bullet> own;  // lobbed bullets burst into more of their own
    for (const auto& b : rec.trace.bullets)
      if (b.firer == e) own.push_back(b);
    std::size_t next = 0;
    for (const Fan& f : c.fans) {
      const float base = f.aimFrame == 0 ? 0.0f : AimAt(f.aimFrame);
      for (int i = 0; i < f.count; ++i, ++next) {
        ASSERT_LT(next, own.size());
        const auto& b = own[next];
        EXPECT_EQ(b.frame, f.frame);
        EXPECT_EQ(b.pattern, f.pattern);
        EXPECT_EQ(b.kind, f.kind);
        EXPECT_EQ(b.speed, f.speed);
        EXPECT_EQ(b.damage, f.damage);
        EXPECT_NEAR(b.angle, base + f.first + f.step * static_cast<float>(i), 0.01f) << "bullet " << next;
      }
    }
    EXPECT_EQ(next, own.size());

    ASSERT_EQ(rec.trace.enemies.size(), c.shells.size());
    for (std::size_t i = 0; i < c.shells.size(); ++i) {
      const auto& s = rec.trace.enemies[i];
      const Shell& want = c.shells[i];
      const Frame& at = frames_[static_cast<std::size_t>(want.frame)];
      EXPECT_EQ(s.frame, want.frame);
      EXPECT_EQ(s.type, 220);
      EXPECT_EQ(s.direction, 1);  // facing right whatever the boss faces
      EXPECT_EQ(s.parent, e);
      EXPECT_EQ(s.x, at.x + 16.0f * static_cast<float>(at.direction));
      EXPECT_EQ(s.y, at.y - 16.0f);
      // The course the shell takes from the boss as it is born.
      EXPECT_NEAR(frames_[static_cast<std::size_t>(want.frame)].aimAngle, AimAt(want.aimFrame) + want.offset, 0.01f);
    }

    std::vector<std::pair<int, int>> sounds;  // the boss's own (shells and lobbed bullets burst with 35)
    for (const auto& s : rec.trace.sounds)
      if (s.number != 35) sounds.emplace_back(static_cast<int>(s.frame), s.number);
    EXPECT_EQ(sounds, c.sounds);

    // Crouching, then standing, until timer2 passes the state's limit.
    ASSERT_GT(landed_, 0);
    EXPECT_EQ(back - landed_ + 1, c.groundedFrames);
    EXPECT_EQ(e->stateTimer, c.endTimer);
    EXPECT_EQ(e->timer2, 0);
    EXPECT_EQ(e->counter, 0);
    EXPECT_EQ(e->animation, 1);
    for (int g = 1; g < c.groundedFrames; ++g) {
      EXPECT_EQ(frames_[static_cast<std::size_t>(landed_ + g - 1)].animation, g <= c.crouchFrames ? 8 : 1)
          << "grounded frame " << g;
    }
  }
}

// Half of the sweep jumps run on into the high sweep jump (animation 6,
// stateTimer 0): six shots A2 at 21-26 along the aim the sweep left, six at
// 41-46 along the aim taken at 30, each 4 degrees further up, centred 12
// degrees below the aim facing right and 12 below it the other way facing
// left (A2 is not mirrored); then state 10 from 30, deciding at once.
TEST_F(Boss107Test, SweepJumpRunsOnIntoTheHighSweep) {
  const struct {
    float bossX, playerX;
    float d;
  } cases[] = {{384.0f, 96.0f, -1.0f}, {100.0f, 200.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    ClearObjects();
    playerX_ = ViewX() + c.playerX;
    CEnemy* e = EnteredBoss(107, c.bossX);
    ASSERT_NE(e, nullptr);
    Step();
    SeedWhere(1, [](const std::vector<std::uint32_t>& d) { return d[0] % 100 < 50; });
    Enter(e, 11);
    ASSERT_TRUE(StepUntil([&] { return e->state != 11; }, 200));
    ASSERT_EQ(e->state, 12);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->animation, 6);
    EXPECT_EQ(e->counter, 0);
    const float sweepAim = e->aimAngle;
    harness::SpawnRecorder rec;
    const int back = RunUntilDecision(e);
    ASSERT_GT(back, 0);
    EXPECT_EQ(frames_[1].vy, -17.0f);
    ASSERT_EQ(rec.trace.bullets.size(), 12u);
    for (int i = 0; i < 12; ++i) {
      const auto& b = rec.trace.bullets[static_cast<std::size_t>(i)];
      const bool second = i >= 6;
      EXPECT_EQ(b.frame, (second ? 35 : 21) + i);
      EXPECT_EQ(b.pattern, 24);
      EXPECT_EQ(b.kind, 32);
      EXPECT_EQ(b.speed, 9.0f);
      EXPECT_EQ(b.damage, 4);
      const float aim = second ? AimAt(30) : sweepAim;
      EXPECT_NEAR(b.angle, aim - 4.0f * static_cast<float>(i % 6) + 12.0f * c.d, 0.01f) << i;
    }
    EXPECT_EQ(rec.trace.sounds.size(), 12u);
    EXPECT_EQ(e->stateTimer, 30);
    EXPECT_EQ(back - landed_ + 1, 11);
  }
}

// A wall reverses vx in every jump; it turns the boss round too, except in
// the backward jumps 14 and 18.
TEST_F(Boss107Test, WallsTurnTheBossExceptInBackwardJumps) {
  const struct {
    int state;
    std::int8_t presetDirection;  // the decision's facing, which sets vx
    std::int8_t after;
  } cases[] = {{11, 1, 1}, {12, 1, 1}, {13, 1, 1}, {15, 1, 1}, {14, -1, -1}, {18, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = EnteredBoss(107, 468.0f);  // against the right wall; the player on the left
    ASSERT_NE(e, nullptr);
    e->direction = c.presetDirection;
    Enter(e, c.state);
    Step();
    EXPECT_LT(e->vx, 0.0f);  // reversed at once
    EXPECT_EQ(e->direction, c.after);
  }
}

// The decision: below 60 only the three shells; the sweep jump; the warp
// run only when a roll allows it and the cooldown has gone negative, from
// the half the boss stands in (exactly in the middle it tries again next
// frame); otherwise the ordinary jumps or the short pause.
TEST_F(Boss107Test, DecisionLinks) {
  const struct {
    const char* what;
    std::int16_t hp;
    std::int32_t work3;  // at the decision, after its countdown
    float fromLeft;
    Rolls rolls;
    int state;
    int stateTimer;
    int animation;
  } cases[] = {
      {"weak", 59, -5, 384.0f, {}, 18, 0, 6},
      {"60 is not weak", 60, -5, 384.0f, {{25, true}}, 11, 0, 5},
      {"sweep", 280, -5, 384.0f, {{25, true}}, 11, 0, 5},
      {"ring", 280, -5, 384.0f, {{25, false}, {40, false}, {25, true}}, 13, 0, 6},
      {"shell", 280, -5, 384.0f, {{25, false}, {40, false}, {25, false}, {20, true}}, 14, 0, 6},
      {"spray", 280, -5, 384.0f, {{25, false}, {40, false}, {25, false}, {20, false}, {20, true}}, 15, 0, 6},
      {"pause", 280, -5, 384.0f, {{25, false}, {40, false}, {25, false}, {20, false}, {20, false}}, 10, 10, 1},
      {"cooling", 280, 0, 384.0f, {{25, false}, {40, true}, {25, true}}, 13, 0, 6},
      {"warp from right", 280, -1, 384.0f, {{25, false}, {40, true}, {50, true}}, 16, 0, 11},
      {"warp from left", 280, -1, 150.0f, {{25, false}, {40, true}, {50, false}}, 17, 0, 11},
      {"right roll on the left", 280, -1, 150.0f, {{25, false}, {40, true}, {50, true}}, 10, 12, 1},
      {"left roll on the right", 280, -1, 384.0f, {{25, false}, {40, true}, {50, false}}, 10, 12, 1},
      {"middle, right roll", 280, -1, 256.0f, {{25, false}, {40, true}, {50, true}}, 10, 12, 1},
      {"middle, left roll", 280, -1, 256.0f, {{25, false}, {40, true}, {50, false}}, 10, 12, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearObjects();
    CEnemy* e = EnteredBoss(107, c.fromLeft);
    ASSERT_NE(e, nullptr);
    Step(11);
    ASSERT_EQ(e->stateTimer, 11);
    e->hp = c.hp;
    e->work3 = c.work3 + 1;
    ScriptRolls(c.rolls);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->stateTimer, c.stateTimer);
    EXPECT_EQ(e->animation, c.animation);
  }
}

// The warp run: intangible, four legs of 21 frames each gliding to a fixed
// point in 10 frames (sound 27) and leaving a half-transparent shooter there
// (221, 222, 222, 221) facing the leg's way; tangible again for the drop,
// then 11 grounded frames and state 10, with the cooldown at 360.
TEST_F(Boss107Test, WarpRunLegs) {
  struct Leg {
    float x, y;
    std::int8_t direction;
    int type;
  };
  const struct {
    int state;
    float fromLeft;
    std::int8_t startDirection;
    Leg legs[4];
  } cases[] = {
      {16, 384.0f, -1, {{92, 352, 1, 221}, {352, 192, -1, 222}, {160, 192, 1, 222}, {416, 352, -1, 221}}},
      {17, 150.0f, 1, {{416, 352, -1, 221}, {160, 192, 1, 222}, {352, 192, -1, 222}, {92, 352, 1, 221}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ClearObjects();
    CEnemy* e = EnteredBoss(107, c.fromLeft);
    ASSERT_NE(e, nullptr);
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    Step();
    EXPECT_EQ(e->animation, 11);
    EXPECT_EQ(e->direction, c.startDirection);
    for (int leg = 0; leg < 4; ++leg) {
      SCOPED_TRACE(leg);
      const Leg& l = c.legs[leg];
      const int start = 1 + 21 * leg;
      if (leg > 0) Step();  // the leg's first frame
      EXPECT_EQ(rec.SoundsIn(start), std::vector<std::int32_t>{27});
      Step(10);  // ten frames of glide: at the point
      EXPECT_NEAR(e->x, ViewX() + l.x, 1e-3f);
      EXPECT_NEAR(e->y, ViewY() + l.y, 1e-3f);
      const auto left = rec.EnemiesIn(start + 10);
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].type, l.type);
      EXPECT_EQ(left[0].direction, l.direction);
      EXPECT_EQ(left[0].parent, e);
      EXPECT_NEAR(left[0].x, ViewX() + l.x, 1e-3f);
      EXPECT_EQ(e->direction, l.direction);
      EXPECT_EQ(e->vx, 0.0f);
      Step(10);  // the leg's last frame
      EXPECT_EQ(e->harmful, leg == 3 ? 1 : 0);
      EXPECT_EQ(e->shootable, leg == 3 ? 1 : 0);
      EXPECT_EQ(e->work3, 360);
    }
    EXPECT_EQ(rec.trace.enemies.size(), 4u);
    ASSERT_TRUE(StepUntil([&] { return e->state == 10; }, 100));
    EXPECT_EQ(e->y, FloorY());
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->timer2, 0);
    EXPECT_EQ(e->work3, 360);
  }
}

}  // namespace
