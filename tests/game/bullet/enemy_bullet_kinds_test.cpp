// The bullet kinds' movement per frame, their reactions to tiles and the
// view, and the kinds that follow their firer.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <utility>

#include "engine/util/math_tables.h"
#include "tests/game/bullet/bullet_fixture.h"

namespace {

using namespace bullet_test;

class EnemyBulletKinds : public BulletFixture {
 protected:
  // Keeps the player on bullet b while it lives, so the cull never ends it.
  void Follow(CEnemyBullet* b) {
    const int kind = b->kind;
    passes_.beforeBullets = [this, b, kind] {
      if (FrontAlive(b, kind)) PlacePlayer(b->x, b->y);
    };
  }
  // Runs frames until bullet b (of `kind`, the oldest in the list) is gone;
  // the number run, or -1 past `limit`.
  int FramesUntilGone(const CEnemyBullet* b, int kind, int limit) {
    for (int n = 1; n <= limit; ++n) {
      Frames();
      if (!FrontAlive(b, kind)) return n;
    }
    return -1;
  }
  static float Speed(const CEnemyBullet* b) { return std::sqrt(b->vx * b->vx + b->vy * b->vy); }
};

// --- Movement per frame ---

TEST_F(EnemyBulletKinds, AcceleratingAndWavingShotsFollowTheirFormulas) {
  struct Sample {
    int frames;  // after this many frames (the last update at age frames - 1)
    float vx, vy;
  };
  struct Case {
    int kind;
    float angle, speed;
    std::vector<Sample> samples;
    float x = 250.0f;
  };
  const Case cases[] = {
      // 5: falls 0.1 faster each frame, at most 24.
      {5, 0.0f, 2.0f, {{1, 2.0f, 0.1f}, {10, 2.0f, 1.0f}, {300, 2.0f, 24.0f}}},
      // 46: falls 0.45 faster each frame.
      {46, 0.0f, 2.0f, {{1, 2.0f, 0.45f}, {4, 2.0f, 1.8f}}},
      // 10: waves with vy = 8 sin(6 age), vx kept.
      {10, 0.0f, 3.0f, {{1, 3.0f, 0.0f}, {16, 3.0f, 8.0f}, {31, 3.0f, SinDeg(180.0f) * 8.0f}}},
      // 25: starts still, 0.025 faster a frame up to 5 along its first
      // heading; it crosses the whole view meanwhile.
      {25, 0.0f, 3.0f, {{1, 0.025f, 0.0f}, {100, 2.5f, 0.0f}, {200, 5.0f, 0.0f}}, 6.0f},
      // 45: thrown 0.75 higher, then falling 0.01 faster a frame.
      {45, 0.0f, 2.0f, {{1, 2.0f, -0.74f}, {11, 2.0f, -0.64f}}},
      // 57: bobs 10 about its firing vy.
      {57, 0.0f, 2.0f, {{1, 2.0f, 0.0f}, {10, 2.0f, 10.0f}, {19, 2.0f, 0.0f}}},
      // 32: 9, 0.15 slower a frame, not below 2.
      {32, 90.0f, 1.0f, {{1, CosDeg(90.0f) * 8.85f, 8.85f}, {60, CosDeg(90.0f) * 2.0f, 2.0f}}},
  };
  for (const Case& c : cases) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(c.kind, c.x, 700.0f, c.speed, c.angle);
    ASSERT_NE(b, nullptr);
    Follow(b);
    int done = 0;
    for (const Sample& s : c.samples) {
      Frames(s.frames - done);
      done = s.frames;
      ASSERT_TRUE(FrontAlive(b, c.kind)) << "kind " << c.kind << " after " << s.frames;
      EXPECT_NEAR(b->vx, s.vx, 1e-3f) << "kind " << c.kind << " after " << s.frames;
      EXPECT_NEAR(b->vy, s.vy, 1e-3f) << "kind " << c.kind << " after " << s.frames;
    }
  }
}

