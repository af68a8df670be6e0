#include "game/objects/effect_list.h"

#include <memory>

#include "game/world/spawn_trace.h"
#include "game/world/world.h"

void CEffectList::Spawn(std::int32_t patternIndex, float x, float y, std::int8_t direction, float angle) {
  if (patternIndex < 0 || patternIndex >= CSpriteBank::kPatterns) return;
  Pattern* pattern = &g_World.effectBank.patterns[patternIndex];
  if (pattern->IsEmpty()) return;
  CLockGuard guard(lock);
  // Only spawns that pass both checks are traced, and the trace entry is written under the same
  // lock as the append.
  if (g_SpawnTrace) g_SpawnTrace->effects.push_back({g_SpawnTrace->frame, patternIndex, x, y, direction, angle});
  Append(std::make_unique<CEffect>(pattern, x, y, direction, angle));
}

void CEffectList::UpdateAll() {
  Pass([&](CEffect& object) { object.Update(); });
}

void CEffectList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEffect& object) { object.Draw(cameraX, cameraY); });
}
