// Boss 106: the decision without a pause, the walks and the teleports
// between the levels (fades that take away harm and hits), the satellites
// and their cooldown, the fans, rings and side streams, the final hover
// entered at once when weak, and a seeded fight to the defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/util/math_tables.h"
#include "tests/enemies/boss_fixture.h"
#include "tests/support/spawn_recorder.h"

namespace {

using namespace boss_test;

constexpr float kLowerFloor = 351.0f;  // the lower level's feet, from the view's top

class Boss106Test : public BossFixture {
 protected:
  // A boss in state 10 standing `fromTop` below the view's top.
  CEnemy* Entered(float fromLeft = 384.0f, float fromTop = kLowerFloor) {
    CEnemy* e = EnteredBoss(106, fromLeft);
    if (e) e->y = ViewY() + fromTop;
    firer = e;
    return e;
  }
  // The aim from a point to the player now.
  float AimFromPoint(float px, float py) {
    const CPlayer& p = Player();
    return std::atan2(p.y - static_cast<float>(p.height / 2) - py, p.x - px) * 180.0f / 3.1415f;
  }
  // The boss's bullets of one pattern in the frames [from, to] (its
  // bullets may fire more of their own).
  std::vector<SpawnTrace::Bullet> Fired(const harness::SpawnRecorder& rec, int pattern, std::int64_t from = 0,
                                        std::int64_t to = 1 << 30) {
    std::vector<SpawnTrace::Bullet> out;
    for (const auto& b : rec.trace.bullets)
      if (b.firer == firer && b.pattern == pattern && b.frame >= from && b.frame <= to) out.push_back(b);
    return out;
  }
  const CEnemy* firer = nullptr;  // the boss Entered made last; compare only

  static std::vector<std::int64_t> SoundFrames(const harness::SpawnRecorder& rec, int number) {
    std::vector<std::int64_t> out;
    for (const auto& s : rec.trace.sounds)
      if (s.number == number) out.push_back(s.frame);
    return out;
  }
};

// The decision's links by level, cooldown and hit points; when none fires
// it rolls the chain again on the next frame (no short pause).
TEST_F(Boss106Test, DecisionLinksByLevelAndCooldown) {
  const std::vector<std::uint32_t> bounds = {5, 50, 20, 50, 50};
  const struct {
    float fromTop;
    int cooldown;
    std::vector<bool> pass;
    int state;
    int animation;
  } cases[] = {
      {kLowerFloor, 0, {true}, 11, 5},
      {159.0f, 0, {true}, 13, 5},
      {kLowerFloor, 0, {false, true}, 16, 8},
      {kLowerFloor, 1, {false, true, true}, 15, 9},  // cooling down: the satellites' link passes on
      {159.0f, 0, {false, false, false, true}, 17, 10},
      {kLowerFloor, 0, {false, false, false, true, true}, 12, 5},  // rings only from above
      {349.0f, 0, {false, false, false, false, true}, 14, 5},
      {kLowerFloor, 0, {false, false, false, false, false}, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " from top " << c.fromTop);
    Enemies().Clear();
    CEnemy* e = Entered(384.0f, c.fromTop);
    Step(11);
    e->work3 = c.cooldown + 1;  // counted down before the decision
    e->phase = 3;
    ScriptRolls(bounds, c.pass);
    Step();
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    if (c.state == 10) {
      EXPECT_EQ(e->stateTimer, 12);
      ScriptRolls(bounds, {true});
      Step();  // rolled again at once
      EXPECT_EQ(e->state, 11);
    } else {
      EXPECT_EQ(e->stateTimer, 0);
      if (c.state != 16 && c.state != 15) {
        EXPECT_EQ(e->phase, 0);
      }
    }
  }
  // Weak: the final hover, before any roll.
  Enemies().Clear();
  CEnemy* e = Entered();
  e->hp = 60;
  Step(12);
  EXPECT_EQ(e->state, 19);
}

// States 11 and 13 walk at 1.5 a frame (turning at walls) for 30 frames and
// a roll of 0-29 (0-59 on the upper level), then teleport on a roll under
// 75 (50 above) or decide again.
TEST_F(Boss106Test, WalksThenTeleportOrDecide) {
  const struct {
    int state;
    float fromTop;
    std::uint32_t extra;
    bool teleport;
    int next;
  } cases[] = {
      {11, kLowerFloor, 7, true, 12},
      {11, kLowerFloor, 0, false, 10},
      {13, 159.0f, 45, true, 14},
      {13, 159.0f, 59, false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = Entered(80.0f, c.fromTop);
    e->direction = -1;
    Enter(e, c.state);
    const std::uint32_t range = c.state == 11 ? 30 : 60, chance = c.state == 11 ? 75 : 50;
    SeedWhere(2, [&](const std::vector<std::uint32_t>& d) {
      return d[0] % range == c.extra && (d[1] % 100 < chance) == c.teleport;
    });
    Step();
    EXPECT_EQ(e->vx, -1.5f);
    const int frames = static_cast<int>(c.extra) + 32;
    Step(frames - 2);
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->direction, 1);  // turned at the left wall
    EXPECT_EQ(e->vx, 1.5f);
    Step();
    EXPECT_EQ(e->state, c.next);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->counter, 0);
  }
}