TEST_F(EnemyBulletKinds, ACreepingShotTakesARandomSlopeThenDartsAlongItsSide) {
  for (int seed = 0; seed < 6; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    Bullets().Clear();
    // Fired straight left it goes left; at 179 degrees it goes right.
    CEnemyBullet* left = Fire(14, 250.0f, 700.0f, 3.0f, 180.0f);
    CEnemyBullet* right = Fire(14, 250.0f, 700.0f, 3.0f, 179.0f);
    Frames();
    EXPECT_EQ(left->vx, -1.0f);
    EXPECT_EQ(right->vx, 1.0f);
    for (const CEnemyBullet* b : {left, right}) {
      const float vy = b->vy;
      EXPECT_TRUE(vy == 0.0f || vy == 0.75f || vy == -1.5f || vy == -0.75f || vy == -2.25f) << vy;
    }
    Frames(30);  // the update at age 30
    EXPECT_EQ(left->vx, -7.0f);
    EXPECT_EQ(left->vy, 0.0f);
    EXPECT_EQ(right->vx, 7.0f);
  }
  // The left one ends at the screen's left wall (x 0-31) in a puff.
  Effects().Clear();
  CEnemyBullet* left = Bullets().objects.front();
  EXPECT_GT(FramesUntilGone(left, 14, 60), 0);
  int puffsAtWall = 0;
  for (const CEffect* e : Effects().objects) puffsAtWall += e->kind == 0 && e->x >= 32.0f && e->x < 45.0f;
  EXPECT_EQ(puffsAtWall, 1);
}

TEST_F(EnemyBulletKinds, AStraightShotSpeedsUpAtAges20And60) {
  CEnemyBullet* left = Fire(20, 450.0f, 600.0f, 2.0f, 180.0f);
  CEnemyBullet* right = Fire(20, 60.0f, 600.0f, 2.0f, 0.0f);
  Frames(20);
  EXPECT_EQ(left->vx, CosDeg(180.0f) * 2.0f);
  Frames();
  EXPECT_EQ(left->vx, -1.0f);
  EXPECT_EQ(right->vx, 1.0f);
  EXPECT_EQ(left->vy, SinDeg(180.0f) * 2.0f);  // vy keeps its firing value
  Frames(40);
  EXPECT_EQ(left->vx, -8.0f);
  EXPECT_EQ(right->vx, 8.0f);
}

TEST_F(EnemyBulletKinds, AStopAndAimShotBrakesWaitsAndSetsOffAtThePlayer) {
  PlacePlayer(300.0f, kStandY);
  CEnemyBullet* b = Fire(4, 100.0f, 700.0f, 4.0f, 0.0f);
  Frames(16);  // timers 0-15: untouched
  EXPECT_EQ(b->vx, 4.0f);
  Frames(4);  // timers 16-19: halved four times
  EXPECT_EQ(b->vx, 0.25f);
  Frames();
  EXPECT_EQ(b->vx, 0.0f);
  Frames(29);
  EXPECT_EQ(b->vx, 0.0f);
  const float x = b->x, y = b->y;
  Frames();  // timer 50
  // Aimed from 16 pixels above itself at the player's middle, pi as 3.1415.
  const float middle = kStandY - static_cast<float>(Player().height / 2);
  const float heading =
      static_cast<float>(std::atan2(static_cast<double>(middle - (y - 16.0f)), static_cast<double>(300.0f - x))) *
      180.0f / 3.1415f;
  EXPECT_EQ(b->vx, CosDeg(heading) * 5.0f);
  EXPECT_EQ(b->vy, SinDeg(heading) * 5.0f);
  EXPECT_NEAR(b->angle, heading, 0.1f);
}

TEST_F(EnemyBulletKinds, ALoopShotCirclesToThePlayersSideInSixtyFrames) {
  for (float playerX : {100.0f, 400.0f}) {
    Bullets().Clear();
    PlacePlayer(playerX, kStandY);
    CEnemyBullet* b = Fire(3, 250.0f, 700.0f);
    Frames(15);
    EXPECT_EQ(b->angle, -140.0f);
    if (playerX < 250.0f) {
      EXPECT_LT(b->y, 700.0f - 60.0f);
    } else {
      EXPECT_GT(b->y, 700.0f + 60.0f);
    }
    EXPECT_GT(b->x, 250.0f + 60.0f);
    Frames(45);
    EXPECT_NEAR(b->x, 250.0f, 0.5f);
    EXPECT_NEAR(b->y, 700.0f, 0.5f);
  }
}

