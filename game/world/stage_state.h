/*
 * Numbers the stage states that CWorld::SetState stores in stageState; SetState also zeroes
 * stageStateTimer on each switch.
 */
#pragma once
// The world's stage states (CWorld::stageState).
#include <cstdint>

namespace StageState {
enum : std::int32_t {
  Entry = 0,
  Play = 1,
  ScrollLeft = 2,
  ScrollRight = 3,
  ScrollUp = 4,
  ScrollDown = 5,
  Cleared = 6,
  ClearedShort = 7,
  ClearedNoWarp = 8,
  RefillHealth = 9,
  RefillWeapon = 10,
  Menu = 11,
  Dying = 12,
  BossGaugeFill = 13,
  DoorTransit = 14,
};
}  // namespace StageState
