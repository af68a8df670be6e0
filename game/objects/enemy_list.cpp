/*
 * Creates enemies from the world's enemy banks and runs the list's passes. Spawn and SpawnBehind
 * both go through Add and differ only in the behind value, 0 or 1, that reaches the CEnemy
 * constructor; DrawBack calls DrawBehind and DrawFront calls Draw on every enemy.
 */
#include "game/objects/enemy_list.h"

#include <memory>

#include "game/world/spawn_trace.h"
#include "game/world/world.h"

void CEnemyList::Spawn(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y,
                       std::int8_t direction, CEnemy* parent) {
  Add(set, index, spawnId, x, y, direction, 0, parent);
}

void CEnemyList::SpawnBehind(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y,
                             std::int8_t direction, CEnemy* parent) {
  Add(set, index, spawnId, x, y, direction, 1, parent);
}

void CEnemyList::Add(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y,
                     std::int8_t direction, std::uint8_t behind, CEnemy* parent) {
  // Map-placed enemies name their bank and pattern with bytes of the stage
  // file, so both are checked before use.
  if (set < 0 || set >= CWorld::kEnemyBanks || index < 0 || index >= CSpriteBank::kPatterns) return;
  const Pattern* pattern = &g_World.enemyBanks[set].patterns[index];
  if (pattern->IsEmpty()) return;
  CLockGuard guard(lock);
  // A spawnId of -1 skips the identity check, so such enemies may be added any number of times.
  if (spawnId != -1) {
    // Released enemies still waiting for deletion count as present.
    for (const CEnemy* enemy : objects) {
      if (enemy->spawnId == spawnId) return;
    }
  }
  auto enemy = std::make_unique<CEnemy>(pattern, spawnId, x, y, direction, behind, parent);
  // The trace is filled after construction so it records the type and behind flag as the
  // constructor set them, and the new enemy's pointer.
  if (g_SpawnTrace) {
    g_SpawnTrace->enemies.push_back(
        {g_SpawnTrace->frame, set, index, enemy->type, x, y, direction, enemy->behind != 0, parent, enemy.get()});
  }
  Append(std::move(enemy));
}

void CEnemyList::UpdateAll() {
  Pass([&](CEnemy& object) { object.Update(); });
}

void CEnemyList::MoveAll() {
  Pass([&](CEnemy& object) { object.Move(); });
}

void CEnemyList::DrawBack(float cameraX, float cameraY) {
  Pass([&](CEnemy& object) { object.DrawBehind(cameraX, cameraY); });
}

void CEnemyList::DrawFront(float cameraX, float cameraY) {
  Pass([&](CEnemy& object) { object.Draw(cameraX, cameraY); });
}