// State 12: sound 23; a 51-frame fade-out while walking, unshootable and
// harmless, with work2 1 for the satellites; invisible it moves up to one of
// the platforms (96 or 192 pixels above the lower floor); sound 23 again and
// a 51-frame fade-in; then, on the same frame, the arrival's choice.
TEST_F(Boss106Test, TeleportUpFadesToAPlatformAndChoosesThere) {
  const struct {
    std::uint32_t platform;
    int hp;
    int cooldown;
    std::vector<bool> pass;  // rolls against 50, 15, 25 on arrival
    int state;
    int animation;
  } cases[] = {
      {0, 280, 0, {true}, 16, 8},
      {1, 280, 5, {true, true}, 15, 5},
      {0, 280, 0, {false, false, true}, 17, 10},
      {1, 280, 0, {false, false, false}, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to state " << c.state);
    Enemies().Clear();
    CEnemy* e = Entered(200.0f);
    Enter(e, 12);
    e->SetAnimation(5);  // as the decision leaves it
    e->work3 = 500;
    const std::uint32_t arrival[] = {50, 15, 25};
    SeedWhere(2 + static_cast<int>(c.pass.size()), [&](const std::vector<std::uint32_t>& d) {
      if (d[0] % 2 != c.platform || d[1] % 100 < 25) return false;
      for (std::size_t i = 0; i < c.pass.size(); ++i)
        if ((d[2 + i] % 100 < arrival[i]) != c.pass[i]) return false;
      return true;
    });
    harness::SpawnRecorder rec;
    Step();
    EXPECT_EQ(e->alpha, 250);
    EXPECT_EQ(e->shootable, 0);
    EXPECT_EQ(e->harmful, 0);
    EXPECT_EQ(e->work2, 1);
    const float x1 = e->x;
    Step(49);
    EXPECT_EQ(e->alpha, 5);
    EXPECT_EQ(e->phase, 0);
    EXPECT_FLOAT_EQ(e->x, x1 + 1.5f * 49.0f * e->direction);  // walking throughout
    Step();                                                   // frame 51
    EXPECT_EQ(e->alpha, 0);
    EXPECT_EQ(e->y, ViewY() + 351.0f - 96.0f * static_cast<float>(c.platform + 1));
    Step();
    EXPECT_EQ(e->work2, 0);
    EXPECT_EQ(e->alpha, 5);
    Step(49);
    EXPECT_EQ(e->alpha, 250);
    EXPECT_EQ(e->shootable, 0);
    EXPECT_EQ(e->state, 12);
    e->hp = static_cast<std::int16_t>(c.hp);
    e->work3 = c.cooldown + 1;
    Step();  // frame 102: fully visible and choosing
    EXPECT_EQ(e->alpha, 255);
    EXPECT_EQ(e->shootable, 1);
    EXPECT_EQ(e->harmful, 1);
    EXPECT_EQ(e->state, c.state);
    EXPECT_EQ(e->animation, c.animation);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(SoundFrames(rec, 23), (std::vector<std::int64_t>{1, 52}));
  }
}

// A roll under 25 as the fade-in begins sends the still invisible boss to
// the side streams (state 18).
TEST_F(Boss106Test, TeleportUpMayGoStraightToTheSides) {
  CEnemy* e = Entered();
  Enter(e, 12);
  SeedWhere(2, [](const std::vector<std::uint32_t>& d) { return d[1] % 100 < 25; });
  Step(52);
  EXPECT_EQ(e->state, 18);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(e->stateTimer, 0);
}

// State 14 fades out to an alpha of 1, drops to the lower floor and fades
// in without the teleport's second sound; then state 10.
TEST_F(Boss106Test, TeleportDownReappearsSilentlyOnTheLowerFloor) {
  CEnemy* e = Entered(200.0f, 159.0f);
  harness::SpawnRecorder rec;
  Enter(e, 14);
  Step(51);
  EXPECT_EQ(e->alpha, 1);
  EXPECT_EQ(e->y, ViewY() + kLowerFloor);
  EXPECT_EQ(e->work2, 1);
  Step(50);
  EXPECT_EQ(e->alpha, 251);
  EXPECT_EQ(e->work2, 0);
  EXPECT_EQ(e->state, 14);
  Step();
  EXPECT_EQ(e->alpha, 255);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_EQ(e->state, 10);
  EXPECT_EQ(e->animation, 1);
  EXPECT_EQ(SoundFrames(rec, 23), std::vector<std::int64_t>{1});
}

// States 15 and 17 walk for 120 frames firing: upward fans U1 (pattern 22,
// five from -150 to -30 degrees, speed 2, kind 29) at 75 and 115 below, at
// 35, 75 and 115 above; rings R1 (pattern 32, five 72 degrees apart at a
// random turn, speed 1.00-1.99, kind 45) every 20 frames; each with sound
// 41. Then a teleport to the other level.
TEST_F(Boss106Test, FansAndRingsWhileWalkingThenATeleport) {
  const struct {
    int state;
    float fromTop;
    std::vector<std::int64_t> frames;
    int next;
  } cases[] = {
      {15, kLowerFloor, {76, 116}, 12},
      {15, 159.0f, {36, 76, 116}, 14},
      {17, 159.0f, {1, 21, 41, 61, 81, 101, 121}, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " from top " << c.fromTop);
    Enemies().Clear();
    CEnemy* e = Entered(300.0f, c.fromTop);
    harness::SpawnRecorder rec;
    Enter(e, c.state);
    Step();
    EXPECT_EQ(e->animation, 9);
    EXPECT_EQ(std::fabs(e->vx), 1.5f);
    Step(119);
    EXPECT_EQ(e->state, c.state);
    Step();
    EXPECT_EQ(e->state, c.next);
    EXPECT_EQ(e->animation, 5);
    EXPECT_EQ(SoundFrames(rec, 41), c.frames);
    const bool rings = c.state == 17;
    const auto bullets = Fired(rec, rings ? 32 : 22);
    ASSERT_EQ(bullets.size(), 5 * c.frames.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
      const auto& b = bullets[i];
      const auto& first = bullets[i - i % 5];
      EXPECT_EQ(b.frame, c.frames[i / 5]);
      EXPECT_EQ(b.kind, rings ? 45 : 29);
      EXPECT_EQ(b.damage, 4);
      if (rings) {
        EXPECT_EQ(b.speed, first.speed);
        EXPECT_GE(b.speed, 1.0f);
        EXPECT_LE(b.speed, 1.99f + 1e-5f);
        EXPECT_NEAR(b.angle - first.angle, 72.0f * static_cast<float>(i % 5), 1e-3f);
      } else {
        EXPECT_EQ(b.speed, 2.0f);
        EXPECT_NEAR(b.angle, -150.0f + 30.0f * static_cast<float>(i % 5), 1e-3f);
      }
    }
  }
}

// State 16 stands still and releases four satellites 30 frames apart with
// sound 33 (219 on the upper level, 218 on the lower: the line is 350
// pixels below the view's top); work2 is 1 on its first frame only; 360
// frames after it ends it can be chosen again. The satellites go with the
// boss.
TEST_F(Boss106Test, SatellitesByLevelAndTheirCooldown) {
  const struct {
    float fromTop;
    int type;
  } cases[] = {{kLowerFloor, 218}, {350.0f, 218}, {349.0f, 219}, {159.0f, 219}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fromTop);
    Enemies().Clear();
    CEnemy* e = Entered(256.0f, c.fromTop);
    harness::SpawnRecorder rec;
    Enter(e, 16);
    Step();
    EXPECT_EQ(e->work2, 1);
    EXPECT_EQ(e->work3, 360);
    Step();
    EXPECT_EQ(e->work2, 0);
    Step(118);
    EXPECT_EQ(e->state, 16);
    Step();
    EXPECT_EQ(e->state, 10);
    ASSERT_EQ(rec.trace.enemies.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& s = rec.trace.enemies[i];
      EXPECT_EQ(s.frame, 1 + 30 * static_cast<int>(i));
      EXPECT_EQ(s.type, c.type);
      EXPECT_EQ(s.parent, e);
      EXPECT_EQ(s.x, e->x);
      EXPECT_EQ(s.y, e->y - 16.0f);
    }
    EXPECT_EQ(SoundFrames(rec, 33), (std::vector<std::int64_t>{1, 31, 61, 91}));
    e->state = 99;  // a state that does nothing: no decision while the cooldown runs
    Step(359);
    EXPECT_EQ(e->work3, 1);
    Step();
    EXPECT_EQ(e->work3, 0);
    e->hp = 0;
    Step(2);
    EXPECT_EQ(Enemies().Count(), 0u);
  }
}

