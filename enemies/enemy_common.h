#pragma once
// What the behaviour routines share: the numbers of the ordinary-enemy
// skeleton, a fresh random roll and the skeleton's common steps (facing,
// aiming, falling, the standard death, carrying, fans of bullets).
#include <cstdint>

#include "enemies/behaviour_services.h"
#include "engine/util/math_tables.h"

namespace enemy_rules {

// The shared rules, under the names the routines use.
inline constexpr float kGravity = game_rules::kGravity;
inline constexpr float kMaxFallSpeed = game_rules::kEnemyMaxFallSpeed;
// Frames a hit keeps an enemy invincible (and blinking).
inline constexpr std::int32_t kOrdinaryInvincibility = 5;
inline constexpr std::int32_t kBossInvincibility = 30;

// Random() % n on unsigned numbers: one fresh draw for every test of a chain.
inline std::int32_t Roll(std::uint32_t n) { return static_cast<std::int32_t>(Random() % n); }

// How far a heading lies from an aim, in whole degrees folded into -180 ... 180.
// The difference is truncated before the fold, so 10.9 against 8 is 2.
inline std::int32_t HomingDifference(float heading, float aim) {
  std::int32_t d = static_cast<std::int32_t>(heading - aim) % 360;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The view's left and top edges in the stage (0 with no stage map).
using world::ViewX;
using world::ViewY;
// The facing as a factor for offsets: 1 right, -1 left.
float Facing(const CEnemy& e);

// Turns toward the player (a tie faces right); without a player nothing changes.
void FacePlayer(CEnemy& e);
// Turns away from the player.
void TurnAwayFromPlayer(CEnemy& e);
// Degrees from 16 pixels above the feet to the player's middle (0 without a player).
float AimAtPlayer(const CEnemy& e);
// vy += 0.5, at most 24.
void Fall(CEnemy& e);
// Effect 0, a random drop, released.
void StandardDeath(CEnemy& e);
// A platform the player stands on hands him its velocity.
void CarryPlayer(CEnemy& e);
// `count` bullets spread `step` degrees apart around `centreAngle`, each
// leaving `radius` pixels out from (x + direction * dx, y + dy).
void ShootFan(CEnemy& e, std::int32_t pattern, float dx, float dy, float radius, float centreAngle, std::int32_t count,
              float step, float speed, std::uint16_t damage, std::uint16_t kind);
// `rings` fans, each `radiusStep` pixels further out than the last.
void ShootRings(CEnemy& e, std::int32_t pattern, float dx, float dy, float radius, float centreAngle,
                std::int32_t count, float step, float speed, std::uint16_t damage, std::uint16_t kind,
                std::int32_t rings, float radiusStep);
// Animation 1 at age % 50 == 0 and animation 0 at age % 50 == 10.
void Blink(CEnemy& e);

// The dying branch of the skeleton: with no hit points left the enemy dies
// the standard death (effect 0, a random drop, released) and the routine
// ends. True when it died.
bool StandardDeathIfDown(CEnemy& e);
// A hit this frame keeps an ordinary enemy invincible (and blinking) for the
// next 5 frames.
void FlinchOnHit(CEnemy& e);
// Turns the heading (homeX) one degree a frame toward the player, beyond a
// dead zone of 2 degrees, and flies along it at speed homeY.
void HomingTurn(CEnemy& e);

}  // namespace enemy_rules
