#pragma once
// The list of every CEnemy, with its passes.
#include "game/objects/enemy.h"
#include "game/world/object_list.h"

class CEnemyList : public CObjectList<CEnemy> {
 public:
  CEnemyList() = default;
  ~CEnemyList() override = default;

  // Appends an enemy of pattern `index` of enemy bank `set`; refused for a
  // bank or pattern that does not exist or is empty, and when spawnId is not
  // -1 and an enemy with that identity is still in the list.
  void Spawn(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y, std::int8_t direction,
             CEnemy* parent);
  // The same, drawn in the back pass.
  void SpawnBehind(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y, std::int8_t direction,
                   CEnemy* parent);
  void UpdateAll();
  void MoveAll();
  void DrawBack(float cameraX, float cameraY);
  void DrawFront(float cameraX, float cameraY);

 private:
  void Add(std::int32_t set, std::int32_t index, std::int32_t spawnId, float x, float y, std::int8_t direction,
           std::uint8_t behind, CEnemy* parent);
};
