#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/dx_draw.h"
#include "engine/util/math_tables.h"
#include "game/objects/player_shot.h"
#include "game/objects/player_shot_list.h"
#include "tests/game/effect/effect_fixture.h"

namespace {

using effect_test::EffectFixture;

// --- How long an effect lives ---

struct LifetimeCase {
  std::int16_t kind;
  int frames;
  std::int16_t firstDuration;
  std::int16_t laterDuration;
  int updates;
};
void PrintTo(const LifetimeCase& c, std::ostream* os) {
  *os << "kind " << c.kind << ", " << c.frames << " frames of " << c.firstDuration << "/" << c.laterDuration;
}

class EffectLifetime : public EffectFixture, public ::testing::WithParamInterface<LifetimeCase> {};

// Every frame lasts the first frame's duration + 1 updates; the kinds with an
// end of their own end by it, and an effect meeting two ends in one update is
// released once (its count ends at 0, not below).
TEST_P(EffectLifetime, LivesItsUpdatesAndIsReleasedOnce) {
  const LifetimeCase& c = GetParam();
  Pattern p = MakePattern(c.kind, c.frames, c.laterDuration);
  p.sequences[0][0].duration = c.firstDuration;
  auto effect = Make(p);
  EXPECT_EQ(UpdatesLived(*effect), c.updates);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectLifetime,
                         ::testing::Values(LifetimeCase{7, 3, 2, 5, 9},      // later durations do not count
                                           LifetimeCase{7, 3, 2, 0, 9},      //
                                           LifetimeCase{7, 1, 0, 0, 1},      //
                                           LifetimeCase{0, 2, 3, 0, 8},      //
                                           LifetimeCase{4, 4, 1, 1, 8},      //
                                           LifetimeCase{14, 2, 2, 2, 6},     // kind 14 runs kind 0
                                           LifetimeCase{99, 1, 2, 2, 3},     // so does a kind past the table
                                           LifetimeCase{-5, 1, 2, 2, 3},     // and a negative one
                                           LifetimeCase{8, 1, 100, 0, 101},  // a finished fade stays at alpha 0
                                           LifetimeCase{20, 1, 100, 0, 20},  // ends when its fade is through
                                           LifetimeCase{20, 2, 3, 3, 8},     //
                                           LifetimeCase{22, 1, 100, 0, 26},  // fade alone
                                           LifetimeCase{22, 2, 2, 2, 6},     // frames alone
                                           LifetimeCase{22, 2, 12, 0, 26},   // both in the same update
                                           LifetimeCase{23, 1, 100, 0, 17},  // fade-in complete
                                           LifetimeCase{23, 1, 16, 0, 17},   // both in the same update
                                           LifetimeCase{3, 20, 0, 0, 10},    // gone when it shows frame 10
                                           LifetimeCase{3, 5, 1, 1, 10},     //
                                           LifetimeCase{12, 1, 15, 0, 16},   // the aura steps its own tick
                                           LifetimeCase{21, 2, 3, 3, 8},     //
                                           LifetimeCase{13, 1, 59, 0, 60},   // tick limit and last frame together
                                           LifetimeCase{13, 1, 100, 0, 60},  // the tick limit
                                           LifetimeCase{13, 2, 4, 4, 10},    // short frames: as long as its animation
                                           LifetimeCase{25, 2, 1, 1, 4}));

TEST_F(EffectFixture, AnEffectWithoutFramesEndsAtItsFirstUpdate) {
  Pattern p = MakePattern(7, {});
  auto effect = Make(p);
  EXPECT_EQ(effect->frame, nullptr);
  EXPECT_EQ(UpdatesLived(*effect), 1);
  effect->Draw(0.0f, 0.0f);  // draws nothing
}

// --- Scale and alpha ---

struct LookCase {
  std::int16_t kind;
  float scale1, scale2;
  int alpha1, alpha2;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class EffectLook : public EffectFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EffectLook, ScalesAndFadesPerUpdate) {
  const LookCase& c = GetParam();
  Pattern p = MakePattern(c.kind, {100});
  auto effect = Make(p);
  effect->Update();
  EXPECT_NEAR(effect->scale, c.scale1, 1e-5f);
  EXPECT_EQ(effect->alpha, c.alpha1);
  effect->Update();
  EXPECT_NEAR(effect->scale, c.scale2, 1e-5f);
  EXPECT_EQ(effect->alpha, c.alpha2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectLook,
                         ::testing::Values(LookCase{0, 0.85f, 0.7225f, 255, 255}, LookCase{4, 1.15f, 1.3f, 235, 215},
                                           LookCase{6, 1.2f, 1.4f, 235, 215}, LookCase{7, 1.0f, 1.0f, 255, 255},
                                           LookCase{8, 1.0f, 1.0f, 205, 155}, LookCase{15, 1.02f, 1.04f, 205, 155},
                                           LookCase{16, 1.0f, 1.0f, 230, 205}, LookCase{17, 1.0f, 1.0f, 242, 229},
                                           LookCase{18, 1.0f, 1.0f, 242, 229}, LookCase{20, 1.05f, 1.1f, 242, 229},
                                           LookCase{21, 1.05f, 1.1f, 255, 255}, LookCase{22, 1.1f, 1.2f, 245, 235},
                                           LookCase{23, 1.9f, 1.805f, 15, 30}, LookCase{25, 3.0f, 3.0f, 242, 229},
                                           LookCase{12, 2.0f, 2.0f, 255, 255}));

TEST_F(EffectFixture, EveryFrameOfAPuffStartsAtFullSizeAgain) {
  Pattern p = MakePattern(0, {1, 1});
  auto effect = Make(p);
  effect->Update();
  effect->Update();
  EXPECT_NEAR(effect->scale, 0.7225f, 1e-5f);
  effect->Update();  // the second frame's first tick
  EXPECT_EQ(effect->frameIndex, 1);
  EXPECT_NEAR(effect->scale, 0.85f, 1e-5f);
}

TEST_F(EffectFixture, TheFadeInStartsOverInEveryFrame) {
  Pattern p = MakePattern(23, {2, 2});
  auto effect = Make(p);
  for (int i = 0; i < 3; ++i) effect->Update();
  EXPECT_EQ(effect->alpha, 45);
  effect->Update();
  EXPECT_EQ(effect->alpha, 15);
  EXPECT_NEAR(effect->scale, 1.9f, 1e-5f);
}

// --- Movement ---

struct MoveCase {
  std::int16_t kind;
  float angle;
  std::int8_t direction;
  float dx, dy;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " at " << c.angle << " facing " << int{c.direction};
}

class EffectMove : public EffectFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EffectMove, MovesAlongItsAngle) {
  const MoveCase& c = GetParam();
  Pattern p = MakePattern(c.kind, {100});
  auto effect = Make(p, c.direction, c.angle);
  for (int i = 1; i <= 3; ++i) {
    const float x = effect->x, y = effect->y;
    effect->Update();
    EXPECT_NEAR(effect->x - x, c.dx, 1e-3f) << "update " << i;
    EXPECT_NEAR(effect->y - y, c.dy, 1e-3f) << "update " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EffectMove,
    ::testing::Values(MoveCase{9, 0.0f, -1, -3.0f, 0.0f}, MoveCase{9, 90.0f, -1, 0.0f, 3.0f},
                      MoveCase{10, 0.0f, 1, 0.8f, 0.0f},
                      MoveCase{10, 90.0f, -1, 0.0f, -0.8f},  // kind 10 mirrors y by its direction too
                      MoveCase{11, 180.0f, 1, -10.0f, 0.0f}, MoveCase{19, 270.0f, 1, 0.0f, -12.0f},
                      MoveCase{19, 270.0f, -1, 0.0f, -12.0f},
                      // Ring debris: 4 pixels per update below 360 degrees, 2 from 360 on.
                      MoveCase{24, 0.0f, 1, 4.0f, 0.0f}, MoveCase{24, 315.0f, -1, 2.8284f, -2.8284f},
                      MoveCase{24, 720.0f, 1, 2.0f, 0.0f}, MoveCase{24, 990.0f, 1, 0.0f, -2.0f},
                      MoveCase{7, 45.0f, 1, 0.0f, 0.0f}));

TEST_F(EffectFixture, RingDebrisLoopsItsFramesUntilItLeavesTheView) {
  Pattern p = MakePattern(24, 3, 0);
  auto effect = Make(p, 1, 0.0f);
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    effect->Update();
    shown.push_back(effect->frameIndex);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0}));
  // From the view's centre at 4 pixels per update, its left edge passes the
  // right edge of the view in update 69.
  EXPECT_EQ(UpdatesLived(*effect) + 6, 69);
  EXPECT_GT(effect->x - 16.0f, Map().viewX + 512.0f);
}

