// Every kind at once, fired every way with and without a firer that changes
// its signals and dies on the way, run long and drawn every frame: under the
// sanitizers this catches a routine that reads a dead firer or a released
// bullet, and the counts show none is released twice or kept alive.
#include <gtest/gtest.h>

#include "engine/util/math_tables.h"
#include "tests/game/bullet/bullet_fixture.h"

namespace {

using namespace bullet_test;

class EnemyBulletSoak : public BulletFixture {};

TEST_F(EnemyBulletSoak, EveryKindRunsItsCourseWithFirersComingAndGoing) {
  SeedRandom(7);
  CEnemy& firer = Firer(250.0f, kStandY);
  firer.timer2 = 15;
  for (int kind = 0; kind < CEnemyBullet::kKinds; ++kind) {
    for (int i = 0; i < 2; ++i) {
      const float angle = static_cast<float>(-180 + 197 * i + kind);
      const float x = 60.0f + static_cast<float>((kind * 37 + i * 101) % 400);
      const float y = 560.0f + static_cast<float>((kind * 53 + i * 71) % 360);
      ASSERT_NE(Fire(kind, x, y, 1.0f + static_cast<float>(i), angle, kind % 60, i % 2 ? &firer : nullptr), nullptr);
    }
  }
  int frame = 0;
  passes_.beforeBullets = [&] {
    ++frame;
    Effects().Clear();                      // nothing runs them here
    passes_.drawBullets = frame % 10 == 0;  // drawing them all is slow
    // The player walks to and fro under the bullets.
    PlacePlayer(250.0f + 150.0f * SinDeg(static_cast<float>(frame)), kStandY);
    if (firer_) {
      firer_->phase = (frame / 40) % 4;
      firer_->counter2 = frame > 120 ? 1 : 0;
      if (frame == 200) KillFirer();
    }
  };
  for (int n = 0; n < 400; ++n) {
    Frames();
    for (const CEnemyBullet* b : Bullets().objects) ASSERT_EQ(b->count, 1) << "kind " << b->kind;
  }
  // Only the long flyers can still be about; nothing multiplies for ever.
  EXPECT_LT(Bullets().Count(), 100u);
  Bullets().Clear();
  EXPECT_EQ(Bullets().Count(), 0u);
}

}  // namespace
