#include "game/objects/enemy_list.h"

void CEnemyList::UpdateAll() {
  Pass([&](CEnemy& object) { object.Update(); });
}

void CEnemyList::MoveAll() {
  Pass([&](CEnemy& object) { object.Move(); });
}

void CEnemyList::DrawBack(float cameraX, float cameraY) {
  Pass([&](CEnemy& object) { object.DrawBehind(cameraX, cameraY); });
}

void CEnemyList::DrawFront(float cameraX, float cameraY) {
  Pass([&](CEnemy& object) { object.Draw(cameraX, cameraY); });
}
