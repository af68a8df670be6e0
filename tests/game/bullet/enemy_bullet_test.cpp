// The enemy bullet itself: construction, the cull around the player, the
// move pass, spawning during the pass, fans, the link to the firer and the
// blend of its frames.
#include <gtest/gtest.h>

#include "engine/util/math_tables.h"
#include "tests/game/bullet/bullet_fixture.h"

namespace {

using namespace bullet_test;

class EnemyBulletTest : public BulletFixture {};

constexpr int kNoRoutine = 99;

TEST_F(EnemyBulletTest, AKindWithoutRoutineFliesStraightUnturnedAndNeverAnimates) {
  CEnemyBullet* b = Fire(kNoRoutine, 250.0f, 600.0f, 4.0f, 90.0f, 2, nullptr, 7);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->vx, CosDeg(90.0f) * 4.0f);
  EXPECT_EQ(b->vy, 4.0f);
  EXPECT_EQ(b->angle, 0.0f);
  EXPECT_EQ(b->scale, 1.0f);
  EXPECT_EQ(b->alpha, 255);
  EXPECT_EQ(b->direction, 1);
  EXPECT_EQ(b->width, g_World.enemyBulletBank.patterns[2].width);
  EXPECT_EQ(b->height, g_World.enemyBulletBank.patterns[2].height);
  EXPECT_EQ(b->damage, 7);
  EXPECT_EQ(b->kind, kNoRoutine);
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(b->age, 0);
  EXPECT_EQ(b->timer + b->word1 + b->word2 + b->word3, 0);
  EXPECT_EQ(b->float0 + b->float1 + b->float2 + b->float3, 0.0f);

  Frames(3);
  EXPECT_EQ(b->y, 612.0f);
  EXPECT_EQ(b->age, 3);
  EXPECT_EQ(b->angle, 0.0f);
  EXPECT_EQ(b->tick, 0);  // no routine, no animation step

  // It lives until it is more than 480 pixels below the player (y 927).
  int frames = 3;
  float lastY = b->y;
  while (Alive(b) && frames < 300) {
    lastY = b->y;
    Frames();
    ++frames;
  }
  EXPECT_FALSE(Alive(b));
  EXPECT_GT(lastY - kStandY, 480.0f);
  EXPECT_LE(lastY - 4.0f - kStandY, 480.0f);

  // A kind passed as 65535 is -1: no routine either.
  CEnemyBullet* wrapped = Fire(65535, 250.0f, 600.0f);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->kind, -1);
  Frames();
  EXPECT_TRUE(Alive(wrapped));
}

TEST_F(EnemyBulletTest, BulletsAreCulledBeyond512AcrossAnd480UpOrDownFromThePlayer) {
  struct Case {
    float dx, dy;
    bool kept;
  };
  const Case cases[] = {
      {512.0f, 0.0f, true}, {512.5f, 0.0f, false}, {-512.0f, 0.0f, true}, {-512.5f, 0.0f, false},
      {0.0f, 480.0f, true}, {0.0f, 480.5f, false}, {0.0f, -480.0f, true}, {0.0f, -480.5f, false},
  };
  for (const Case& c : cases) {
    Bullets().Clear();
    Effects().Clear();
    // Kind 47 leaves effect 23 on its first frame: a culled bullet runs no routine.
    CEnemyBullet* b = Fire(47, 250.0f + c.dx, kStandY + c.dy);
    ASSERT_NE(b, nullptr);
    Frames();
    EXPECT_EQ(Alive(b), c.kept) << c.dx << "," << c.dy;
    EXPECT_EQ(CountEffects(23), c.kept ? 1 : 0) << c.dx << "," << c.dy;
    if (c.kept) {
      EXPECT_EQ(b->age, 1);
    }
  }
}

TEST_F(EnemyBulletTest, BulletsSpawnedDuringThePassRunInTheSamePassAtAgeZero) {
  // Kind 12 drops a kind-13 mine 4 pixels above itself on its first frame;
  // the mine's own first routine (turning its sprite down) runs in that pass.
  CEnemyBullet* b = Fire(12, 250.0f, 700.0f, 0.0f, 0.0f, 12);
  ASSERT_NE(b, nullptr);
  Frames();
  ASSERT_EQ(CountBullets(13), 1);
  const CEnemyBullet* mine = Bullets().objects.back();
  EXPECT_EQ(mine->age, 1);
  EXPECT_EQ(mine->angle, 90.0f);
  EXPECT_EQ(mine->x, 250.0f);
  EXPECT_EQ(mine->y, 696.0f);
  EXPECT_EQ(mine->damage, 5);
  EXPECT_EQ(mine->parent, nullptr);
  EXPECT_EQ(CountEffects(0), 1);
  Frames(10);
  EXPECT_EQ(CountBullets(13), 2);  // every 10 frames
}

