#pragma once
// A shot of the player's weapons; it moves itself.
#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CPlayerShot : public CRefCounted, public CActor {
 public:
  CPlayerShot() = default;
  ~CPlayerShot() = default;
  CPlayerShot(const CPlayerShot&) = delete;
  CPlayerShot& operator=(const CPlayerShot&) = delete;

  void Update();
  void HitEnemies();
  void Draw(float cameraX, float cameraY);
};
