// How long the timed bullet kinds live and what they leave behind.
#include <gtest/gtest.h>

#include "tests/game/bullet/bullet_fixture.h"

namespace {

using namespace bullet_test;

class EnemyBulletLifetime : public BulletFixture {
 protected:
  // Fires one bullet in open air and runs frames until it is gone, with the
  // player kept on it so the cull never ends it. Returns the age of its last
  // update (the update that released it), or -1 if it outlived `limit`.
  int AgeAtDeath(int kind, float x, float y, float speed, float angle, int limit) {
    CEnemyBullet* b = Fire(kind, x, y, speed, angle);
    if (!b) return -2;
    passes_.beforeBullets = [this, b, kind] {
      if (FrontAlive(b, kind)) PlacePlayer(b->x, b->y);
    };
    for (int frame = 0; frame < limit; ++frame) {
      const int age = b->age;
      Frames();
      if (!FrontAlive(b, kind)) {
        passes_.beforeBullets = nullptr;
        return age;
      }
    }
    passes_.beforeBullets = nullptr;
    return -1;
  }
};

TEST_F(EnemyBulletLifetime, TimedKindsEndOnTheUpdateAtTheirLastAge) {
  struct Case {
    int kind;
    int lastAge;
    const char* what;
  };
  const Case cases[] = {
      {7, 2, "flash shot"},
      {33, 51, "blast"},
      {48, 51, "blast pillar"},
      {34, 31, "small blast"},
      {37, 15, "puff"},
      {59, 90, "pulsing shot"},
      {52, 25, "trail piece, 10 alpha a frame from 255"},
      {53, 241, "spiral"},
      {54, 241, "homing blast that never reaches the player's feet"},
      {55, 241, "turning shot"},
      {40, 251, "sky dropper that never parks"},
      {15, 30, "firework"},
      {58, 1001, "large shot"},
  };
  for (const Case& c : cases) {
    Bullets().Clear();
    EXPECT_EQ(AgeAtDeath(c.kind, 250.0f, 700.0f, 0.0f, 0.0f, 1100), c.lastAge) << c.kind << " " << c.what;
  }
}

TEST_F(EnemyBulletLifetime, BlastsGrowFlickerAndSpark) {
  CEnemyBullet* b = Fire(33, 250.0f, 700.0f);
  Frames();
  EXPECT_EQ(CountEffects(4), 1);
  EXPECT_EQ(CountEffects(2), 1);
  EXPECT_FLOAT_EQ(b->scale, 0.1f);
  EXPECT_EQ(b->alpha, 255);
  Frames();
  EXPECT_EQ(b->alpha, 128);
  Frames(20);
  EXPECT_EQ(b->scale, 1.0f);  // at most 1
  Frames(19);                 // ages 22-40: shrinking from age 40
  EXPECT_FLOAT_EQ(b->scale, 0.9f);
  Frames(11);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountEffects(2), 26);  // even ages 0-50
  EXPECT_EQ(CountEffects(4), 1);

  // The small blast starts at its full half size at once.
  CEnemyBullet* small = Fire(34, 250.0f, 700.0f);
  Frames();
  EXPECT_EQ(small->scale, 0.5f);
  Frames(20);
  EXPECT_FLOAT_EQ(small->scale, 0.4f);
}

TEST_F(EnemyBulletLifetime, ABlastPillarStacksUpwardWhileOnScreen) {
  CEnemyBullet* b = Fire(48, 250.0f, 700.0f);
  Frames(6);  // the stack piece comes at age 5
  ASSERT_EQ(CountBullets(48), 2);
  const CEnemyBullet* next = Bullets().objects.back();
  EXPECT_EQ(next->x, 250.0f);
  EXPECT_EQ(next->y, b->y - 50.0f);
  EXPECT_EQ(next->damage, 5);
  // A piece every 5 frames up to the view top (y 480): the one at y 450 is
  // off screen and stacks no further.
  Frames(24);
  EXPECT_EQ(CountBullets(48), 6);
  EXPECT_EQ(Bullets().objects.back()->y, 450.0f);
  Frames(10);
  EXPECT_EQ(CountBullets(48), 6);
  EXPECT_EQ(CountEffects(4), 0);
}

