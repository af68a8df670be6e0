#pragma once
// An item dropped by a defeated enemy or a boss.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

class CDropItem : public CRefCounted, public CActor {
 public:
  CDropItem() = default;
  ~CDropItem() = default;
  CDropItem(const CDropItem&) = delete;
  CDropItem& operator=(const CDropItem&) = delete;

  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);

  std::int32_t kind = 0;
  std::int32_t lifetime = -1;  // frames left; negative: kept until taken
};
