#pragma once
// The list of every CDropItem, with its passes.
#include "game/objects/drop_item.h"
#include "game/world/object_list.h"

class CDropItemList : public CObjectList<CDropItem> {
 public:
  CDropItemList() = default;
  ~CDropItemList() override = default;

  // Appends item `kind` (0-13; others and items without a pattern are
  // refused), popping upward.
  void Spawn(std::int32_t kind, float x, float y, std::int32_t lifetime);
  void UpdateAll();
  void MoveAll();
  void DrawAll(float cameraX, float cameraY);
};