TEST_F(EnemyBulletKinds, ADelayedHomerWaitsFourFramesADegreeThen31) {
  struct Case {
    float angle;
    int homesAfter;  // frames with the firing velocity
  };
  for (const Case& c : {Case{90.0f, 390}, Case{-30.0f, 30}, Case{0.0f, 30}}) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(31, 250.0f, 700.0f, 1.0f, c.angle);
    Follow(b);
    const float vx = b->vx, vy = b->vy;
    Frames(c.homesAfter);
    EXPECT_EQ(b->vx, vx) << c.angle;
    EXPECT_EQ(b->vy, vy) << c.angle;
    Frames();
    EXPECT_NEAR(Speed(b), 0.5f, 1e-3f) << c.angle;
    Frames(20);
    EXPECT_NEAR(Speed(b), 4.0f, 1e-3f) << c.angle;
  }
}

TEST_F(EnemyBulletKinds, ATurningShotTurnsByAHundredthOfItsFirstHeadingFor100Frames) {
  struct Case {
    float angle;
    float after;  // roughly, once it has stopped turning
  };
  for (const Case& c : {Case{-40.0f, 0.0f}, Case{30.0f, 60.0f}}) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(55, 250.0f, 700.0f, 5.0f, c.angle);
    Follow(b);
    Frames();
    EXPECT_FLOAT_EQ(b->scale, 0.05f);
    Frames(110);
    EXPECT_EQ(b->scale, 0.5f);
    // Each frame's facing reads back a heading cut to tenths by the tables.
    EXPECT_NEAR(b->angle, c.after, 4.0f) << c.angle;
    EXPECT_NEAR(Speed(b), 5.0f, 0.01f);
  }
}

TEST_F(EnemyBulletKinds, CirclingShotsEndOffScreen) {
  CEnemyBullet* b = Fire(21, 250.0f, 700.0f, 4.0f, 0.0f);
  Frames();
  EXPECT_EQ(b->angle, 1.0f);
  EXPECT_EQ(b->vx, CosDeg(1.0f) * 4.0f);
  // A circle of radius 229 leaves the 480-pixel view.
  const int frames = FramesUntilGone(b, 21, 400);
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 360);
}

// A seed whose first draws taken modulo the counts give the values wanted
// (0 for a count means the draw is not looked at).
std::uint32_t SeedGiving(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> draws) {
  for (std::uint32_t seed = 0;; ++seed) {
    std::mt19937 twister(seed);
    bool all = true;
    for (const auto& [count, value] : draws) {
      const std::uint32_t r = static_cast<std::uint32_t>(twister()) >> 2;
      if (count != 0 && r % count != value) all = false;
    }
    if (all) return seed;
  }
}

TEST_F(EnemyBulletKinds, SpinningAndScaledShotsKeepTheirVelocity) {
  // 6: its sprite turns 10 degrees a frame, the velocity stays.
  CEnemyBullet* spinner = Fire(6, 250.0f, 700.0f, 3.0f, 30.0f);
  Follow(spinner);
  Frames(5);  // ages 0-4
  EXPECT_EQ(spinner->angle, 40.0f);
  EXPECT_EQ(spinner->vx, CosDeg(30.0f) * 3.0f);
  EXPECT_EQ(spinner->vy, SinDeg(30.0f) * 3.0f);
  // 9: faces its velocity and is drawn twice as large.
  Bullets().Clear();
  CEnemyBullet* big = Fire(9, 250.0f, 700.0f, 3.0f, 45.0f);
  Follow(big);
  Frames(3);
  EXPECT_EQ(big->scale, 2.0f);
  EXPECT_NEAR(big->angle, 45.0f, 0.01f);
  EXPECT_EQ(big->vx, CosDeg(45.0f) * 3.0f);
  EXPECT_EQ(big->vy, SinDeg(45.0f) * 3.0f);
}

// 21 turns clockwise on screen (its angle grows), 22 and 24 the other way.
TEST_F(EnemyBulletKinds, CirclingShotsTurnOneDegreeAFrameTheirOwnWay) {
  const struct {
    int kind;
    float turn;
  } cases[] = {{21, 1.0f}, {22, -1.0f}, {24, -1.0f}};
  for (const auto& c : cases) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(c.kind, 250.0f, 700.0f, 4.0f, 0.0f);
    Follow(b);
    Frames(10);
    ASSERT_TRUE(FrontAlive(b, c.kind)) << c.kind;
    EXPECT_EQ(b->angle, 10.0f * c.turn) << c.kind;
    EXPECT_EQ(b->vx, CosDeg(10.0f * c.turn) * 4.0f) << c.kind;
    EXPECT_EQ(b->vy, SinDeg(10.0f * c.turn) * 4.0f) << c.kind;
  }
}

