// Fliers, divers and hovering gunners: no gravity and no tile tests.
#include <cmath>

#include "enemies/enemy_common.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/world.h"

using namespace enemy_rules;

namespace {

// The hovering gunners differ in their shot schedule and their bob.
struct GunnerBob {
  std::int16_t type;
  float rate;       // degrees of the bob per frame of age
  float amplitude;  // pixels per frame at the peak
};
constexpr GunnerBob kGunnerBobs[] = {{40, 2.0f, 0.2f}, {41, 6.0f, 0.4f}, {42, 4.0f, 0.3f}};

constexpr std::int32_t kGunnerCycle = 200;
constexpr float kGunnerPartAhead = 30.0f;
constexpr std::int32_t kPartType = 39;

const CPlayer* ThePlayer() { return g_World.player.get(); }

}  // namespace

void CEnemy::Behaviour040() { HoveringGunner(); }
void CEnemy::Behaviour041() { HoveringGunner(); }
void CEnemy::Behaviour042() { HoveringGunner(); }

void CEnemy::HoveringGunner() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  FacePlayer();
  const std::int32_t t = age % kGunnerCycle;
  // The part ahead lives two frames, so one per frame keeps it showing.
  if (t < 100) g_World.SpawnEnemy(0, kPartType, x + static_cast<float>(direction) * kGunnerPartAhead, y, direction);
  if (t == 100) SetAnimation(1);
  switch (type) {
    case 40:
      aimAngle = AimAtPlayer();
      if (t == 120 || t == 130 || t == 140) ShootFan(9, 0.0f, -16.0f, 10.0f, aimAngle, 3, 45.0f, 4.0f, 4, 6);
      if (t == 160) SetAnimation(0);
      break;
    case 41:
      if (t > 120 && t < 180 && age % 3 == 0) {
        ShootFan(10, 20.0f, -80.0f, 0.0f, 90.0f - static_cast<float>(direction) * 90.0f, 1, 0.0f, 4.0f, 4, 57);
      }
      if (t == 180) SetAnimation(0);
      break;
    default:  // 42
      homeX = static_cast<float>(Roll(40));
      // Up and to the right whatever the facing.
      if (t >= 120 && t <= 145 && t % 5 == 0) ShootFan(11, 20.0f, -16.0f, 0.0f, -70.0f - homeX, 1, 0.0f, 6.0f, 4, 5);
      if (t == 180) SetAnimation(0);
      break;
  }
  for (const GunnerBob& bob : kGunnerBobs) {
    if (bob.type == type) vy = -SinDeg(static_cast<float>(age) * bob.rate) * bob.amplitude;
  }
  vx = 0.0f;
  Animate();
}

// Two-frame parts shown by the gunners and the type-14 gun; hit points mean nothing to them.
void CEnemy::Behaviour018() { TwoFramePart(); }
void CEnemy::Behaviour019() { TwoFramePart(); }
void CEnemy::Behaviour039() { TwoFramePart(); }

void CEnemy::TwoFramePart() {
  if (age < 2) {
    Animate();
  } else {
    Release();
  }
}

void CEnemy::Behaviour002() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  aimAngle = AimAtPlayer();
  if (age == 1) FacePlayer();
  const auto fire = [this] { ShootFan(0, 0.0f, -16.0f, 10.0f, aimAngle, 1, 0.0f, 5.0f, 2, 2); };
  switch (age % 500) {
    case 1:
      vx = 3.0f * static_cast<float>(direction);
      break;
    case 30:
      vx = 0.0f;
      break;
    case 50:
      SetAnimation(2);
      fire();
      break;
    case 70:
    case 90:
      fire();
      break;
    case 130:
      SetAnimation(0);
      vx = 3.0f * static_cast<float>(direction);
      break;
    default:
      Blink();
      break;
  }
  vy = 0.0f;
  Animate();
}

void CEnemy::Behaviour003() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 1) FacePlayer();
  vx = 2.6f * static_cast<float>(direction);
  vy = SinDeg(static_cast<float>(age) * 6.0f) * 8.0f;
  Blink();
  Animate();
}

