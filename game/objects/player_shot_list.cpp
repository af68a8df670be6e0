#include "game/objects/player_shot_list.h"

void CPlayerShotList::UpdateAll() {
  Pass([&](CPlayerShot& object) { object.Update(); });
}

void CPlayerShotList::HitTestAll() {
  Pass([&](CPlayerShot& object) { object.HitEnemies(); });
}

void CPlayerShotList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CPlayerShot& object) { object.Draw(cameraX, cameraY); });
}