TEST_F(EnemyBulletKinds, ACirclingSowerDropsASlowShotEveryTenFrames) {
  const std::uint32_t seed = SeedGiving({{20, 7}});
  CEnemyBullet* b = Fire(24, 250.0f, 700.0f, 4.0f, 0.0f);
  Follow(b);
  SeedRandom(seed);
  Frames();  // age 0: turns to -1 and sows at -1 + 7
  ASSERT_EQ(CountBullets(25), 1);
  const CEnemyBullet* shot = Bullets().objects.back();
  EXPECT_EQ(shot->pattern, &g_World.enemyBulletBank.patterns[8]);
  EXPECT_EQ(shot->damage, 4);
  EXPECT_EQ(shot->angle, 6.0f);
  EXPECT_EQ(b->word1, 7);
  // Born 20 pixels out along its heading from the sower (which started at
  // (250, 700)); the move pass may have carried it a pixel on.
  EXPECT_NEAR(shot->x, 250.0f + CosDeg(6.0f) * 20.0f, 1.01f);
  EXPECT_NEAR(shot->y, 700.0f + SinDeg(6.0f) * 20.0f, 1.01f);
  Frames(9);
  EXPECT_EQ(CountBullets(25), 1);
  Frames();
  EXPECT_EQ(CountBullets(25), 2);
}

// 49 sways to a random side and keeps a random 75-149 % of its vertical speed.
TEST_F(EnemyBulletKinds, AFlutteringShotSwaysToARandomSide) {
  const struct {
    std::uint32_t sideDraw;  // below 50: +1, else -1
    std::uint32_t keep;      // Random() % 75
    float side;
  } cases[] = {{10, 0, 1.0f}, {60, 74, -1.0f}};
  for (const auto& c : cases) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(49, 250.0f, 600.0f, 2.0f, 90.0f);
    Follow(b);
    SeedRandom(SeedGiving({{100, c.sideDraw}, {75, c.keep}}));
    Frames();
    EXPECT_EQ(b->word1, static_cast<int>(c.side));
    EXPECT_EQ(b->vy, SinDeg(90.0f) * 2.0f * 0.01f * static_cast<float>(75 + c.keep));
    Frames(30);
    // It has swayed 0.02 sin(age) a frame toward its side.
    EXPECT_GT(b->vx * c.side, CosDeg(90.0f) * 2.0f * c.side + 0.1f) << c.side;
    EXPECT_NEAR(b->angle, std::atan2(b->vy, b->vx) * 180.0f / 3.1415926f, 1.0f);  // faces every frame
  }
}

TEST_F(EnemyBulletKinds, ASpiralCirclesADriftingCentreAndLeavesATrail) {
  CEnemyBullet* b = Fire(53, 250.0f, 700.0f, 1.0f, 0.0f);
  PlacePlayer(250.0f, kStandY);
  Frames();
  // Radius 2 around the centre moved 2 pixels toward the player (straight down).
  EXPECT_NEAR(b->x, 252.0f, 1e-3f);
  EXPECT_NEAR(b->y, 702.0f, 1e-3f);
  EXPECT_EQ(b->vx, 0.0f);
  EXPECT_EQ(CountBullets(52), 1);
  Frames(99);
  EXPECT_EQ(b->word2, 150);
  EXPECT_NEAR(std::hypot(b->x - b->float1, b->y - b->float2), 150.0f, 0.1f);
  EXPECT_NEAR(b->float2, 900.0f, 1e-2f);
}

// --- Tiles and the view ---

TEST_F(EnemyBulletKinds, PlainShotsEndOnWallsAndFloorsInAPuff) {
  struct Case {
    int kind;
    float x, y, angle;
  };
  const Case cases[] = {
      {1, 200.0f, 880.0f, 90.0f},  // onto the floor
      {16, 200.0f, 900.0f, 0.0f},  // into the pillar
      {41, 200.0f, 900.0f, 0.0f},
      {20, 200.0f, 880.0f, 90.0f},
  };
  for (const Case& c : cases) {
    Bullets().Clear();
    Effects().Clear();
    CEnemyBullet* b = Fire(c.kind, c.x, c.y, 4.0f, c.angle);
    EXPECT_GT(FramesUntilGone(b, c.kind, 60), 0) << c.kind;
    int puffs = 0;
    for (const CEffect* e : Effects().objects) {
      if (e->kind != 0) continue;
      ++puffs;
      if (c.angle == 90.0f) {
        EXPECT_EQ(e->y, kStandY) << c.kind;  // snapped onto the floor
      }
      if (c.angle == 0.0f) {
        EXPECT_LE(e->x + 5.0f, kPillarLeft) << c.kind;
      }
    }
    EXPECT_EQ(puffs, 1) << c.kind;
  }
}

