#pragma once
// The list of every CPlayerShot, with its passes.
#include "game/objects/player_shot.h"
#include "game/world/object_list.h"

class CPlayerShotList : public CObjectList<CPlayerShot> {
 public:
  CPlayerShotList() = default;
  ~CPlayerShotList() override = default;

  void UpdateAll();
  void HitTestAll();
  void DrawAll(float cameraX, float cameraY);
};