TEST_F(EnemyBulletLifetime, APulsingShotSoundsAtBirthAndAtSixty) {
  const int before = CountSe(53);
  CEnemyBullet* b = Fire(59, 250.0f, 700.0f);
  Frames();
  EXPECT_EQ(CountSe(53), before + 1);
  EXPECT_FLOAT_EQ(b->scale, 1.5f);
  Frames(15);  // age 15: 1.5 + 0.5 sin 90
  EXPECT_FLOAT_EQ(b->scale, 2.0f);
  Frames(80);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(CountSe(53), before + 2);
}

TEST_F(EnemyBulletLifetime, ATrailPieceFadesTenAFrame) {
  CEnemyBullet* b = Fire(52, 250.0f, 700.0f);
  Frames();
  EXPECT_EQ(b->alpha, 245);
  Frames(24);
  EXPECT_EQ(b->alpha, 5);
  Frames();
  EXPECT_FALSE(Alive(b));
}

TEST_F(EnemyBulletLifetime, ALargeShotEndsInAPuffAfterAThousandFrames) {
  EXPECT_EQ(AgeAtDeath(58, 250.0f, 700.0f, 0.0f, 0.0f, 1100), 1001);
  EXPECT_EQ(CountEffects(25), 501);  // even ages 0-1000
  EXPECT_EQ(CountEffects(0), 1);
}

TEST_F(EnemyBulletLifetime, AFireworkBurstsSevenTimesOfNine) {
  EXPECT_EQ(AgeAtDeath(15, 250.0f, 700.0f, 0.0f, 0.0f, 100), 30);
  EXPECT_EQ(CountEffects(0), 7);
  EXPECT_EQ(CountBullets(0), 63);
  for (const CEffect* e : Effects().objects) {
    EXPECT_GE(e->x, 250.0f - 60.0f);
    EXPECT_LT(e->x, 250.0f + 60.0f);
    EXPECT_GE(e->y, 700.0f - 60.0f);
    EXPECT_LT(e->y, 700.0f + 60.0f);
  }
}

TEST_F(EnemyBulletLifetime, SpinningEmittersShootFrom61To179ThenShrinkAway) {
  PlacePlayer(250.0f, 700.0f);  // so no shot is culled
  for (int kind : {18, 19}) {
    Bullets().Clear();
    CEnemyBullet* b = Fire(kind, 250.0f, 700.0f);
    Frames();
    EXPECT_EQ(b->angle, kind == 18 ? 5.0f : -5.0f);
    Frames(179);
    EXPECT_EQ(CountBullets(0), 23) << kind;  // ages 65, 70, ... 175
    EXPECT_EQ(b->scale, 1.0f);
    Frames(25);
    EXPECT_FALSE(Alive(b)) << kind;
  }
}

TEST_F(EnemyBulletLifetime, ASkyDropperParksAboveTheViewAndDropsAShotOverThePlayer) {
  PlacePlayer(180.0f, 800.0f);
  CEnemyBullet* b = Fire(40, 250.0f, 400.0f, 3.0f, 0.0f);  // 80 pixels above the view
  Frames();
  EXPECT_EQ(b->vx, 0.0f);
  EXPECT_EQ(b->word1, 1);
  Frames(119);
  EXPECT_EQ(CountBullets(58), 0);
  Frames();  // timer 120
  ASSERT_EQ(CountBullets(58), 1);
  const CEnemyBullet* drop = Bullets().objects.back();
  // Fired from (player x, its own y), then moved once.
  EXPECT_NEAR(drop->x - drop->vx, 180.0f, 1e-4f);
  EXPECT_NEAR(drop->y - drop->vy, 400.0f, 1e-4f);
  EXPECT_EQ(drop->damage, 6);
  EXPECT_NEAR(drop->vx * drop->vx + drop->vy * drop->vy, 1.0f, 1e-3f);
  EXPECT_GT(drop->vy, 0.9f);  // 70 to 109 degrees: steeply down
  Frames(130);
  EXPECT_TRUE(Alive(b));
  Frames();
  EXPECT_FALSE(Alive(b));  // on its update at timer 251
}

}  // namespace
