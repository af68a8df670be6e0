#pragma once
// The list of every CEffect, with its passes.
#include "game/objects/effect.h"
#include "game/world/object_list.h"

class CEffectList : public CObjectList<CEffect> {
 public:
  CEffectList() = default;
  ~CEffectList() override = default;

  // Appends an effect of pattern `pattern` of the effect bank; a missing or
  // empty pattern is refused.
  void Spawn(std::int32_t pattern, float x, float y, std::int8_t direction, float angle);
  void UpdateAll();
  void DrawAll(float cameraX, float cameraY);
};