TEST_F(EffectFixture, RingDebrisPulsesBetweenOneAndAHalfAndOne) {
  Pattern p = MakePattern(24, {100});
  auto effect = Make(p, 1, 90.0f);
  std::vector<float> scales;
  for (int i = 0; i < 4; ++i) {
    effect->Update();
    scales.push_back(effect->scale);
  }
  EXPECT_EQ(scales, (std::vector<float>{1.25f, 1.0f, 1.5f, 1.25f}));
}

TEST_F(EffectFixture, SparksSlowByATenthOfTwoPixelsPerUpdateOnAFixedHeading) {
  Pattern p = MakePattern(5, {100});
  auto effect = Make(p);
  effect->Update();
  EXPECT_GE(effect->word1, 0);
  EXPECT_LT(effect->word1, 360);
  EXPECT_GE(effect->word2, 38);  // 40-79, already slowed once
  EXPECT_LE(effect->word2, 77);
  EXPECT_GE(effect->scale, 0.5f);
  EXPECT_LT(effect->scale, 1.5f);
  const float heading = std::atan2(-effect->vy, effect->vx);
  float previous = std::hypot(effect->vx, effect->vy);
  for (int i = 0; i < 10; ++i) {
    const float x = effect->x, y = effect->y;
    effect->Update();
    const float moved = std::hypot(effect->x - x, effect->y - y);
    EXPECT_NEAR(moved, previous - 0.2f, 1e-3f);
    EXPECT_NEAR(std::atan2(-effect->vy, effect->vx), heading, 1e-4f);
    previous = moved;
  }
  // It stops slowing once its speed word is 1 or below.
  for (int i = 0; i < 60; ++i) effect->Update();
  EXPECT_TRUE(effect->word2 == 1 || effect->word2 == 0) << effect->word2;
}

