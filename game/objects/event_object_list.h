#pragma once
// The list of every CEventObject, with its passes.
#include "game/objects/event_object.h"
#include "game/world/object_list.h"

class CEventObjectList : public CObjectList<CEventObject> {
 public:
  CEventObjectList() = default;
  ~CEventObjectList() override = default;

  void UpdateAll();
  void DrawAll(float cameraX, float cameraY);
};