// State 18: the invisible boss shows itself high on the left facing right,
// fires two 25-frame streams (G1 a fast bullet and G2 a still puff each
// frame, sound 44 as each starts) from points 60 pixels left and then right
// of it, each aimed once from its point; then the same from the right
// facing left; then it drops to the lower floor (state 14).
TEST_F(Boss106Test, SideToSideStreams) {
  CEnemy* e = Entered();
  e->alpha = 0;
  harness::SpawnRecorder rec;
  Enter(e, 18);
  Step();
  EXPECT_EQ(e->x, ViewX() + 120.0f);
  EXPECT_EQ(e->y, ViewY() + 210.0f);
  EXPECT_EQ(e->direction, 1);
  EXPECT_EQ(e->animation, 10);
  EXPECT_EQ(e->shootable, 0);
  EXPECT_EQ(e->alpha, 5);
  const struct {
    std::int64_t first;
    float bossX;
    float pointDx;
  } streams[] = {{52, 120.0f, -60.0f}, {92, 120.0f, 60.0f}, {221, 392.0f, -60.0f}, {261, 392.0f, 60.0f}};
  Step(50);
  EXPECT_EQ(e->shootable, 1);
  Step(286);  // to frame 337
  EXPECT_EQ(e->state, 18);
  EXPECT_EQ(e->alpha, 0);
  Step();
  EXPECT_EQ(e->state, 14);
  EXPECT_EQ(e->animation, 5);
  EXPECT_EQ(SoundFrames(rec, 44), (std::vector<std::int64_t>{52, 92, 221, 261}));
  const auto fast = Fired(rec, 27), puffs = Fired(rec, 28);
  ASSERT_EQ(fast.size(), 100u);
  ASSERT_EQ(puffs.size(), 100u);
  for (const auto& s : streams) {
    SCOPED_TRACE(s.first);
    const float px = ViewX() + s.bossX + s.pointDx, py = ViewY() + 210.0f - 16.0f;
    const float aim = AimFromPoint(px, py);
    const auto g1 = Fired(rec, 27, s.first, s.first + 24), g2 = Fired(rec, 28, s.first, s.first + 24);
    ASSERT_EQ(g1.size(), 25u);
    ASSERT_EQ(g2.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
      EXPECT_EQ(g1[i].frame, s.first + static_cast<std::int64_t>(i));
      EXPECT_EQ(g1[i].x, px);
      EXPECT_EQ(g1[i].y, py);
      EXPECT_NEAR(g1[i].angle, aim, 1e-3f);
      EXPECT_EQ(g1[i].speed, 12.0f);
      EXPECT_EQ(g1[i].damage, 6);
      EXPECT_EQ(g1[i].kind, 38);
      EXPECT_EQ(g2[i].x, px);
      EXPECT_EQ(g2[i].angle, g1[i].angle);
      EXPECT_EQ(g2[i].speed, 0.0f);
      EXPECT_EQ(g2[i].damage, 0);
      EXPECT_EQ(g2[i].kind, 37);
    }
  }
}

