// The player's contacts in a running stage: damage from enemies and enemy
// bullets with the knock-back and invulnerable frames, dropped items taken one
// a frame, and the touch of gates, pickups and doors. Time is stopped so the
// placed enemies and bullets stay where the test puts them.
#include <gtest/gtest.h>

#include <string>

#include "game/objects/drop_item_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/objects/event_object_list.h"
#include "game/world/pattern.h"
#include "tests/game/world/play_fixture.h"

namespace {

using play_test::PlayFixture;

class PlayerContact : public PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.ClearObjects();
    g_World.eventObjectList->Clear();
    g_World.freezeTimer = 100000;
    Player().direction = 1;
    ASSERT_EQ(Player().hp[0], 28);
  }

  // Exact lines of the run log.
  int Lines(const std::string& line) const {
    int n = 0;
    for (const auto& l : LogLines()) n += l == line ? 1 : 0;
    return n;
  }

  CEnemy* AddEnemy(float dx) {
    g_World.enemyList->Spawn(0, 5, -1, Player().x + dx, Player().y, 1, nullptr);
    EXPECT_FALSE(g_World.enemyList->objects.empty());
    return g_World.enemyList->objects.empty() ? nullptr : g_World.enemyList->objects.back();
  }

  // A bullet whose attack box starts `gap` pixels right of the player's
  // centre, half-way up its body.
  CEnemyBullet* AddBullet(int leftEdge, std::uint16_t damage) {
    const Pattern& pattern = g_World.enemyBulletBank.patterns[0];
    const std::int32_t* box = pattern.attackBox;
    const float x = Player().x + static_cast<float>(leftEdge - box[0]);
    const float y = Player().y - 14.0f - static_cast<float>((box[1] + box[3]) / 2);
    g_World.enemyBulletList->Spawn(0, x, y, 0.0f, 0.0f, damage, 0, nullptr);
    EXPECT_FALSE(g_World.enemyBulletList->objects.empty());
    return g_World.enemyBulletList->objects.empty() ? nullptr : g_World.enemyBulletList->objects.back();
  }

  std::int32_t Attack(const CEnemy* e) const { return e->pattern->attack; }
};

TEST_F(PlayerContact, AnEnemyCostsItsAttackThenKnockBackAnd120InvulnerableFrames) {
  CEnemy* enemy = AddEnemy(4.0f);
  ASSERT_NE(enemy, nullptr);
  const std::int32_t attack = Attack(enemy);
  ASSERT_GT(attack, 0);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 28 - attack);
  EXPECT_EQ(Player().invulnerable, 120);
  EXPECT_EQ(Player().animation, PlayerAnim::Hurt);
  EXPECT_FLOAT_EQ(Player().vy, -2.5f);
  EXPECT_EQ(Player().direction, 1);  // turned toward the enemy on its right
  EXPECT_EQ(Lines("se 6"), 1);

  // Kept touching: no damage until the invulnerable frames have run out.
  int frames = 0;
  while (Player().hp[0] == 28 - attack && frames < 200) {
    enemy->x = Player().x + 4.0f;
    enemy->y = Player().y;
    ASSERT_TRUE(h_.Step());
    ++frames;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(Player().hp[0], 28 - 2 * attack);
  EXPECT_EQ(Lines("se 6"), 2);
}

TEST_F(PlayerContact, KnockBackTurnsTowardTheHitterAndALethalHitLeavesExactlyZero) {
  ASSERT_NE(AddEnemy(-6.0f), nullptr);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().direction, -1);
  EXPECT_EQ(Player().animation, PlayerAnim::Hurt);

  g_World.enemyList->Clear();
  Player().invulnerable = 0;
  Player().SetAnimation(PlayerAnim::Stand);
  ASSERT_NE(AddEnemy(0.0f), nullptr);
  Player().hp[0] = 1;  // less than the attack leaves: clamped to zero
  const int hurtSounds = Lines("se 6");
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 0);
  EXPECT_NE(Player().animation, PlayerAnim::Hurt);
  EXPECT_EQ(Player().invulnerable, 0);
  EXPECT_EQ(Lines("se 6"), hurtSounds);
  EXPECT_EQ(g_World.stageState, StageState::Dying);
}

