#pragma once
// The list of every CPlayerShot, with its passes.
#include "game/objects/player_shot.h"
#include "game/world/object_list.h"

class CPlayerShotList : public CObjectList<CPlayerShot> {
 public:
  // Shots spawn effects and effects spawn shots: the effect list's lock is
  // always taken first.
  CPlayerShotList();
  ~CPlayerShotList() override = default;

  // Appends a shot of pattern `pattern` of the shot bank; a missing or empty
  // pattern is refused.
  void Spawn(std::int32_t pattern, float x, float y, std::int8_t direction, float angle);
  void UpdateAll();
  void HitTestAll();
  void DrawAll(float cameraX, float cameraY);
};
