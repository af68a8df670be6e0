#pragma once
// A gate, pickup or warp door placed by a stage's object layer.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CEventObject : public CRefCounted, public CActor {
 public:
  CEventObject() = default;
  ~CEventObject() = default;
  CEventObject(const CEventObject&) = delete;
  CEventObject& operator=(const CEventObject&) = delete;

  void Update();
  void Draw(float cameraX, float cameraY);

  std::int32_t kind = 0;   // the object-layer value
  std::int32_t param = 0;
  std::uint8_t triggered = 0;
};