TEST_F(PlayerContact, HarmlessEnemiesDoNotHurtAndAnEnemyOutranksABullet) {
  CEnemy* enemy = AddEnemy(4.0f);
  enemy->harmful = 0;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 28);
  enemy->harmful = 1;
  const_cast<Pattern*>(enemy->pattern)->flags |= kPatternHarmless;
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 28);
  const_cast<Pattern*>(enemy->pattern)->flags &= ~static_cast<std::uint32_t>(kPatternHarmless);

  // Enemy and bullet in the same frame: only the enemy's damage.
  ASSERT_NE(AddBullet(0, 9), nullptr);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 28 - Attack(enemy));
}

TEST_F(PlayerContact, BulletsHitThePlayersAttackBoxForTheirOwnDamage) {
  const std::int32_t* reach = Player().pattern->attackBox;
  const std::int32_t* body = Player().pattern->bodyBox;
  ASSERT_LT(reach[2], body[2]);  // the target area is inside the body
  // Inside the body but right of the attack box: no hit.
  CEnemyBullet* bullet = AddBullet(reach[2] + 1, 9);
  ASSERT_NE(bullet, nullptr);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 28);
  g_World.enemyBulletList->Clear();
  AddBullet(reach[2], 9);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().hp[0], 19);
  EXPECT_EQ(Player().direction, 1);
  EXPECT_EQ(Player().invulnerable, 120);
}

TEST_F(PlayerContact, DroppedItemsAreTakenOneAFrame) {
  Player().lives = 7;
  g_World.dropItemList->Spawn(6, Player().x, Player().y, -1);
  g_World.dropItemList->Spawn(6, Player().x, Player().y, -1);
  ASSERT_EQ(g_World.dropItemList->Count(), 2u);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().lives, 8);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(Player().lives, 9);
  EXPECT_EQ(Lines("se 4"), 2);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.dropItemList->Count(), 0u);  // each removed itself after being taken

  // A life beyond nine is consumed without effect.
  g_World.dropItemList->Spawn(6, Player().x, Player().y, -1);
  ASSERT_TRUE(h_.Step(2));
  EXPECT_EQ(Player().lives, 9);
  EXPECT_EQ(Lines("se 4"), 2);
  EXPECT_EQ(g_World.dropItemList->Count(), 0u);
}

// An item counts down in its update and is removed by the next one, so in
// the frame its lifetime reaches 0 it can still be taken.
TEST_F(PlayerContact, AnItemCanBeTakenInTheFrameItsLifetimeRunsOut) {
  Player().lives = 7;
  g_World.dropItemList->Spawn(6, Player().x, Player().y, 1);
  ASSERT_EQ(g_World.dropItemList->Count(), 1u);
  ASSERT_TRUE(h_.Step());  // its update counts 1 down to 0; the player then takes it
  EXPECT_EQ(Player().lives, 8);
  EXPECT_EQ(Lines("se 4"), 1);
  ASSERT_TRUE(h_.Step());
  EXPECT_EQ(g_World.dropItemList->Count(), 0u);
}

