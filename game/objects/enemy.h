#pragma once
// Every enemy, boss, boss object, platform and stage-event object.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

struct Pattern;

class CEnemy : public CRefCounted, public CActor {
 public:
  CEnemy() = default;
  // An enemy of a pattern at a place (bottom centre), facing `direction`.
  // spawnId -1: not placed by the map. The back layer is also taken when the
  // pattern asks for it.
  CEnemy(const Pattern* pattern, std::int32_t spawnId, float x, float y, std::int8_t direction, std::uint8_t behind,
         CEnemy* parent);
  ~CEnemy() = default;
  CEnemy(const CEnemy&) = delete;
  CEnemy& operator=(const CEnemy&) = delete;

  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);
  void DrawBehind(float cameraX, float cameraY);

  CEnemy* parent = nullptr;
  std::int32_t type = 0;
  std::int32_t spawnId = -1;  // (tile column << 16) | tile row for map-placed enemies
  std::uint8_t behind = 0;
  // Set by the player's landing and ceiling tests; carriers read and clear it.
  std::int32_t stoodOn = 0;
};
