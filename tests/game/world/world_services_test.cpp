/*
 * Checks the world's service calls that objects use to play sounds, drop items, spawn enemies,
 * bullets, effects, shots and event objects, and set the warp, tint, shake and event flags. Each
 * call is checked at the edges of its table. Every test starts in the demo castle stage, waits for
 * Play, then clears the objects so the list counts begin from known values.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/util/math_tables.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/objects/player_shot_list.h"
#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

class WorldServices : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    // The drop, enemy, bullet and effect counts below assume these lists start empty.
    g_World.ClearObjects();
  }
};

TEST_F(WorldServices, SoundEffectsOutsideTheTablePlayNothing) {
  // Counting "se " lines before and after shows that indices -1 and 64 play nothing at all.
  const int before = CountLog("se ");
  g_World.PlaySE(-1);
  g_World.PlaySE(64);
  EXPECT_EQ(CountLog("se "), before);
  g_World.PlaySE(3);
  EXPECT_EQ(CountLog("se 3"), 1);
}

TEST_F(WorldServices, FixedDropsStayAndRandomDropsFollowTheTable) {
  // A fixed drop (kind 11) has lifetime -1, rises with vy -8, and uses the stage number as its
  // animation.
  g_World.DropItem(11, 100.0f, 200.0f);
  ASSERT_EQ(g_World.dropItemList->Count(), 1u);
  const CDropItem* fixed = g_World.dropItemList->objects.front();
  EXPECT_EQ(fixed->kind, 11);
  EXPECT_EQ(fixed->lifetime, -1);
  EXPECT_EQ(fixed->animation, g_World.stageNumber);  // the clear item shows its stage
  EXPECT_EQ(fixed->vy, -8.0f);
  g_World.DropItem(14, 100.0f, 200.0f);  // no such item
  EXPECT_EQ(g_World.dropItemList->Count(), 1u);
  g_World.dropItemList->Clear();

  // r = Random() % 1000 picks the item; each case finds a seed whose first
  // draw is r, so every edge of the table is taken exactly.
  struct Case {
    std::uint32_t r;
    int kind;  // -1: nothing dropped
  };
  // The table edges are 0-29 for item 0, 30-59 for item 2, 60-159 for item 1, 160-259 for item 3,
  // 260-261 for item 6, and 262-999 for no drop. That is 30, 30, 100, 100, 2 and 738 chances in
  // 1000.
  const Case cases[] = {{0, 0},   {29, 0},  {30, 2},  {59, 2},  {60, 1},   {159, 1},
                        {160, 3}, {259, 3}, {260, 6}, {261, 6}, {262, -1}, {999, -1}};
  for (const Case& c : cases) {
    std::uint32_t seed = 0;
    while ((std::mt19937(seed)() >> 2) % 1000u != c.r) ++seed;
    g_World.dropItemList->Clear();
    // Seeding just before the drop makes r the value DropItem draws.
    SeedRandom(seed);
    g_World.DropItem(-1, 100.0f, 200.0f);
    if (c.kind < 0) {
      EXPECT_EQ(g_World.dropItemList->Count(), 0u) << "r " << c.r;
      continue;
    }
    ASSERT_EQ(g_World.dropItemList->Count(), 1u) << "r " << c.r;
    const CDropItem* item = g_World.dropItemList->objects.front();
    EXPECT_EQ(item->kind, c.kind) << "r " << c.r;
    // A random drop lives 600 frames, unlike a fixed drop's -1.
    EXPECT_EQ(item->lifetime, 600) << "r " << c.r;
  }
}

TEST_F(WorldServices, SpawnsGoToTheirListsAndUnknownPatternsAreRefused) {
  // A duplicate is kept. Bank 4, pattern 64 and bank 1's empty pattern 60 are refused, which
  // leaves two enemies.
  g_World.SpawnEnemy(0, 5, 300.0f, 900.0f, 1);
  g_World.SpawnEnemy(0, 5, 300.0f, 900.0f, 1);  // never refused as a duplicate
  g_World.SpawnEnemy(4, 5, 300.0f, 900.0f, 1);
  g_World.SpawnEnemy(0, 64, 300.0f, 900.0f, 1);
  g_World.SpawnEnemy(1, 60, 300.0f, 900.0f, 1);  // an empty pattern of the boss bank
  EXPECT_EQ(g_World.enemyList->Count(), 2u);
  // An enemy spawned through the world carries spawnId -1.
  EXPECT_EQ(g_World.enemyList->objects.front()->spawnId, -1);

  // Speed 4 at 90 degrees gives vx = 4·cos 90 = 0 and vy = 4·sin 90 = 4, so 90 points along +y.
  // NEAR allows for float rounding in the trig.
  g_World.SpawnEnemyBullet(2, 10.0f, 20.0f, 4.0f, 90.0f, 3, 7);
  ASSERT_EQ(g_World.enemyBulletList->Count(), 1u);
  const CEnemyBullet* bullet = g_World.enemyBulletList->objects.front();
  EXPECT_NEAR(bullet->vx, 0.0f, 1e-5f);
  EXPECT_NEAR(bullet->vy, 4.0f, 1e-5f);
  EXPECT_EQ(bullet->damage, 3);
  EXPECT_EQ(bullet->kind, 7);

  // The parameter 45 becomes the effect's angle, and kind 99 is refused, so one effect remains.
  g_World.SpawnEffectWithParam(1, 10.0f, 20.0f, -1, 45.0f);
  g_World.SpawnEffect(99, 10.0f, 20.0f, 1);
  ASSERT_EQ(g_World.effectList->Count(), 1u);
  EXPECT_EQ(g_World.effectList->objects.front()->angle, 45.0f);

  // A shot with the last argument -1 goes to the player's normal shot list, not the board shot
  // list.
  g_World.SpawnPlayerShot(0, 10.0f, 20.0f, -1);
  EXPECT_EQ(Player().shots->Count(), 1u);
  EXPECT_EQ(Player().boardShots->Count(), 0u);

  // Event objects are counted relative to the stage's own, which may still be present; kind 16 is
  // refused and kind 0 is added with param 1.
  const std::size_t events = g_World.eventObjectList->Count();
  g_World.AddEventObject(16, 50.0f, 60.0f);
  g_World.AddEventObject(0, 50.0f, 60.0f);
  EXPECT_EQ(g_World.eventObjectList->Count(), events + 1);
  EXPECT_EQ(g_World.eventObjectList->objects.back()->param, 1);
}

TEST_F(WorldServices, FieldSettersKeepToTheirTables) {
  // Indices 20 and -1 are out of range and ignored. Link 3 accepts -1, and link 19 keeps its own
  // index, 19.
  g_World.SetWarpLink(3, -1);
  g_World.SetWarpLink(20, 5);
  g_World.SetWarpLink(-1, 5);
  EXPECT_EQ(g_World.warpLinks[3], -1);
  EXPECT_EQ(g_World.warpLinks[19], 19);
  g_World.SetFlash(10, 20, 30, 40, 3);
  EXPECT_EQ(g_World.overlayAlpha, 10);
  EXPECT_EQ(g_World.overlayRed, 20);
  EXPECT_EQ(g_World.overlayGreen, 30);
  EXPECT_EQ(g_World.overlayBlue, 40);
  EXPECT_EQ(g_World.overlayDepth, 3);
  // SetShake sets the amplitude but leaves the phase as it was.
  g_World.shakePhase = 102.0f;
  g_World.SetShake(3.0f);
  EXPECT_EQ(g_World.shakeAmplitude, 3.0f);
  EXPECT_EQ(g_World.shakePhase, 102.0f);
  g_World.SetEventObjectsEnabled(0);
  EXPECT_EQ(g_World.eventObjectsEnabled, 0);
}

}  // namespace
