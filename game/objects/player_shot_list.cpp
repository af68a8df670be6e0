/*
 * Keeps the player's shots and spawns them from the shot bank. Spawn refuses an index outside the
 * bank or an empty pattern, builds the shot before taking the list's guard, then under it records
 * the spawn when a trace is active and appends it. The three passes run each shot's Update,
 * HitEnemies or Draw.
 */
#include "game/objects/player_shot_list.h"

#include <memory>

#include "game/objects/effect_list.h"
#include "game/world/spawn_trace.h"
#include "game/world/world.h"

CPlayerShotList::CPlayerShotList() {
  TakeFirst([]() -> CCriticalSection* { return g_World.effectList ? &g_World.effectList->lock : nullptr; });
}

void CPlayerShotList::Spawn(std::int32_t patternIndex, float x, float y, std::int8_t direction, float angle) {
  if (patternIndex < 0 || patternIndex >= CSpriteBank::kPatterns) return;
  Pattern* pattern = &g_World.shotBank.patterns[patternIndex];
  if (pattern->IsEmpty()) return;
  auto shot = std::make_unique<CPlayerShot>(pattern, x, y, direction, angle);
  Guard guard(*this);
  if (g_SpawnTrace) g_SpawnTrace->shots.push_back({g_SpawnTrace->frame, patternIndex, x, y, direction, angle});
  Append(std::move(shot));
}

void CPlayerShotList::UpdateAll() {
  Pass([&](CPlayerShot& object) { object.Update(); });
}

void CPlayerShotList::HitTestAll() {
  Pass([&](CPlayerShot& object) { object.HitEnemies(); });
}

void CPlayerShotList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CPlayerShot& object) { object.Draw(cameraX, cameraY); });
}
