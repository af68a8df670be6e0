#pragma once
// A short-lived visual effect; it moves itself.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CEffect : public CRefCounted, public CActor {
 public:
  CEffect() = default;
  ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  void Update();
  void Draw(float cameraX, float cameraY);

  std::int32_t kind = 0;
};