TEST_F(EnemyBulletKinds, AWallSliderTurnsDownTheWallAndBurstsOnTheFloor) {
  CEnemyBullet* b = Fire(23, 200.0f, 800.0f, 4.0f, 45.0f);
  int frames = 0;
  while (b->vx != 0.0f && frames < 60) {
    Frames();
    ++frames;
  }
  ASSERT_EQ(b->vx, 0.0f);
  EXPECT_EQ(b->angle, 90.0f);
  EXPECT_LE(b->x + 5.0f, kPillarLeft);
  EXPECT_EQ(CountEffects(0), 0);
  EXPECT_GT(FramesUntilGone(b, 23, 60), 0);
  EXPECT_EQ(CountEffects(0), 1);
  EXPECT_EQ(Effects().objects.front()->y, kStandY);
}

TEST_F(EnemyBulletKinds, ABouncerSplitsIntoAShotMirroredOffWhatItHit) {
  struct Case {
    float x, y;
    float expected;  // heading of the new shot
  };
  // Right and down at 30 degrees: into the pillar (180 - 30), onto the floor (-30).
  for (const Case& c : {Case{200.0f, 860.0f, 150.0f}, Case{60.0f, 880.0f, -30.0f}}) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(17, c.x, c.y, 4.0f, 30.0f);
    EXPECT_GT(FramesUntilGone(b, 17, 60), 0);
    ASSERT_EQ(CountBullets(16), 1);
    const CEnemyBullet* shot = Bullets().objects.back();
    EXPECT_NEAR(shot->vx, CosDeg(c.expected) * 4.0f, 0.01f) << c.expected;
    EXPECT_NEAR(shot->vy, SinDeg(c.expected) * 4.0f, 0.01f) << c.expected;
    EXPECT_EQ(shot->damage, 4);
  }
}

TEST_F(EnemyBulletKinds, AMineDropsAtAge120RestsAndBurstsAfter125) {
  CEnemyBullet* b = Fire(13, 200.0f, 900.0f, 0.0f, 0.0f);
  Frames();
  EXPECT_EQ(b->angle, 90.0f);
  Frames(119);
  EXPECT_EQ(b->y, 900.0f);
  Frames();  // age 120
  EXPECT_EQ(b->vy, 6.0f);
  Frames(5);  // down to the floor by age 125
  EXPECT_EQ(b->y, kStandY);
  EXPECT_TRUE(Alive(b));
  EXPECT_EQ(CountEffects(0), 0);
  Frames();  // age 126: the first contact after 125
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountEffects(0), 1);
}

TEST_F(EnemyBulletKinds, ALobbedBombBurstsIntoABlastPillarOnLanding) {
  const int sounds = CountSe(35);
  CEnemyBullet* b = Fire(8, 100.0f, 900.0f, 2.0f, 0.0f);
  Frames();
  EXPECT_NEAR(b->vy, -9.6f, 1e-4f);  // thrown up at 10, then 0.4 of gravity
  EXPECT_GE(b->scale, 1.0f);
  EXPECT_LT(b->scale, 1.19f);
  EXPECT_GT(FramesUntilGone(b, 8, 80), 0);
  EXPECT_EQ(CountSe(35), sounds + 1);
  EXPECT_EQ(CountEffects(4), 1);
  ASSERT_EQ(CountBullets(48), 1);
  const CEnemyBullet* pillar = Bullets().objects.back();
  EXPECT_EQ(pillar->y, kStandY - 30.0f);
  EXPECT_EQ(pillar->vx, 0.0f);
  EXPECT_EQ(pillar->damage, 5);
}

TEST_F(EnemyBulletKinds, AStickyBombBurstsFiftyNineFramesAfterSticking) {
  const int sounds = CountSe(18);
  CEnemyBullet* b = Fire(50, 250.0f, 900.0f, 4.0f, 0.0f);
  int frames = 0;
  while (b->word1 == 0 && frames < 30) {
    Frames();
    ++frames;
  }
  ASSERT_EQ(b->word1, 1);
  EXPECT_EQ(CountEffects(0), 1);
  EXPECT_EQ(b->vx, 0.0f);
  const float x = b->x;
  Frames(58);
  EXPECT_TRUE(Alive(b));
  EXPECT_EQ(b->x, x);
  Frames();
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountSe(18), sounds + 1);
  ASSERT_EQ(CountBullets(33), 1);
  EXPECT_EQ(Bullets().objects.back()->damage, 6);
}

