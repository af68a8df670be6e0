#include "game/objects/drop_item_list.h"

#include <memory>

#include "game/world/world.h"

void CDropItemList::Spawn(std::int32_t kind, float x, float y, std::int32_t lifetime) {
  if (kind < 0 || kind > 13) return;
  const int patternIndex = kind >= 10 ? (kind == 11 ? 61 : 60) : 50 + kind;
  Pattern* pattern = &g_World.playerBank.patterns[patternIndex];
  if (pattern->IsEmpty()) return;
  auto item = std::make_unique<CDropItem>();
  item->SetPattern(pattern);
  item->SetAnimation(static_cast<std::int16_t>(kind == 11 ? g_World.stageNumber : 0));
  item->kind = kind;
  item->lifetime = lifetime;
  item->x = x;
  item->y = y;
  item->direction = 1;
  item->vx = 0.0f;
  item->vy = -8.0f;
  item->width = pattern->width;
  item->height = pattern->height;
  CLockGuard guard(lock);
  Append(std::move(item));
}

void CDropItemList::UpdateAll() {
  Pass([&](CDropItem& object) { object.Update(); });
}

void CDropItemList::MoveAll() {
  Pass([&](CDropItem& object) { object.Move(); });
}

void CDropItemList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CDropItem& object) { object.Draw(cameraX, cameraY); });
}
