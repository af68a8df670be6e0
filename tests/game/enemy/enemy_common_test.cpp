// What the behaviour routines share: facing and aiming at the player, the
// fall, the fan shot and its bullet links, the standard death, carrying the
// player, and the boss gauge.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy_common.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet.h"
#include "game/objects/player.h"
#include "game/world/stage_state.h"
#include "tests/game/enemy/enemy_fixture.h"

namespace {

using namespace enemy_test;

// A player exactly level with the enemy (dx 0) counts as being on its right, so FacePlayer gives 1
// and TurnAwayFromPlayer gives -1. Only a player to the left, even by half a pixel, makes it face
// -1.
TEST_F(EnemyFixture, FacingTheLevelPlayerMeansFacingRight) {
  CEnemy* e = SpawnStill();
  const struct {
    float playerDx;
    std::int8_t faces, turnsAway;
  } cases[] = {{-0.5f, -1, 1}, {0.0f, 1, -1}, {0.5f, 1, -1}};
  for (const auto& c : cases) {
    Player().x = e->x + c.playerDx;
    enemy_rules::FacePlayer(*e);
    EXPECT_EQ(e->direction, c.faces) << c.playerDx;
    enemy_rules::TurnAwayFromPlayer(*e);
    EXPECT_EQ(e->direction, c.turnsAway) << c.playerDx;
  }
}

TEST_F(EnemyFixture, TheAimRunsFromAboveTheFeetToThePlayersMiddleWithAShortPi) {
  CEnemy* e = SpawnStill();
  Player().height = 31;  // an odd height: the half is an integer, 15
  Player().x = e->x + 100.0f;
  // The player's y less his half height (15) is 100 pixels below the point 16 above the enemy's y,
  // so dx and dy are both 100.
  Player().y = e->y - 16.0f + 15.0f + 100.0f;
  // 45 degrees measured with pi taken as 3.1415.
  EXPECT_FLOAT_EQ(enemy_rules::AimAtPlayer(*e), std::atan2(100.0f, 100.0f) * 180.0f / 3.1415f);
  // Dividing by 3.1415 instead of the full pi makes the angle a little over 45.
  EXPECT_NE(enemy_rules::AimAtPlayer(*e), 45.0f);
  Player().x = e->x - 50.0f;
  Player().y = e->y - 16.0f + 15.0f;
  // With dy 0 and dx -50, atan2 gives pi, which comes out slightly above 180 for the same reason.
  EXPECT_FLOAT_EQ(enemy_rules::AimAtPlayer(*e), 3.14159265f * 180.0f / 3.1415f);
}

TEST_F(EnemyFixture, TheFallAddsHalfAPixelAndStopsAt24) {
  CEnemy* e = SpawnStill();
  // Each pair is vy before and after. 23.8 plus 0.5 would be 24.3 and is held at 24, and 30 is
  // pulled down to 24 rather than kept.
  const float cases[][2] = {{0.0f, 0.5f}, {-10.0f, -9.5f}, {23.5f, 24.0f}, {23.8f, 24.0f}, {30.0f, 24.0f}};
  for (const auto& c : cases) {
    e->vy = c[0];
    enemy_rules::Fall(*e);
    EXPECT_EQ(e->vy, c[1]) << c[0];
  }
}

// --- Fan shots ---

struct Shot {
  float x, y, angle;
};

// Collects each enemy bullet's position and its flight angle, in degrees from atan2 of its
// velocity with the full pi, in list order.
std::vector<Shot> Shots() {
  std::vector<Shot> shots;
  for (const CEnemyBullet* b : g_World.enemyBulletList->objects) {
    shots.push_back({b->x, b->y, std::atan2(b->vy, b->vx) * 180.0f / 3.14159265f});
  }
  return shots;
}

TEST_F(EnemyFixture, AFanSpreadsAroundItsCentreAndOnlyTheHorizontalOffsetFollowsTheFacing) {
  CEnemy* e = SpawnStill();
  e->direction = -1;
  // Three shots 15 degrees apart around 90 give 75, 90 and 105. The left facing turns the x offset
  // 10 into -10, while the y offset -20 and the angles stay as given.
  enemy_rules::ShootFan(*e, 0, 10.0f, -20.0f, 0.0f, 90.0f, 3, 15.0f, 4.0f, 8, 1);
  auto shots = Shots();
  ASSERT_EQ(shots.size(), 3u);
  const float angles[] = {75.0f, 90.0f, 105.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shots[i].x, e->x - 10.0f) << i;
    EXPECT_EQ(shots[i].y, e->y - 20.0f) << i;
    EXPECT_NEAR(shots[i].angle, angles[i], 0.05f) << i;
  }
  // A caller passing direction * 10 gets +10 whatever the facing.
  g_World.enemyBulletList->Clear();
  // The facing flips the already negated offset back, so the bullet leaves 10 pixels to the right.
  enemy_rules::ShootFan(*e, 0, static_cast<float>(e->direction) * 10.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f, 4.0f, 8, 1);
  ASSERT_EQ(Shots().size(), 1u);
  EXPECT_EQ(Shots()[0].x, e->x + 10.0f);
}

