#include "game/objects/effect_list.h"

void CEffectList::UpdateAll() {
  Pass([&](CEffect& object) { object.Update(); });
}

void CEffectList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEffect& object) { object.Draw(cameraX, cameraY); });
}