TEST_F(EffectFixture, DebrisFliesStraightAtItsBirthHeadingAndShrinks) {
  for (int trial = 0; trial < 20; ++trial) {
    Pattern p = MakePattern(2, {100});
    auto effect = Make(p);
    const float x0 = effect->x, y0 = effect->y;
    effect->Update();
    EXPECT_NEAR(effect->scale, 0.2f, 1e-6f);
    EXPECT_GE(effect->word2, 10);
    EXPECT_LT(effect->word2, 80);
    const float a = static_cast<float>(effect->word1), s = static_cast<float>(effect->word2) * 0.1f;
    EXPECT_NEAR(effect->x - x0, CosDeg(a) * s, 1e-3f);
    EXPECT_NEAR(effect->y - y0, -SinDeg(a) * s, 1e-3f);  // upward for headings 0-180
    effect->Update();
    EXPECT_NEAR(effect->x - x0, 2.0f * CosDeg(a) * s, 1e-3f);
    EXPECT_NEAR(effect->scale, 0.195f, 1e-6f);
  }
}

TEST_F(EffectFixture, TheSpinnerTurns25DegreesPerUpdateFromARandomStart) {
  Pattern p = MakePattern(3, {100});
  auto effect = Make(p);
  effect->Update();
  const float start = effect->angle;
  EXPECT_GE(start, 0.0f);
  EXPECT_LT(start, 360.0f);
  EXPECT_EQ(start, std::floor(start));
  effect->Update();
  effect->Update();
  EXPECT_EQ(effect->angle, start + 50.0f);
  EXPECT_NEAR(effect->scale, 1.03f, 1e-5f);
}

// --- The aura follows the player ---

TEST_F(EffectFixture, TheAuraStaysOnThePlayerAndFadesOnlyInLongFrames) {
  Pattern longFrames = MakePattern(12, {30});
  auto aura = Make(longFrames, -1);
  for (int i = 1; i <= 16; ++i) {
    Player().x = 300.0f + static_cast<float>(i);
    Player().y = 700.0f;
    aura->Update();
    EXPECT_EQ(aura->x, Player().x);
    EXPECT_EQ(aura->y, 676.0f);
    EXPECT_EQ(aura->alpha, i <= 15 ? 255 : 230) << "update " << i;
    EXPECT_EQ(aura->angle, -30.0f * static_cast<float>(i));
  }
  // Frames of 15 updates (duration 14): the tick never passes 15.
  Pattern shortFrames = MakePattern(12, 3, 14);
  auto steady = Make(shortFrames);
  for (int i = 0; i < 44; ++i) steady->Update();
  EXPECT_EQ(steady->count, 1);
  EXPECT_EQ(steady->alpha, 255);
}

// --- The kinds that spawn ---