TEST_F(EnemyBulletKinds, ABouncingBombReboundsOnceAtHalfSpeedAndBurstsOnItsSixtySecondGroundFrame) {
  struct Case {
    float x;
    bool floorAtLine;  // false: it meets the 384-pixel line first
  };
  for (const Case& c : {Case{100.0f, true}, Case{400.0f, false}}) {
    Bullets().Clear();
    const int sounds = CountSe(35);
    // With the view 120 lower the line lies below the floor.
    g_World.stageMap->viewY = c.floorAtLine ? kViewTop + 120.0f : kViewTop;
    CEnemyBullet* b = Fire(56, c.x, c.floorAtLine ? 880.0f : 700.0f, 0.0f, 0.0f);
    float vyBefore = 0.0f;
    int frames = 0;
    while (b->word3 == 0 && frames < 100) {
      vyBefore = b->vy;
      Frames();
      ++frames;
    }
    ASSERT_EQ(b->word3, 1);
    EXPECT_FLOAT_EQ(b->vy, -(vyBefore + 0.35f) * 0.5f);
    // Airborne again, then on the ground 62 frames.
    while (b->word1 == 0 && frames < 200) {
      Frames();
      ++frames;
    }
    const float restY = b->y;
    if (!c.floorAtLine) {
      EXPECT_GE(restY, kViewTop + 384.0f);
      EXPECT_LT(restY, kViewTop + 384.0f + 8.0f);
    } else {
      EXPECT_LE(restY, kStandY);
      EXPECT_GT(restY, kStandY - 8.0f);
    }
    if (!c.floorAtLine) {
      // Below the line every frame is a ground frame.
      Frames(60);  // 61 ground frames in all
      EXPECT_TRUE(Alive(b));
      EXPECT_EQ(b->y, restY);
      Frames();
      EXPECT_FALSE(Alive(b));
    } else {
      // Stopped short of the floor it creeps down between ground frames,
      // which alone count toward the burst.
      int lastCount = b->word1;
      while (Alive(b) && frames < 400) {
        lastCount = b->word1;
        Frames();
        ++frames;
        if (Alive(b)) {
          EXPECT_LE(b->y, kStandY);
        }
      }
      EXPECT_FALSE(Alive(b));
      EXPECT_EQ(lastCount, 61);
    }
    EXPECT_EQ(CountSe(35), sounds + 1);
    EXPECT_EQ(CountBullets(33), 1);
  }
}

TEST_F(EnemyBulletKinds, CrawlersRunAlongTheFloorAwayFromTheirHalfAndEndAtAWall) {
  struct Case {
    int kind;
    float x;
    int direction;
    float speed;
  };
  const Case cases[] = {{43, 100.0f, 1, 8.0f}, {44, 400.0f, -1, 4.0f}};
  for (const Case& c : cases) {
    Bullets().Clear();
    Effects().Clear();
    CEnemyBullet* b = Fire(c.kind, c.x, 880.0f, 4.0f, 45.0f);
    Frames();
    EXPECT_EQ(b->direction, c.direction);
    EXPECT_EQ(b->vy, c.speed);  // falls first
    EXPECT_EQ(b->angle, 0.0f);
    int frames = 1;
    while (b->vx == 0.0f && frames < 30) {
      Frames();
      ++frames;
    }
    EXPECT_EQ(b->vx, c.speed * static_cast<float>(c.direction)) << c.kind;
    EXPECT_EQ(b->vy, 0.0f);
    EXPECT_GT(b->y, kFloorTop - 1.0f - c.speed - 1.0f);
    const int lived = frames + FramesUntilGone(b, c.kind, 60);
    EXPECT_GT(lived, frames) << c.kind;
    // The pillar (x 288-319) stops both; a trail effect every third frame.
    EXPECT_EQ(CountEffects(17), (lived + 2) / 3) << c.kind;
  }
}

