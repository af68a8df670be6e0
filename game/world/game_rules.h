#pragma once
// The numbers of the game's rules that several objects share: how things
// fall, how full the player's health and weapon energy get, how many lives
// can be held. Numbers that belong to one object stay in its own file.
#include <cstdint>

namespace game_rules {

// Added to vy every frame by whatever falls: the player, drop items, enemies.
inline constexpr float kGravity = 0.5f;
// The fastest fall: the player's is short, so landings stay precise;
// enemies and bosses fall much faster.
inline constexpr float kPlayerMaxFallSpeed = 10.0f;
inline constexpr float kEnemyMaxFallSpeed = 24.0f;

// Health of either character when full (the display's health bar).
inline constexpr std::int32_t kFullHealth = 28;
// Energy of a weapon when full (the display's energy bar).
inline constexpr std::int32_t kFullEnergy = 112;
// Extra lives stop counting here.
inline constexpr std::int32_t kMaxLives = 9;

}  // namespace game_rules
