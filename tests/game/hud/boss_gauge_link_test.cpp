// The boss gauge keeps a pointer to its boss's hit points; the boss going
// away (released by its routine, deleted by a clear) must leave the gauge
// pointing at nothing, and the display must keep drawing without it.
#include <gtest/gtest.h>

#include "game/objects/enemy_list.h"
#include "tests/game/world/play_fixture.h"
#include "tools/mkdata/hud_images.h"

namespace {

using play_test::PlayFixture;

class BossGaugeLink : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
  }
  CEnemy* AttachedBoss() {
    g_World.enemyList->Spawn(1, 0, -1, Player().x + 200.0f, Player().y, -1, nullptr);
    EXPECT_EQ(g_World.enemyList->Count(), 1u);
    if (g_World.enemyList->objects.empty()) return nullptr;
    CEnemy* boss = g_World.enemyList->objects.back();
    boss->AttachBossGauge();
    EXPECT_EQ(g_World.display.gaugeHealth, &boss->hp);
    EXPECT_EQ(g_World.display.bossGaugeVisible, 1);
    g_World.display.gaugeFill = 112;
    g_World.SetState(StageState::Play);
    return boss;
  }
  bool ShowsGaugeCell() const {
    // The lowest cell of the gauge.
    return (h_.Pixel(77, 27 * 4 + 30) & 0xFFFFFFu) == (mkdata::hud::kGaugeCell & 0xFFFFFFu);
  }
};

TEST_F(BossGaugeLink, ABossThatReleasesItselfLeavesAnEmptyFrame) {
  CEnemy* boss = AttachedBoss();
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(h_.Step());
  EXPECT_TRUE(ShowsGaugeCell());
  boss->Release();  // as its routine does when beaten; the next pass deletes it
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.enemyList->Count(), 0u);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_TRUE(h_.Step(3));  // drawn without the boss (the sanitizer watches)
  EXPECT_EQ(g_World.display.bossGaugeVisible, 1);
  EXPECT_FALSE(ShowsGaugeCell());
}

TEST_F(BossGaugeLink, ClearingTheEnemiesOrAllObjectsLetsGoOfTheBoss) {
  ASSERT_NE(AttachedBoss(), nullptr);
  g_World.enemyList->Clear();
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_TRUE(h_.Step(2));

  ASSERT_NE(AttachedBoss(), nullptr);
  g_World.ClearObjects();
  EXPECT_EQ(g_World.display.bossGaugeVisible, 0);
  EXPECT_EQ(g_World.display.gaugeHealth, nullptr);
  ASSERT_TRUE(h_.Step(2));
}

}  // namespace