void CEnemy::Behaviour004() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  const std::int32_t t = age % 200;
  if (t < 20) {
    vx = 3.0f * static_cast<float>(direction);
    vy = age % 400 < 200 ? 3.5f : -3.5f;
  } else {
    vx = 0.0f;
    vy = 0.0f;
    FacePlayer();
  }
  if (t == 30) {
    SetAnimation(2);
    savedAngle = AimAtPlayer();
  }
  if (t >= 30 && t <= 38 && t % 2 == 0) {
    // Parentless: the burst outlives the flier and is not in its list.
    g_World.SpawnEnemyBullet(0, x, y - 16.0f, 5.0f, savedAngle, 2, 0);
  } else if (t == 60) {
    SetAnimation(0);
  } else {
    Blink();
  }
  Animate();
}

void CEnemy::Behaviour005() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 1) FacePlayer();
  vx = 1.4f * static_cast<float>(direction);
  if (const CPlayer* player = ThePlayer()) vy = player->y < y ? -2.0f : (player->y > y ? 2.0f : 0.0f);
  const std::int32_t t = age % 170;
  if (t == 50) {
    SetAnimation(2);
    ShootFan(0, 0.0f, -16.0f, 10.0f, 90.0f - static_cast<float>(direction) * 90.0f, 2, 20.0f, 5.0f, 2, 2);
  } else if (t == 70) {
    SetAnimation(0);
  } else {
    Blink();
  }
  Animate();
}

void CEnemy::Behaviour021() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  const CPlayer* player = ThePlayer();
  if (age == 1 && player) {
    FacePlayer();
    // Aimed from a point 100 pixels ahead, so it cuts in front of the player.
    const float dy = player->y - static_cast<float>(player->height / 2) - (y - 16.0f);
    const float dx = player->x - (x + static_cast<float>(direction) * 100.0f);
    aimAngle = std::atan2(dy, dx) * 180.0f / kAimPi;
    vx = CosDeg(aimAngle) * 3.0f;
    vy = SinDeg(aimAngle) * 3.0f;
  }
  Animate();
}

void CEnemy::Behaviour022() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  const CPlayer* player = ThePlayer();
  if (age > 50 && player && std::fabs(player->x - x) < 350.0f) {
    if (stateTimer == 1) {
      SetAnimation(1);
      FacePlayer();
      aimAngle = AimAtPlayer();
      vx = CosDeg(aimAngle) * 3.0f;
      vy = SinDeg(aimAngle) * 3.0f;
    }
    ++stateTimer;
  }
  Animate();
}

void CEnemy::Behaviour046() {
  if (hp <= 0) {
    // The overlay stays as the bat last set it.
    StandardDeath();
    return;
  }
  if (age == 0) {
    counter = 0;
    vy = -2.0f;
  }
  if (vy <= -2.0f) counter2 = 1;
  if (vy >= 2.0f) counter2 = -1;
  vy += static_cast<float>(counter2) * 0.1f;
  if (IsOnScreen()) {
    counter = counter < 245 ? counter + 10 : 255;
  } else {
    counter = g_World.overlayAlpha;
  }
  g_World.SetFlash(static_cast<std::uint8_t>(counter), 0, 0, 0, 0);
  if (hit) invincible = kOrdinaryInvincibility;
  Animate();
}

void CEnemy::Behaviour050() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (age == 0) {
    FacePlayer();
    vy = 6.0f;
    counter = 0;
  }
  const CPlayer* player = ThePlayer();
  if (vy > 0.0f && player && counter == 0) {
    const float dy = player->y - y;
    if (dy > -20.0f && dy < 20.0f) {
      counter = 1;
      FacePlayer();
    }
  }
  if (counter >= 1) {
    vy = 0.0f;
    vx += static_cast<float>(direction) * 0.1f;
    if (vx < -4.0f) vx = -4.0f;
    if (vx > 4.0f) vx = 4.0f;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  Animate();
}

// Hit points mean nothing to the dropper.
void CEnemy::Behaviour052() {
  const bool seen = IsOnScreen();
  if (age % 120 == 30 && seen) g_World.SpawnEnemy(0, 50, x, y - 100.0f, direction);
  // Its cycle starts over each time it comes into view.
  if (!seen) age = 0;
  Animate();
}

void CEnemy::Behaviour303() {
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 0) {
    FacePlayer();
    vx = 0.5f * static_cast<float>(direction);
  }
  vy = SinDeg(static_cast<float>(age) * 3.0f) * 3.5f;
  Animate();
}
