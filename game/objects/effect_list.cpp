#include "game/objects/effect_list.h"

#include <memory>

#include "game/world/world.h"

void CEffectList::Spawn(std::int32_t patternIndex, float x, float y, std::int8_t direction, float angle) {
  if (patternIndex < 0 || patternIndex >= CSpriteBank::kPatterns) return;
  Pattern* pattern = &g_World.effectBank.patterns[patternIndex];
  if (pattern->IsEmpty()) return;
  auto effect = std::make_unique<CEffect>();
  effect->SetPattern(pattern);
  effect->SetAnimation(0);
  effect->x = x;
  effect->y = y;
  effect->direction = direction;
  effect->angle = angle;
  effect->kind = pattern->kind;
  effect->width = pattern->width;
  effect->height = pattern->height;
  CLockGuard guard(lock);
  Append(std::move(effect));
}

void CEffectList::UpdateAll() {
  Pass([&](CEffect& object) { object.Update(); });
}

void CEffectList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEffect& object) { object.Draw(cameraX, cameraY); });
}
