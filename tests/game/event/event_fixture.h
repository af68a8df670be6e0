#pragma once
// A castle stage of the demo data in play, with helpers to place and trigger
// event objects and to count sound effects in the run log.
#include <string>

#include "game/objects/drop_item.h"
#include "game/objects/drop_item_list.h"
#include "game/objects/event_object.h"
#include "game/objects/event_object_list.h"
#include "tests/game/world/play_fixture.h"

namespace event_test {

class EventFixture : public play_test::PlayFixture {
 protected:
  void SetUp() override {
    StartInStage();
    ReachPlay();
  }

  // Adds an event object as the object layer would; the new object.
  CEventObject* Add(std::int32_t kind, float x, float y) {
    const std::size_t before = g_World.eventObjectList->Count();
    g_World.AddEventObject(kind, x, y);
    if (g_World.eventObjectList->Count() != before + 1) return nullptr;
    return g_World.eventObjectList->objects.back();
  }

  // What the player's touch does.
  static void Trigger(CEventObject* object) {
    object->triggered = 1;
    g_World.SetState(StageState::DoorTransit);
  }

  static CEventObject* FirstOfKind(std::int32_t kind) {
    for (CEventObject* o : g_World.eventObjectList->objects)
      if (o->kind == kind) return o;
    return nullptr;
  }
  static bool Contains(const CEventObject* object) {
    for (const CEventObject* o : g_World.eventObjectList->objects)
      if (o == object) return true;
    return false;
  }

  // Sound effect n played so far (exact log lines).
  int SoundCount(int n) const {
    const std::string line = "se " + std::to_string(n);
    int count = 0;
    for (const auto& l : LogLines()) count += l == line ? 1 : 0;
    return count;
  }
};

}  // namespace event_test
