#include "game/objects/enemy_bullet_list.h"

void CEnemyBulletList::UpdateAll() {
  Pass([&](CEnemyBullet& object) { object.Update(); });
}

void CEnemyBulletList::MoveAll() {
  Pass([&](CEnemyBullet& object) { object.Move(); });
}

void CEnemyBulletList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEnemyBullet& object) { object.Draw(cameraX, cameraY); });
}
