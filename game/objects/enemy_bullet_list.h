#pragma once
// The list of every CEnemyBullet, with its passes.
#include "game/objects/enemy_bullet.h"
#include "game/world/object_list.h"

class CEnemy;

class CEnemyBulletList : public CObjectList<CEnemyBullet> {
 public:
  CEnemyBulletList() = default;
  ~CEnemyBulletList() override = default;

  // Appends a bullet of pattern `pattern` of the bullet bank moving at
  // `speed` toward `angle` degrees; a missing or empty pattern is refused.
  void Spawn(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage,
             std::uint16_t kind, CEnemy* parent);
  void UpdateAll();
  void MoveAll();
  void DrawAll(float cameraX, float cameraY);
};
