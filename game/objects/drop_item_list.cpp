/*
 * Creates drop items and runs the per-frame passes over the list; Spawn records to the spawn trace
 * and appends while holding the list's lock.
 */
#include "game/objects/drop_item_list.h"

#include <memory>

#include "game/world/spawn_trace.h"
#include "game/world/world.h"

void CDropItemList::Spawn(std::int32_t kind, float x, float y, std::int32_t lifetime) {
  // Only items 0-13 have a pattern.
  if (kind < 0 || kind >= DropItemKind::Count) return;
  Pattern* pattern = &g_World.playerBank.patterns[CDropItem::PatternOf(kind)];
  // An item whose pattern holds nothing is never created.
  if (pattern->IsEmpty()) return;
  CLockGuard guard(lock);
  // Each spawn is logged with the trace's frame, kind, place and lifetime.
  if (g_SpawnTrace) g_SpawnTrace->drops.push_back({g_SpawnTrace->frame, kind, x, y, lifetime});
  Append(std::make_unique<CDropItem>(pattern, x, y, lifetime, kind));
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