// Once at 60 hit points or less, any of states 11 to 18 leaves for the final
// hover at its next update, even in the middle of a fade, and the hover's
// fade-out starts from the alpha it had.
TEST_F(Boss106Test, WeakBossLeavesAnyStateForTheHoverAtOnce) {
  const struct {
    int state;
    int framesBefore;
    int alphaThen;
  } cases[] = {{11, 10, 255}, {12, 20, 155}, {14, 70, 96}, {15, 30, 255}, {16, 5, 255}, {17, 3, 255}, {18, 20, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enemies().Clear();
    CEnemy* e = Entered(200.0f, c.state == 14 ? 159.0f : kLowerFloor);
    if (c.state == 18) e->alpha = 0;  // it comes invisible
    Enter(e, c.state);
    Step(c.framesBefore);
    ASSERT_EQ(e->state, c.state);
    ASSERT_EQ(e->alpha, c.alphaThen);
    e->hp = 60;
    Step();
    EXPECT_EQ(e->state, 19);
    EXPECT_EQ(e->stateTimer, 0);
    EXPECT_EQ(e->animation, 1);
    EXPECT_EQ(e->alpha, c.alphaThen);
    Step();
    EXPECT_EQ(e->alpha, c.alphaThen - 5);
    EXPECT_EQ(e->work2, 1);
    EXPECT_EQ(e->shootable, 0);
  }
}

// State 19: sound 23, a fade-out, then the boss hovers at the middle of the
// view facing left, bobbing by 0.75 sin(3 t); once visible a 61-frame cycle:
// at 41 sound 44 and four rounds of slow bullets S1 (pattern 32, kind 45,
// speed 1 + 0.1 k) from 32 pixels below each gun along its aim jittered by
// up to 30 degrees, then streams from both guns (60 pixels either side, 160
// up) along their exact aims on frames 41 to 59.
TEST_F(Boss106Test, FinalHoverFiresFromTwoGuns) {
  CEnemy* e = Entered(200.0f);
  e->hp = 50;
  harness::SpawnRecorder rec;
  Step(12);  // decides the hover at its wait's end
  ASSERT_EQ(e->state, 19);
  rec.trace.Clear();
  const std::int64_t base = rec.trace.frame;
  Step(51);
  EXPECT_EQ(e->alpha, 0);
  EXPECT_EQ(e->x, ViewX() + 256.0f);
  EXPECT_EQ(e->y, ViewY() + 224.0f);
  EXPECT_EQ(e->animation, 10);
  EXPECT_EQ(rec.SoundsIn(base + 1), std::vector<std::int32_t>{23});
  Step();
  EXPECT_EQ(e->direction, -1);
  EXPECT_FLOAT_EQ(e->vy, SinDeg(3.0f) * 0.75f);
  EXPECT_EQ(e->vx, 0.0f);
  Step(50);  // frame 102: visible, the cycle starts
  EXPECT_EQ(e->alpha, 255);
  EXPECT_EQ(e->shootable, 1);
  EXPECT_TRUE(rec.trace.bullets.empty());
  std::map<std::int64_t, float> bossY;  // by frame, as the frame starts
  for (int i = 0; i < 130; ++i) {
    bossY[rec.trace.frame + 1] = e->y;
    Step();
  }
  const std::int64_t volleys[] = {base + 144, base + 205};
  EXPECT_EQ(SoundFrames(rec, 44), (std::vector<std::int64_t>{volleys[0], volleys[1]}));
  for (const std::int64_t v : volleys) {
    SCOPED_TRACE(v - base);
    const auto slow = Fired(rec, 32, v, v);
    ASSERT_EQ(slow.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
      const auto& b = slow[i];
      EXPECT_EQ(b.kind, 45);
      EXPECT_EQ(b.damage, 4);
      EXPECT_EQ(b.speed, slow[i - i % 2].speed);  // one speed a round
      const float k = (b.speed - 1.0f) / 0.1f;
      EXPECT_NEAR(k, std::round(k), 1e-3f);
      EXPECT_LT(k, 30.0f);
    }
    const auto g1 = Fired(rec, 27, v, v + 30);
    ASSERT_EQ(g1.size(), 38u);  // two guns, frames 41 to 59
    EXPECT_EQ(g1.back().frame, v + 18);
    EXPECT_EQ(Fired(rec, 28, v, v + 30).size(), 38u);
  }
  // The guns' points and exact aims, on the last volley's frame.
  const auto first = Fired(rec, 27, volleys[1], volleys[1]);
  ASSERT_EQ(first.size(), 2u);
  const float bossX = ViewX() + 256.0f;
  EXPECT_EQ(first[0].x, bossX - 60.0f);
  EXPECT_EQ(first[1].x, bossX + 60.0f);
  EXPECT_EQ(first[0].y, bossY[volleys[1]] - 160.0f);
  EXPECT_EQ(first[1].y, first[0].y);
  EXPECT_NEAR(first[0].angle, AimFromPoint(first[0].x, first[0].y), 1e-2f);
  EXPECT_NEAR(first[1].angle, AimFromPoint(first[1].x, first[1].y), 1e-2f);
  for (const auto& b : Fired(rec, 32, volleys[1], volleys[1])) {
    const bool left = b.x < bossX;
    EXPECT_NEAR(b.x, bossX + (left ? -60.0f : 60.0f) + CosDeg(b.angle) * 5.0f, 1e-3f);
    EXPECT_NEAR(b.y, bossY[volleys[1]] - 128.0f + SinDeg(b.angle) * 5.0f, 1e-3f);
    EXPECT_LE(std::fabs(b.angle - (left ? first[0].angle : first[1].angle)), 30.0f + 1e-2f);
  }
}

}  // namespace
