#pragma once
// Every enemy, boss, boss object, platform and stage-event object.
#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CEnemy : public CRefCounted, public CActor {
 public:
  CEnemy() = default;
  ~CEnemy() = default;
  CEnemy(const CEnemy&) = delete;
  CEnemy& operator=(const CEnemy&) = delete;

  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);
  void DrawBehind(float cameraX, float cameraY);
};
