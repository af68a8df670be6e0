#pragma once
// What the behaviour routines share: the numbers of the ordinary-enemy
// skeleton and a fresh random roll. The shared operations themselves are
// CEnemy members (FacePlayer, AimAtPlayer, Fall, StandardDeath, CarryPlayer,
// ShootFan), defined in enemy_common.cpp.
#include <cstdint>

#include "engine/util/math_tables.h"

namespace enemy_rules {

inline constexpr float kGravity = 0.5f;
inline constexpr float kMaxFallSpeed = 24.0f;
// Frames a hit keeps an enemy invincible (and blinking).
inline constexpr std::int32_t kOrdinaryInvincibility = 5;
inline constexpr std::int32_t kBossInvincibility = 30;
// The aim angle's pi, shorter than the real one on purpose: aims depend on it.
inline constexpr float kAimPi = 3.1415f;

// Random() % n on unsigned numbers: one fresh draw for every test of a chain.
inline std::int32_t Roll(std::uint32_t n) { return static_cast<std::int32_t>(Random() % n); }

}  // namespace enemy_rules
