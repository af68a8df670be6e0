#include "game/objects/event_object_list.h"

void CEventObjectList::UpdateAll() {
  Pass([&](CEventObject& object) { object.Update(); });
}

void CEventObjectList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEventObject& object) { object.Draw(cameraX, cameraY); });
}
