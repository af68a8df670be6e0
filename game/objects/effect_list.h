#pragma once
// The list of every CEffect, with its passes.
#include "game/objects/effect.h"
#include "game/world/object_list.h"

class CEffectList : public CObjectList<CEffect> {
 public:
  CEffectList() = default;
  ~CEffectList() override = default;

  void UpdateAll();
  void DrawAll(float cameraX, float cameraY);
};