TEST_F(EnemyBulletKinds, BouncersTurnBackFromWalls) {
  // Kind 27 bounces once off the pillar and then ignores every tile.
  CEnemyBullet* once = Fire(27, 250.0f, 900.0f, 3.0f, 0.0f);
  int frames = 0;
  while (once->vx > 0.0f && frames < 30) {
    Frames();
    ++frames;
  }
  EXPECT_EQ(once->vx, -3.0f);
  EXPECT_EQ(once->word1, 1);
  Frames(80);
  EXPECT_EQ(CountBullets(25), 5);  // a slow shot every 20 frames
  Frames(20);                      // into the left wall, and on
  EXPECT_TRUE(Alive(once));
  EXPECT_LT(once->x, 20.0f);
  EXPECT_EQ(once->vx, -3.0f);

  // Kind 30 turns at every wall and ends on landing.
  Bullets().Clear();
  Effects().Clear();
  CEnemyBullet* hopper = Fire(30, 250.0f, 890.0f, 3.0f, 10.0f);
  frames = 0;
  while (hopper->vx > 0.0f && frames < 30) {
    Frames();
    ++frames;
  }
  EXPECT_LT(hopper->vx, 0.0f);
  EXPECT_EQ(hopper->angle, 0.0f);
  EXPECT_GT(FramesUntilGone(hopper, 30, 60), 0);
  EXPECT_EQ(CountEffects(0), 1);

  // Kind 36 drops straight down the wall it meets and bursts on the floor.
  Bullets().Clear();
  const int sounds = CountSe(35);
  CEnemyBullet* spinner = Fire(36, 250.0f, 900.0f, 6.0f, -20.0f);
  frames = 0;
  while (spinner->vx != 0.0f && frames < 30) {
    Frames();
    ++frames;
  }
  ASSERT_EQ(spinner->vx, 0.0f);
  EXPECT_GT(FramesUntilGone(spinner, 36, 60), 0);
  EXPECT_EQ(CountSe(35), sounds + 1);
  ASSERT_EQ(CountBullets(34), 1);
  EXPECT_EQ(Bullets().objects.back()->damage, 8);
}

TEST_F(EnemyBulletKinds, ShotsThatBurstOffScreenOrOnTiles) {
  struct Case {
    int kind;
    float x, y, angle;
    int childKind, children, se;
  };
  const Case cases[] = {
      {35, 250.0f, 500.0f, -90.0f, 33, 1, 35},                                          // out of the top of the view
      {39, 250.0f, 500.0f, -90.0f, 1, 2, -1},  {38, 250.0f, 900.0f, 90.0f, 37, 1, -1},  // onto the floor
      {29, 250.0f, 500.0f, -90.0f, 30, 1, -1}, {42, 250.0f, 900.0f, 0.0f, 43, 1, 24},   // into the pillar: two crawlers
      {11, 250.0f, 900.0f, 90.0f, 12, 2, -1},
  };
  for (const Case& c : cases) {
    Bullets().Clear();
    Effects().Clear();
    const int sounds = c.se >= 0 ? CountSe(c.se) : 0;
    CEnemyBullet* b = Fire(c.kind, c.x, c.y, 4.0f, c.angle);
    int frames = 0;
    while (FrontAlive(b, c.kind) && frames < 60) {
      Frames();
      ++frames;
    }
    EXPECT_FALSE(FrontAlive(b, c.kind)) << c.kind;
    EXPECT_EQ(CountBullets(c.childKind), c.children) << c.kind;
    if (c.se >= 0) {
      EXPECT_EQ(CountSe(c.se), sounds + 1) << c.kind;
    }
  }
}

TEST_F(EnemyBulletKinds, AFloorShotSplitsIntoTwoRunningSparksAtTheSameHeight) {
  CEnemyBullet* b = Fire(11, 250.0f, 900.0f, 4.0f, 90.0f);
  EXPECT_GT(FramesUntilGone(b, 11, 30), 0);
  ASSERT_EQ(CountBullets(12), 2);
  const CEnemyBullet* first = *std::next(Bullets().objects.begin(), 0);
  const CEnemyBullet* second = *std::next(Bullets().objects.begin(), 1);
  // Spawned in that pass, run and moved at once: 6 pixels each way.
  EXPECT_EQ(first->age, 1);
  EXPECT_NEAR(second->x - first->x, 12.0f, 1e-3f);
  EXPECT_EQ(first->damage, 0);
  // Puffs at ages 0 and 5 in flight, its burst, and each spark's first frame.
  EXPECT_EQ(CountEffects(0), 2 + 1 + 2);
}

