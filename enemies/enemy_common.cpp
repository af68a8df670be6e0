#include "enemies/enemy_common.h"

#include <cmath>

#include "engine/util/angles.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/objects/shot_fan.h"
#include "game/stage/stage_map.h"
#include "game/world/world.h"

using namespace enemy_rules;

float enemy_rules::ViewX() { return g_World.stageMap ? g_World.stageMap->viewX : 0.0f; }
float enemy_rules::ViewY() { return g_World.stageMap ? g_World.stageMap->viewY : 0.0f; }
float enemy_rules::Facing(const CEnemy& e) { return static_cast<float>(e.direction); }

void CEnemy::FacePlayer() {
  const CPlayer* player = g_World.player.get();
  if (!player) return;
  direction = player->x < x ? -1 : 1;
}

void CEnemy::TurnAwayFromPlayer() {
  const CPlayer* player = g_World.player.get();
  if (!player) return;
  direction = player->x < x ? 1 : -1;
}

float CEnemy::AimAtPlayer() const {
  const CPlayer* player = g_World.player.get();
  if (!player) return 0.0f;
  // From 16 pixels above the feet to the player's middle (an integer half).
  const float dy = player->y - static_cast<float>(player->height / 2) - (y - 16.0f);
  const float dx = player->x - x;
  return angles::DegreesFromRadians(std::atan2(dy, dx), angles::kAimPi);
}

void CEnemy::Fall() {
  vy += kGravity;
  if (vy > kMaxFallSpeed) vy = kMaxFallSpeed;
}

void CEnemy::StandardDeath() {
  g_World.SpawnEffect(0, x, y, direction);
  g_World.DropItem(-1, x, y);
  Release();
}

void CEnemy::CarryPlayer() {
  if (stoodOn != 1) return;
  if (CPlayer* player = g_World.player.get()) {
    player->pushX = vx;
    player->pushY = vy;
  }
  stoodOn = 0;
}

void CEnemy::ShootFan(std::int32_t bulletPattern, float dx, float dy, float radius, float centreAngle,
                      std::int32_t count, float step, float speed, std::uint16_t damage, std::uint16_t kind) {
  ForEachFanShot(*this, dx, dy, radius, centreAngle, count, step, [&](float shotX, float shotY, float heading) {
    Shoot(bulletPattern, shotX, shotY, speed, heading, damage, kind);
  });
}

void CEnemy::ShootRings(std::int32_t bulletPattern, float dx, float dy, float radius, float centreAngle,
                        std::int32_t count, float step, float speed, std::uint16_t damage, std::uint16_t kind,
                        std::int32_t rings, float radiusStep) {
  for (std::int32_t r = 0; r < rings; ++r) {
    ShootFan(bulletPattern, dx, dy, radius, centreAngle, count, step, speed, damage, kind);
    radius += radiusStep;
  }
}

void CEnemy::Blink() {
  if (age % 50 == 0) SetAnimation(1);
  if (age % 50 == 10) SetAnimation(0);
}

namespace enemy_rules {

bool StandardDeathIfDown(CEnemy& e) {
  if (e.hp > 0) return false;
  e.StandardDeath();
  return true;
}

void FlinchOnHit(CEnemy& e) {
  if (e.hit) e.invincible = kOrdinaryInvincibility;
}

void HomingTurn(CEnemy& e) {
  e.aimAngle = e.AimAtPlayer();
  e.counter2 = HomingDifference(e.homeX, e.aimAngle);
  if (e.counter2 > 2) e.homeX -= 1.0f;
  if (e.counter2 < -2) e.homeX += 1.0f;
  e.vx = CosDeg(e.homeX) * e.homeY;
  e.vy = SinDeg(e.homeX) * e.homeY;
}

}  // namespace enemy_rules