TEST_F(EnemyFixture, AFanOfOneLeavesAtTheCentreWhateverTheStepAndARadiusPutsItOut) {
  CEnemy* e = SpawnStill();
  // With a count of 1 the step of 37 plays no part. The radius 20 along 180 degrees places the
  // shot 20 pixels left of the enemy.
  enemy_rules::ShootFan(*e, 0, 0.0f, 0.0f, 20.0f, 180.0f, 1, 37.0f, 3.0f, 4, 0);
  auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0].angle, 180.0f, 0.05f);
  EXPECT_EQ(shots[0].x, e->x + CosDeg(180.0f) * 20.0f);
  EXPECT_EQ(shots[0].y, e->y + SinDeg(180.0f) * 20.0f);
}

TEST_F(EnemyFixture, RingsRepeatTheFanFurtherOutEachTime) {
  CEnemy* e = SpawnStill();
  // Three rings of two shots: the radius starts at 10 and grows by 5 per ring, giving 10, 15 and
  // 20.
  enemy_rules::ShootRings(*e, 0, 0.0f, 0.0f, 10.0f, 0.0f, 2, 90.0f, 2.0f, 4, 0, 3, 5.0f);
  auto shots = Shots();
  ASSERT_EQ(shots.size(), 6u);
  const float radii[] = {10.0f, 10.0f, 15.0f, 15.0f, 20.0f, 20.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::hypot(shots[i].x - e->x, shots[i].y - e->y), radii[i], 0.01f) << i;
  }
}

TEST_F(EnemyFixture, BulletsKeepFlyingWithoutAParentOnceTheirFirerIsGone) {
  CEnemy* e = SpawnStill();
  enemy_rules::ShootFan(*e, 0, 0.0f, 0.0f, 0.0f, 0.0f, 2, 10.0f, 1.0f, 4, 0);
  ASSERT_EQ(g_World.enemyBulletList->Count(), 2u);
  for (const CEnemyBullet* b : g_World.enemyBulletList->objects) EXPECT_EQ(b->parent, e);
  EXPECT_EQ(e->bullets.size(), 2u);
  // Release alone leaves the enemy in the list; the following UpdateAll deletes it, and both
  // bullets survive with their parent set to null.
  e->Release();
  Enemies().UpdateAll();
  ASSERT_FALSE(Alive(e));
  ASSERT_EQ(g_World.enemyBulletList->Count(), 2u);
  for (const CEnemyBullet* b : g_World.enemyBulletList->objects) EXPECT_EQ(b->parent, nullptr);
  // A bullet that dies first leaves its firer's list.
  CEnemy* f = SpawnStill(-100.0f);
  f->Shoot(0, f->x, f->y, 1.0f, 0.0f, 4, 0);
  ASSERT_EQ(f->bullets.size(), 1u);
  // Deleting the bullet by clearing the list also removes it from f's bullets.
  g_World.enemyBulletList->Clear();
  EXPECT_TRUE(f->bullets.empty());
}

// --- Death, carrying, the boss gauge ---

TEST_F(EnemyFixture, TheStandardDeathLeavesAnExplosionAndReleasesTheEnemyOnce) {
  CEnemy* e = SpawnStill();
  // The count drops to 0 at once, and a pattern 0 effect appears at the enemy's position. The
  // enemy leaves the list at the next UpdateAll.
  enemy_rules::StandardDeath(*e);
  EXPECT_EQ(e->count, 0);
  ASSERT_EQ(g_World.effectList->Count(), 1u);
  const CEffect* blast = g_World.effectList->objects.front();
  EXPECT_EQ(blast->pattern, &g_World.effectBank.patterns[0]);
  EXPECT_EQ(blast->x, e->x);
  EXPECT_EQ(blast->y, e->y);
  Enemies().UpdateAll();
  EXPECT_EQ(Enemies().Count(), 0u);
}

TEST_F(EnemyFixture, APlatformStoodOnHandsItsVelocityToThePlayerOnce) {
  CEnemy* e = SpawnStill();
  e->vx = 2.0f;
  e->vy = -1.5f;
  Player().pushX = Player().pushY = 0.0f;
  // Nothing is pushed while stoodOn is 0. Once it is set, the velocity is copied to the player's
  // push and stoodOn is reset, so the next call pushes nothing.
  enemy_rules::CarryPlayer(*e);
  EXPECT_EQ(Player().pushX, 0.0f);  // not stood on
  e->stoodOn = 1;
  enemy_rules::CarryPlayer(*e);
  EXPECT_EQ(Player().pushX, 2.0f);
  EXPECT_EQ(Player().pushY, -1.5f);
  EXPECT_EQ(e->stoodOn, 0);
}

TEST_F(EnemyFixture, TheBossGaugeFollowsItsBossAndLetsGoWhenTheBossIsDeleted) {
  CEnemy* boss = Spawn(kBossBank, kBossIndex, ViewX() + 300.0f, ViewY() + 300.0f);
  g_World.stageStateTimer = 17;
  // Attaching switches the stage state to BossGaugeFill but keeps the timer at 17, and points the
  // gauge at the boss's hp.
  boss->AttachBossGauge();
  EXPECT_EQ(g_World.stageState, StageState::BossGaugeFill);
  EXPECT_EQ(g_World.stageStateTimer, 17);  // not reset
  EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
  boss->DetachBossGauge();
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);

  // Another enemy's death leaves the gauge alone; the boss's own deletion
  // (here by a clear, with no detach first) lets go.
  boss->AttachBossGauge();
  CEnemy* other = SpawnStill();
  other->Release();
  Enemies().UpdateAll();
  ASSERT_FALSE(Alive(other));
  EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
  // Clearing deletes the boss without a detach call, yet the gauge still ends up null.
  Enemies().Clear();
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
}

}  // namespace