TEST_F(EnemyBulletKinds, ALateSecondFrameAboveOrBelowTheViewEndsTheSideShot) {
  CEnemyBullet* outside = Fire(2, 250.0f, kViewTop - 5.0f);
  CEnemyBullet* inside = Fire(2, 250.0f, kViewTop + 5.0f);
  Frames();
  EXPECT_TRUE(Alive(outside));
  Frames();
  EXPECT_FALSE(Alive(outside));
  EXPECT_TRUE(Alive(inside));
}

// --- Kinds that follow their firer ---

TEST_F(EnemyBulletKinds, ABoomerangFliesOutSlowsAndComesBackToItsThrower) {
  CEnemy& thrower = Firer(100.0f, kStandY);
  CEnemyBullet* b = Fire(26, 100.0f, 900.0f, 3.0f, 0.0f, 0, &thrower);
  Frames();
  EXPECT_EQ(b->angle, 0.0f);
  EXPECT_EQ(b->word1, 0);
  EXPECT_GE(b->vx, 4.85f);
  EXPECT_LE(b->vx, 7.84f);
  const float first = b->vx;
  Frames();
  EXPECT_NEAR(b->vx, first - 0.15f, 1e-4f);
  Frames(20);
  EXPECT_GT(b->x, 150.0f);
  thrower.phase = 1;
  const int frames = FramesUntilGone(b, 26, 120);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(CountEffects(0), 1);
  EXPECT_TRUE(thrower.bullets.empty());
}

TEST_F(EnemyBulletKinds, ABoomerangEndsWhenItsThrowerIsGoneOrCallsItOff) {
  // The thrower dies while it is out: it ends in the next pass.
  Firer(100.0f, kStandY);
  CEnemyBullet* b = Fire(26, 100.0f, 900.0f, 3.0f, 0.0f, 0, firer_.get());
  Frames(5);
  KillFirer();
  Frames();
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountEffects(0), 1);

  // Phase 3 calls it off at once.
  Effects().Clear();
  CEnemy& thrower = Firer(100.0f, kStandY);
  b = Fire(26, 100.0f, 900.0f, 3.0f, 0.0f, 0, &thrower);
  Frames(3);
  thrower.phase = 3;
  Frames();
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountEffects(0), 1);

  // Thrown without a thrower it never flies.
  Effects().Clear();
  b = Fire(26, 100.0f, 900.0f, 3.0f, 0.0f);
  Frames();
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountEffects(0), 1);
}

TEST_F(EnemyBulletKinds, AWaitingShotTurnsIntoASlowShotOnItsFirersSignal) {
  CEnemy& firer = Firer(100.0f, kStandY);
  CEnemyBullet* b = Fire(28, 250.0f, 700.0f, 0.0f, 0.0f, 0, &firer);
  Frames(50);
  EXPECT_TRUE(Alive(b));
  const int heading = b->word1;
  EXPECT_GE(heading, 0);
  EXPECT_LT(heading, 360);
  firer.counter2 = 1;
  EXPECT_GT(FramesUntilGone(b, 28, 30), 0);
  ASSERT_EQ(CountBullets(0), 1);
  const CEnemyBullet* shot = Bullets().objects.back();
  EXPECT_EQ(shot->damage, 4);
  EXPECT_NEAR(shot->vx, CosDeg(static_cast<float>(heading)) * 2.0f, 1e-4f);
  EXPECT_NEAR(shot->vy, SinDeg(static_cast<float>(heading)) * 2.0f, 1e-4f);

  // Without a firer it waits until the cull.
  Bullets().Clear();
  b = Fire(28, 250.0f, 700.0f);
  Frames(100);
  EXPECT_TRUE(Alive(b));
}

TEST_F(EnemyBulletKinds, ATrailingShotWaitsTwiceItsFirersTimerThenSpeedsTowardThePlayer) {
  CEnemy& firer = Firer(100.0f, kStandY);
  firer.timer2 = 10;
  PlacePlayer(100.0f, kStandY);
  CEnemyBullet* b = Fire(51, 250.0f, 700.0f, 2.0f, 90.0f, 0, &firer);
  Frames(20);
  EXPECT_EQ(b->vy, 2.0f);
  EXPECT_EQ(CountBullets(52), 20);  // a trail piece every frame
  Frames();                         // word2 21 > 20
  EXPECT_EQ(b->direction, -1);
  EXPECT_EQ(b->vx, -0.5f);
  EXPECT_EQ(b->vy, 0.0f);
  Frames();
  EXPECT_EQ(b->vx, -1.0f);
}

}  // namespace
