/*
 * Turns spawn requests into bullets from the world's bullet bank and runs the update, move and
 * draw passes, each handing every bullet to Pass.
 */
#include "game/objects/enemy_bullet_list.h"

#include <memory>

#include "game/world/spawn_trace.h"
#include "game/world/world.h"

void CEnemyBulletList::Spawn(std::int32_t patternIndex, float x, float y, float speed, float angle,
                             std::uint16_t damage, std::uint16_t kind, CEnemy* parent) {
  if (patternIndex < 0 || patternIndex >= CSpriteBank::kPatterns) return;
  const Pattern* pattern = &g_World.enemyBulletBank.patterns[patternIndex];
  // The pattern checks run before the lock is taken, so a refused spawn neither locks the list nor
  // leaves an entry in the spawn trace.
  if (pattern->IsEmpty()) return;
  CLockGuard guard(lock);
  if (g_SpawnTrace) {
    g_SpawnTrace->bullets.push_back({g_SpawnTrace->frame, patternIndex, kind, damage, x, y, speed, angle, parent});
  }
  Append(std::make_unique<CEnemyBullet>(pattern, x, y, speed, angle, damage, kind, parent));
}

void CEnemyBulletList::UpdateAll() {
  Pass([&](CEnemyBullet& object) { object.Update(); });
}

void CEnemyBulletList::MoveAll() {
  Pass([&](CEnemyBullet& object) { object.Move(); });
}

void CEnemyBulletList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEnemyBullet& object) { object.Draw(cameraX, cameraY); });
}
