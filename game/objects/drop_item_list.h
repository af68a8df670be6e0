#pragma once
// The list of every CDropItem, with its passes.
#include "game/objects/drop_item.h"
#include "game/world/object_list.h"

class CDropItemList : public CObjectList<CDropItem> {
 public:
  CDropItemList() = default;
  ~CDropItemList() override = default;

  void UpdateAll();
  void MoveAll();
  void DrawAll(float cameraX, float cameraY);
};
