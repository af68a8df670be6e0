#pragma once
// The list of every CEventObject, with its passes.
#include "game/objects/event_object.h"
#include "game/world/object_list.h"

class CEventObjectList : public CObjectList<CEventObject> {
 public:
  CEventObjectList() = default;
  ~CEventObjectList() override = default;

  // Appends an event object of an object-layer kind with its pattern; a
  // kind without a pattern is refused.
  void Spawn(std::int32_t kind, float x, float y, std::int32_t param);
  void UpdateAll();
  void DrawAll(float cameraX, float cameraY);
};