TEST_F(PlayerContact, EachItemKindHasItsEffect) {
  struct Case {
    int kind;
    int weapon;
    int pendingHp, pendingEnergy;
    std::int32_t state;
  };
  const Case cases[] = {
      {0, 0, 10, 0, StageState::Play},         {1, 0, 2, 0, StageState::Play},
      {2, 1, 0, 10, StageState::Play},         {3, 1, 0, 2, StageState::Play},
      {2, 0, 0, 0, StageState::Play},          {3, 0, 0, 0, StageState::Play},
      {10, 0, 0, 0, StageState::Cleared},      {11, 0, 0, 0, StageState::Cleared},
      {12, 0, 0, 0, StageState::ClearedShort}, {13, 0, 0, 0, StageState::ClearedNoWarp},
      {4, 0, 0, 0, StageState::Play},
  };
  for (const Case& c : cases) {
    g_World.dropItemList->Clear();
    g_World.SetState(StageState::Play);
    Player().pendingHp = Player().pendingEnergy = 0;
    Player().weapon = static_cast<std::int8_t>(c.weapon);
    g_World.dropItemList->Spawn(c.kind, Player().x, Player().y, -1);
    ASSERT_EQ(g_World.dropItemList->Count(), 1u) << c.kind;
    Player().CollectDropItems(g_World.dropItemList.get());
    EXPECT_EQ(Player().pendingHp, c.pendingHp) << "kind " << c.kind;
    EXPECT_EQ(Player().pendingEnergy, c.pendingEnergy) << "kind " << c.kind << " weapon " << c.weapon;
    EXPECT_EQ(g_World.stageState, c.state) << "kind " << c.kind;
    EXPECT_EQ(g_World.dropItemList->objects.front()->lifetime, 0) << "kind " << c.kind;
  }
  // Out of reach: not taken.
  g_World.dropItemList->Clear();
  g_World.dropItemList->Spawn(0, Player().x + 60.0f, Player().y, -1);
  Player().pendingHp = 0;
  Player().CollectDropItems(g_World.dropItemList.get());
  EXPECT_EQ(Player().pendingHp, 0);
  EXPECT_EQ(g_World.dropItemList->objects.front()->lifetime, -1);
}

TEST_F(PlayerContact, TouchTriggersPickupsAndGatesByBoxAndDoorsWithinTwoPixels) {
  const float px = Player().x, py = Player().y;
  auto touch = [&](int kind, float x, float y) {
    g_World.eventObjectList->Clear();
    g_World.SetState(StageState::Play);
    g_World.AddEventObject(kind, x, y);
    EXPECT_EQ(g_World.eventObjectList->Count(), 1u) << kind;
    if (g_World.eventObjectList->Count() != 1) return false;
    Player().TouchEventObjects(g_World.eventObjectList.get());
    const bool triggered = g_World.eventObjectList->objects.front()->triggered == 1;
    EXPECT_EQ(g_World.stageState == StageState::DoorTransit, triggered) << kind;
    return triggered;
  };
  EXPECT_TRUE(touch(16, px + 10.0f, py));
  EXPECT_TRUE(touch(23, px, py));
  EXPECT_TRUE(touch(8, px, py));
  EXPECT_FALSE(touch(16, px + 60.0f, py));
  // A kind with no sequence of its own would never give play back: ignored.
  EXPECT_FALSE(touch(5, px, py));
  EXPECT_FALSE(touch(12, px, py));
  // Doors: both distances under 2 pixels, and a warp link of 0 or more.
  EXPECT_TRUE(touch(24, px + 1.5f, py - 1.5f));
  EXPECT_FALSE(touch(24, px + 2.0f, py));
  EXPECT_FALSE(touch(24, px, py + 2.0f));
  EXPECT_TRUE(touch(26, px - 1.0f, py));
  g_World.SetWarpLink(1, -1);
  EXPECT_FALSE(touch(26, px, py));

  // Every touched object is triggered in the same frame.
  g_World.eventObjectList->Clear();
  g_World.AddEventObject(17, px, py);
  g_World.AddEventObject(20, px + 4.0f, py);
  ASSERT_EQ(g_World.eventObjectList->Count(), 2u);
  Player().TouchEventObjects(g_World.eventObjectList.get());
  for (const CEventObject* object : g_World.eventObjectList->objects) EXPECT_EQ(object->triggered, 1);
}

}  // namespace
