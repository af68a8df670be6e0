#pragma once
// The list of every CEnemy, with its passes.
#include "game/objects/enemy.h"
#include "game/world/object_list.h"

class CEnemyList : public CObjectList<CEnemy> {
 public:
  CEnemyList() = default;
  ~CEnemyList() override = default;

  void UpdateAll();
  void MoveAll();
  void DrawBack(float cameraX, float cameraY);
  void DrawFront(float cameraX, float cameraY);
};
