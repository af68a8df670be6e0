#pragma once
// A bullet fired by an enemy.
#include <cstdint>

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

  std::int32_t kind = 0;
  std::int32_t damage = 0;
};
