#pragma once
// Per-kind constants of the player's shots: the power every routine sets at
// the start of its frame and the live-shot counter a kind gives back to when
// it ends (-1: none).
#include <array>
#include <cstdint>

#include "engine/util/math_tables.h"
#include "game/objects/player.h"
#include "game/world/world.h"

struct ShotKindInfo {
  std::int32_t power;
  std::int32_t slot;
};

inline constexpr std::array<ShotKindInfo, 46> kShotKinds = {{
    {10, 0},   // 0 plain shot
    {20, 1},   // 1 roller
    {30, 2},   // 2 bouncer
    {10, 3},   // 3 thrust
    {20, 4},   // 4 accelerating shot
    {10, 5},   // 5 scatter shot
    {10, 6},   // 6 slowing shot
    {0, 7},    // 7 drifting launcher
    {40, 8},   // 8 meteor
    {10, 9},   // 9 board
    {5, -1},   // 10 swipe
    {10, 11},  // 11 homing spinner
    {20, 12},  // 12 boomerang
    {20, 13},  // 13 spin attack
    {10, 14},  // 14 grenade
    {10, 15},  // 15 charge shot, level 1
    {20, 16},  // 16 eight-way shot
    {10, -1},  // 17 ring burst
    {40, 18},  // 18 meteor shower
    {30, -1},  // 19 sticking shot
    {30, -1},  // 20 drifter
    {0, -1},   // 21 launcher of drifters
    {0, -1},   // 22 launcher of drifters, slower
    {10, -1},  // 23 standing spark
    {10, 4},   // 24 blast
    {10, -1},  // 25 small blast
    {15, 15},  // 26 charge shot, level 2
    {30, 15},  // 27 charge shot, level 3
    {20, 8},   // 28 ceiling crawler
    {20, 8},   // 29 floor crawler
    {20, 17},  // 30 orbiter
    {20, 17},  // 31 orbiter
    {20, 17},  // 32 orbiter
    {20, 17},  // 33 orbiter
    {10, -1},  // 34 bomb
    {10, -1},  // 35 bomb
    {10, -1},  // 36 bomb
    {10, -1},  // 37 bomb
    {10, -1},  // 38 melee
    {20, -1},  // 39 spiral shot
    {20, 16},  // 40 spread
    {20, 16},  // 41 spread
    {20, 16},  // 42 spread
    {20, 16},  // 43 spread
    {5, -1},   // 44 option (clears counter 10 itself)
    {5, -1},   // 45 option's dive shot
}};

// The option's counter: weapon 10 fires only one option at a time.
inline constexpr int kOptionCounter = 10;

// A fresh draw of Random() % n as a signed number, so that offsets such as
// RandomBelow(20) - 10 stay small.
inline std::int32_t RandomBelow(std::int32_t n) {
  return static_cast<std::int32_t>(Random() % static_cast<std::uint32_t>(n));
}

// The player every shot belongs to.
inline CPlayer& ShotOwner() { return *g_World.player; }
