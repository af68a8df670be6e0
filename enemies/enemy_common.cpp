/*
 * Gives the behaviour routines their shared steps. Facing and aiming read world::Player, and they
 * change nothing, or aim at 0, when there is no player. HomingTurn builds on AimAtPlayer and
 * HomingDifference: it keeps the heading in homeX, the speed in homeY and the folded difference in
 * counter2. ShootRings repeats ShootFan, which passes each position and heading from
 * ForEachFanShot to CEnemy::Shoot with the same speed, damage and kind.
 */
#include "enemies/enemy_common.h"

#include <cmath>

#include "engine/util/angles.h"

namespace enemy_rules {

float Facing(const CEnemy& e) { return static_cast<float>(e.direction); }

void FacePlayer(CEnemy& e) {
  const auto player = world::Player();
  if (!player) return;
  e.direction = player->x < e.x ? -1 : 1;
}

void TurnAwayFromPlayer(CEnemy& e) {
  const auto player = world::Player();
  if (!player) return;
  // A tie, with the player exactly at x, faces left here but right in FacePlayer.
  e.direction = player->x < e.x ? 1 : -1;
}

float AimAtPlayer(const CEnemy& e) {
  const auto player = world::Player();
  if (!player) return 0.0f;
  // From 16 pixels above the feet to the player's middle (an integer half).
  const float dy = player->y - static_cast<float>(player->height / 2) - (e.y - 16.0f);
  const float dx = player->x - e.x;
  return angles::DegreesFromRadians(std::atan2(dy, dx), angles::kAimPi);
}

void Fall(CEnemy& e) {
  e.vy += kGravity;
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
}

void StandardDeath(CEnemy& e) {
  world::SpawnEffect(0, e.x, e.y, e.direction);
  world::DropItem(-1, e.x, e.y);
  e.Release();
}

void CarryPlayer(CEnemy& e) {
  // stoodOn is cleared after the push, so the player is carried only on frames where it has been
  // set again.
  if (e.stoodOn != 1) return;
  world::SetPlayerPush(e.vx, e.vy);
  e.stoodOn = 0;
}

void ShootFan(CEnemy& e, std::int32_t bulletPattern, float dx, float dy, float radius, float centreAngle,
              std::int32_t count, float step, float speed, std::uint16_t damage, std::uint16_t kind) {
  ForEachFanShot(e, dx, dy, radius, centreAngle, count, step, [&](float shotX, float shotY, float heading) {
    e.Shoot(bulletPattern, shotX, shotY, speed, heading, damage, kind);
  });
}

void ShootRings(CEnemy& e, std::int32_t bulletPattern, float dx, float dy, float radius, float centreAngle,
                std::int32_t count, float step, float speed, std::uint16_t damage, std::uint16_t kind,
                std::int32_t rings, float radiusStep) {
  for (std::int32_t r = 0; r < rings; ++r) {
    ShootFan(e, bulletPattern, dx, dy, radius, centreAngle, count, step, speed, damage, kind);
    // With radius 10, radiusStep 8 and three rings, the fans leave at 10, 18 and 26 pixels; rings
    // of 0 or less fire nothing.
    radius += radiusStep;
  }
}

void Blink(CEnemy& e) {
  if (e.age % 50 == 0) e.SetAnimation(1);
  if (e.age % 50 == 10) e.SetAnimation(0);
}

bool StandardDeathIfDown(CEnemy& e) {
  if (e.hp > 0) return false;
  StandardDeath(e);
  return true;
}

void FlinchOnHit(CEnemy& e) {
  if (e.hit) e.invincible = kOrdinaryInvincibility;
}

void HomingTurn(CEnemy& e) {
  e.aimAngle = AimAtPlayer(e);
  e.counter2 = HomingDifference(e.homeX, e.aimAngle);
  // homeX 100 against an aim of 90 gives 10, so homeX drops to 99; 10.9 against 8 gives 2, which
  // is inside the dead zone, so the heading holds.
  if (e.counter2 > 2) e.homeX -= 1.0f;
  if (e.counter2 < -2) e.homeX += 1.0f;
  e.vx = CosDeg(e.homeX) * e.homeY;
  e.vy = SinDeg(e.homeX) * e.homeY;
}

}  // namespace enemy_rules
