#pragma once
// A bullet fired by an enemy.
#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CEnemyBullet : public CRefCounted, public CActor {
 public:
  CEnemyBullet() = default;
  ~CEnemyBullet() = default;
  CEnemyBullet(const CEnemyBullet&) = delete;
  CEnemyBullet& operator=(const CEnemyBullet&) = delete;

  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);
};
