#pragma once
// An item dropped by a defeated enemy or left by a boss: it pops upward,
// falls onto floors and waits to be collected, for a while or for good.
#include <cstdint>

#include "game/objects/actor.h"
#include "game/objects/ref_counted.h"

struct Pattern;

// The items of the drop table. 4, 5, 7, 8 and 9 have a pattern but do nothing
// when collected.
namespace DropItemKind {
enum : std::int32_t {
  HpLarge = 0,
  HpSmall = 1,
  EnergyLarge = 2,
  EnergySmall = 3,
  ExtraLife = 6,
  StageEnd = 10,          // world state Cleared
  StageEndNumbered = 11,  // Cleared; shows the current stage's animation
  StageEndShort = 12,     // ClearedShort
  StageEndNoWarp = 13,    // ClearedNoWarp
  Count = 14,
};
}  // namespace DropItemKind

// Draws an actor's current frame unscaled, unturned and opaque at its place
// on screen, honouring the frame's additive flag. Drop items and event objects
// draw this way; the frame's sprite is shared with every other object showing
// it, so its settings are made afresh for each draw.
void DrawActorFrame(CActor& actor, float cameraX, float cameraY);

class CDropItem : public CRefCounted, public CActor {
 public:
  // The player-bank pattern of an item kind 0-13.
  static std::int32_t PatternOf(std::int32_t kind);

  // Animation 0, or the world's stage number for kind 11; vy -8 (it pops).
  CDropItem(Pattern* pattern, float x, float y, std::int32_t lifetime, std::int32_t kind);
  ~CDropItem() = default;
  CDropItem(const CDropItem&) = delete;
  CDropItem& operator=(const CDropItem&) = delete;

  // Ends a timed item that left the view or ran out, counts down, falls or
  // lands, animates.
  void Update();
  void Move();
  void Draw(float cameraX, float cameraY);

  std::int32_t kind = 0;
  // Frames left; negative: kept until taken; 0: removed at the next update
  // (the player sets it when collecting the item).
  std::int32_t lifetime = -1;
};
