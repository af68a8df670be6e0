#pragma once
// A castle stage in play with its enemies and bullets cleared, and helpers to
// put enemies of the demo banks into it. The demo banks hold the type
// 100 * bank + index at each index; types 113-118 (bank 1, 13-18) and 344
// (bank 3, 44) have no behaviour routine, so they stay where they are put.
#include <algorithm>

#include "game/objects/effect_list.h"
#include "game/objects/enemy_bullet_list.h"
#include "game/objects/enemy_list.h"
#include "game/world/pattern.h"
#include "tests/game/world/play_fixture.h"

namespace enemy_test {

inline constexpr int kStillBank = 3;  // bank of the still type 344
inline constexpr int kStillIndex = 44;
inline constexpr int kBossBank = 1;  // types 113-118: hp 28
inline constexpr int kBossIndex = 13;

class EnemyFixture : public play_test::PlayFixture {
 protected:
  // Behaviour tests read positions, not pixels; the drawing tests say so.
  EnemyFixture() { draw_ = false; }

  void SetUp() override {
    StartInStage();
    ReachPlay();
    g_World.enemyList->Clear();
    g_World.enemyBulletList->Clear();
    g_World.effectList->Clear();
  }

  CEnemyList& Enemies() { return *g_World.enemyList; }

  // The enemy a spawn appended, or null when it was refused.
  CEnemy* Spawn(int set, int index, float x, float y, std::int8_t direction = 1, std::int32_t spawnId = -1,
                CEnemy* parent = nullptr) {
    const std::size_t before = Enemies().Count();
    Enemies().Spawn(set, index, spawnId, x, y, direction, parent);
    return Enemies().Count() > before ? Enemies().objects.back() : nullptr;
  }
  // An enemy of the demo banks (bank type / 100, index type % 100) at a
  // place in the stage; it must be created.
  CEnemy* SpawnType(int type, float x, float y, std::int8_t direction = 1, CEnemy* parent = nullptr) {
    CEnemy* e = Spawn(type / 100, type % 100, x, y, direction, -1, parent);
    EXPECT_NE(e, nullptr) << type;
    if (e) {
      EXPECT_EQ(e->type, type);
    }
    return e;
  }
  // A still enemy at a place on screen, away from the player.
  CEnemy* SpawnStill(float dx = 200.0f, float dy = 0.0f) {
    return Spawn(kStillBank, kStillIndex, ViewX() + 256.0f + dx, ViewY() + 300.0f + dy);
  }
  bool Alive(const CEnemy* e) {
    return std::find(Enemies().objects.begin(), Enemies().objects.end(), e) != Enemies().objects.end();
  }
  Pattern& EnemyPattern(int set, int index) { return g_World.enemyBanks[set].patterns[index]; }

  float ViewX() { return Map().viewX; }
  float ViewY() { return Map().viewY; }
};

}  // namespace enemy_test