TEST_F(EffectFixture, TheBurstThrowsSparksAndAWideningRingOfPuffs) {
  g_World.effectBank.patterns[1] = MakePattern(1, {7, 7});
  const float x = ViewCentreX(), y = ViewCentreY();
  g_World.SpawnEffect(1, x, y, -1);
  g_World.effectList->UpdateAll();
  // Its first tick: six sparks, one of kind 6 and two puffs 10 pixels out.
  EXPECT_EQ(EffectsOfKind(5).size(), 6u);
  EXPECT_EQ(EffectsOfKind(6).size(), 1u);
  auto puffs = EffectsOfKind(0);
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_NEAR(puffs[0]->x, x + 10.0f, 1e-3f);
  EXPECT_NEAR(puffs[1]->x, x - 10.0f, 1e-3f);
  EXPECT_NEAR(puffs[0]->y, y, 1e-3f);
  EXPECT_EQ(puffs[0]->direction, -1);
  CEffect* burst = EffectsOfKind(1).front();
  EXPECT_NEAR(burst->scale, 1.7f, 1e-5f);
  EXPECT_EQ(burst->word2, 20);

  for (int i = 0; i < 4; ++i) g_World.effectList->UpdateAll();
  // Tick 4: two more puffs at 20 pixels along 40 and 220 degrees.
  puffs = EffectsOfKind(0);
  ASSERT_EQ(puffs.size(), 4u);
  EXPECT_NEAR(puffs[2]->x, x + CosDeg(40.0f) * 20.0f, 1e-3f);
  EXPECT_NEAR(puffs[2]->y, y + SinDeg(40.0f) * 20.0f, 1e-3f);
  EXPECT_NEAR(puffs[3]->x, x + CosDeg(220.0f) * 20.0f, 1e-3f);
  EXPECT_EQ(burst->word2, 30);
  for (int i = 0; i < 3; ++i) g_World.effectList->UpdateAll();
  EXPECT_EQ(burst->word2, 30);
  // The second frame's first tick bursts again and starts the ring over.
  g_World.effectList->UpdateAll();
  EXPECT_EQ(EffectsOfKind(5).size(), 12u);
  EXPECT_EQ(EffectsOfKind(6).size(), 2u);
  EXPECT_EQ(burst->word2, 20);
}

TEST_F(EffectFixture, TheTimeStopRingFiresOutwardOnEvenTicksAndInwardOnEveryTick) {
  Pattern p = MakePattern(13, {100});
  auto ring = Make(p);
  const float x = ring->x, y = ring->y;
  auto& shots = *Player().shots;

  ring->Update();  // tick 1, a = 3: the outer pair only
  auto puffs = EffectsOfKind(0);
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_NEAR(puffs[0]->x, x + CosDeg(3.0f) * 300.0f, 1e-2f);
  EXPECT_NEAR(puffs[0]->y, y + SinDeg(3.0f) * 300.0f, 1e-2f);
  EXPECT_NEAR(puffs[1]->x, x + CosDeg(183.0f) * 300.0f, 1e-2f);
  const std::size_t afterFirst = shots.Count();

  ring->Update();  // tick 2, a = 6: the inner pair as well
  puffs = EffectsOfKind(0);
  ASSERT_EQ(puffs.size(), 6u);
  EXPECT_NEAR(puffs[2]->x, x + CosDeg(6.0f) * 100.0f, 1e-2f);
  EXPECT_NEAR(puffs[3]->x, x + CosDeg(186.0f) * 100.0f, 1e-2f);
  EXPECT_NEAR(puffs[4]->x, x + CosDeg(6.0f) * 300.0f, 1e-2f);
  EXPECT_EQ(puffs[4]->angle, 0.0f);
  EXPECT_EQ(puffs[4]->direction, 1);
  if (afterFirst == 2u) {  // shots of pattern 39 are in the data
    ASSERT_EQ(shots.Count(), 6u);
    std::vector<float> angles;
    for (const CPlayerShot* s : shots.objects) angles.push_back(s->angle);
    // Aimed inward: b + 180, not brought back below 360.
    EXPECT_EQ(angles, (std::vector<float>{183.0f, 363.0f, 6.0f, 186.0f, 186.0f, 366.0f}));
  }
}

// --- Drawing ---

TEST_F(EffectFixture, DrawsItsFrameMirroredTurnedAndFadedAndPutsTheBlendBack) {
  Pattern p = MakePattern(7, {100});
  p.sequences[0][0].additive = 1;
  auto effect = Make(p, -1, 30.0f);
  effect->scale = 0.5f;
  effect->alpha = 128;
  ASSERT_TRUE(g_DXDraw.BeginScene());
  effect->Draw(Map().viewX, Map().viewY);
  EXPECT_EQ(CDXDraw::CurrentBlendMode(), 0);
  g_DXDraw.EndScene();
  const AnimFrame& f = p.sequences[0][0];
  EXPECT_EQ(f.scaleX, -0.5f);
  EXPECT_EQ(f.scaleY, 0.5f);
  EXPECT_EQ(f.angle, 30.0f);
  EXPECT_EQ(f.quad[0].diffuse, 0x80FFFFFFu);
}

TEST_F(EffectFixture, ADemoEffectShowsOnTheStage) {
  const float x = ViewCentreX(), y = ViewCentreY();
  g_World.SpawnEffect(7, x, y, 1);
  ASSERT_TRUE(h_.Step());
  // Kind 7 of the demo bank: a green disc 14 pixels in radius standing on
  // its point, white at its heart.
  EXPECT_EQ(h_.Pixel(256, 240 - 26) & 0xFFFFFFu, 0x78FFAAu);
  EXPECT_EQ(h_.Pixel(256, 240 - 14) & 0xFFFFFFu, 0xFFFFFFu);
}

}  // namespace
