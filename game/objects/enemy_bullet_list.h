#pragma once
// The list of every CEnemyBullet, with its passes.
#include "game/objects/enemy_bullet.h"
#include "game/world/object_list.h"

class CEnemyBulletList : public CObjectList<CEnemyBullet> {
 public:
  CEnemyBulletList() = default;
  ~CEnemyBulletList() override = default;

  void UpdateAll();
  void MoveAll();
  void DrawAll(float cameraX, float cameraY);
};
