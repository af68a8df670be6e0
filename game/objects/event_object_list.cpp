/*
 * Gives each object-layer kind a pattern from the event bank or the player bank, and keeps the
 * spawned event objects in one list. Spawn appends under the list's lock. UpdateAll and DrawAll
 * run Pass over every object.
 */
#include "game/objects/event_object_list.h"

#include <memory>

#include "game/world/world.h"

namespace {

// Gates 8-10 are event-bank patterns 0-2; pickups come from the player bank;
// doors and the kinds without behaviour show event-bank pattern 10.
Pattern* PatternOfKind(std::int32_t kind) {
  if (kind >= 8 && kind <= 10) return &g_World.eventBank.patterns[kind - 8];
  // Pickup kinds map to consecutive player-bank patterns with gaps: 16 and 17 give 50 and 51, 18
  // and 19 give 52 and 53, 20 gives 56, and 21 to 23 give 57 to 59.
  if (kind == 16 || kind == 17) return &g_World.playerBank.patterns[kind + 34];
  if (kind == 18 || kind == 19) return &g_World.playerBank.patterns[kind + 34];
  if (kind == 20) return &g_World.playerBank.patterns[56];
  if (kind >= 21 && kind <= 23) return &g_World.playerBank.patterns[kind + 36];
  // Any kind from 1 to 62 that was not matched above falls to pattern 10. Kind 0, negative kinds
  // and kinds above 62 give null, and Spawn then refuses them.
  if (kind >= 1 && kind <= 62) return &g_World.eventBank.patterns[10];
  return nullptr;
}

}  // namespace

void CEventObjectList::Spawn(std::int32_t kind, float x, float y, std::int32_t param) {
  Pattern* pattern = PatternOfKind(kind);
  // A kind whose pattern exists but is empty is refused as well.
  if (!pattern || pattern->IsEmpty()) return;
  // The lock is taken after the pattern lookup, so it is held only for the append.
  CLockGuard guard(lock);
  Append(std::make_unique<CEventObject>(pattern, x, y, param, kind));
}

void CEventObjectList::UpdateAll() {
  Pass([&](CEventObject& object) { object.Update(); });
}

void CEventObjectList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEventObject& object) { object.Draw(cameraX, cameraY); });
}
