#pragma once
// A shot of the player's weapons; it moves itself.
#include <cstdint>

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

  std::int32_t kind = 0;
  // Set by the player's landing test while he stands on this shot.
  std::int32_t stoodOn = 0;
};