TEST_F(EnemyBulletTest, FansSpreadAroundTheCentreAndStartOnTheirRadius) {
  CEnemyBullet* b = Fire(kNoRoutine, 250.0f, 700.0f);
  ASSERT_NE(b, nullptr);
  b->FireFan(3, 0.0f, 0.0f, 0.0f, 90.0f, 3, 15.0f, 2.0f, 5, kNoRoutine);
  ASSERT_EQ(Bullets().Count(), 4u);
  const float expected[] = {75.0f, 90.0f, 105.0f};
  auto it = std::next(Bullets().objects.begin());
  for (float a : expected) {
    const CEnemyBullet* shot = *it++;
    EXPECT_EQ(shot->vx, CosDeg(a) * 2.0f) << a;
    EXPECT_EQ(shot->vy, SinDeg(a) * 2.0f) << a;
    EXPECT_EQ(shot->x, 250.0f);
    EXPECT_EQ(shot->damage, 5);
    EXPECT_EQ(shot->parent, nullptr);
  }

  // dx is mirrored by the bullet's direction; each shot starts `radius` out
  // along its own heading; one shot ignores the step.
  Bullets().Clear();
  b = Fire(kNoRoutine, 250.0f, 700.0f);
  b->direction = -1;
  b->FireFan(3, 10.0f, -4.0f, 20.0f, 0.0f, 1, 15.0f, 1.0f, 5, kNoRoutine);
  const CEnemyBullet* shot = Bullets().objects.back();
  EXPECT_EQ(shot->x, 250.0f - 10.0f + 20.0f);
  EXPECT_EQ(shot->y, 696.0f + SinDeg(0.0f) * 20.0f);
  EXPECT_EQ(shot->vx, 1.0f);

  // Patterns outside the bank or without animations are refused.
  const std::size_t before = Bullets().Count();
  b->FireFan(64, 0.0f, 0.0f, 0.0f, 0.0f, 2, 10.0f, 1.0f, 5, kNoRoutine);
  b->FireFan(-1, 0.0f, 0.0f, 0.0f, 0.0f, 2, 10.0f, 1.0f, 5, kNoRoutine);
  b->FireFan(63, 0.0f, 0.0f, 0.0f, 0.0f, 2, 10.0f, 1.0f, 5, kNoRoutine);
  EXPECT_EQ(Bullets().Count(), before);
}

TEST_F(EnemyBulletTest, FacingAShotFiredStraightLeftGivesExactly180) {
  CEnemyBullet* left = Fire(0, 250.0f, 700.0f, 3.0f, 180.0f);
  CEnemyBullet* almost = Fire(0, 250.0f, 700.0f, 3.0f, 179.0f);
  CEnemyBullet* down = Fire(0, 250.0f, 700.0f, 3.0f, 90.0f);
  Frames();
  EXPECT_EQ(left->angle, 180.0f);
  EXPECT_NE(almost->angle, 180.0f);
  EXPECT_NEAR(almost->angle, 179.0f, 0.05f);
  EXPECT_NEAR(down->angle, 90.0f, 1e-4f);
}

TEST_F(EnemyBulletTest, AFirerKnowsItsLivingBulletsAndTheyOutliveIt) {
  CEnemy& firer = Firer(250.0f, 900.0f);
  CEnemyBullet* lasting = Fire(kNoRoutine, 250.0f, 700.0f, 1.0f, 0.0f, 0, &firer);
  CEnemyBullet* brief = Fire(7, 250.0f, 700.0f, 0.0f, 0.0f, 0, &firer);
  ASSERT_EQ(firer.bullets.size(), 2u);
  EXPECT_EQ(lasting->parent, &firer);
  Frames(3);  // kind 7 ends on its update at age 2
  EXPECT_FALSE(Alive(brief));
  ASSERT_EQ(firer.bullets.size(), 1u);
  EXPECT_EQ(firer.bullets.front(), lasting);

  KillFirer();
  EXPECT_EQ(lasting->parent, nullptr);
  const float x = lasting->x;
  Frames();
  EXPECT_TRUE(Alive(lasting));
  EXPECT_EQ(lasting->x, x + 1.0f);

  // A clear of the list deletes bullets whose firer still lives.
  CEnemy& second = Firer(250.0f, 900.0f);
  Fire(kNoRoutine, 250.0f, 700.0f, 0.0f, 0.0f, 0, &second);
  Bullets().Clear();
  EXPECT_TRUE(second.bullets.empty());
}

// Patterns 60-62 of the demo bullet bank are flat squares (200, 100, 40)
// whose frame says additive 1, 0 and 2.
TEST_F(EnemyBulletTest, OnlyAnAdditiveFrameAddsAndTheBlendIsSetBackAfterIt) {
  Frames(30);              // past the start-up fade
  const float y = 700.0f;  // drawn with its bottom at 220 on screen
  Fire(kNoRoutine, 100.0f, y, 0.0f, 0.0f, 60);
  Fire(kNoRoutine, 200.0f, y, 0.0f, 0.0f, 61);
  Fire(kNoRoutine, 300.0f, y, 0.0f, 0.0f, 62);
  CEnemyBullet* faded = Fire(kNoRoutine, 400.0f, y, 0.0f, 0.0f, 60);
  faded->alpha = 0;
  Frames();
  const int row = static_cast<int>(y - kViewTop) - 10;
  EXPECT_EQ(h_.Pixel(100, row), 0xFFC864A8u);  // (200, 100, 40) added to the dark blue ground
  EXPECT_EQ(h_.Pixel(200, row), 0xFFC86428u);
  EXPECT_EQ(h_.Pixel(300, row), 0xFFC86428u);
  EXPECT_EQ(h_.Pixel(400, row), 0xFF000080u);  // alpha 0 adds nothing
  EXPECT_EQ(h_.Pixel(100, row - 40), 0xFF000080u);
}

TEST_F(EnemyBulletTest, DrawingTakesScaleAndMirrorFromTheBullet) {
  Frames(30);
  CEnemyBullet* half = Fire(kNoRoutine, 100.0f, 700.0f, 0.0f, 0.0f, 61);
  half->scale = 0.5f;
  half->direction = -1;
  Frames();
  // 16 x 16 with its bottom centre at (100, 220).
  EXPECT_EQ(h_.Pixel(100, 212), 0xFFC86428u);
  EXPECT_EQ(h_.Pixel(100, 200), 0xFF000080u);
  EXPECT_EQ(h_.Pixel(110, 212), 0xFF000080u);
  EXPECT_EQ(h_.Pixel(90, 212), 0xFF000080u);
}

}  // namespace
