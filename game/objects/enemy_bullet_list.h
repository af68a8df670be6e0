#pragma once
// The list of every CEnemyBullet, with its passes. The world owns it; Clear
// deletes every bullet outright.
#include "game/objects/enemy_bullet.h"
#include "game/world/object_list.h"

class CEnemy;

class CEnemyBulletList : public CObjectList<CEnemyBullet> {
 public:
  CEnemyBulletList() = default;
  ~CEnemyBulletList() override = default;

  // Appends a bullet of pattern `pattern` (0-63) of the bullet bank moving at
  // `speed` toward `angle` degrees, joined to `parent`'s bullets when there
  // is one. A pattern outside the bank or without animations is refused.
  void Spawn(std::int32_t pattern, float x, float y, float speed, float angle, std::uint16_t damage, std::uint16_t kind,
             CEnemy* parent);
  // Cull and behaviour of every bullet, those spawned meanwhile included.
  void UpdateAll();
  void MoveAll();
  void DrawAll(float cameraX, float cameraY);
};
