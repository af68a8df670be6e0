#include "game/objects/drop_item_list.h"

void CDropItemList::UpdateAll() {
  Pass([&](CDropItem& object) { object.Update(); });
}

void CDropItemList::MoveAll() {
  Pass([&](CDropItem& object) { object.Move(); });
}

void CDropItemList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CDropItem& object) { object.Draw(cameraX, cameraY); });
}
