// Fliers, divers and hovering gunners: no gravity and no tile tests.
#include <cmath>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/angles.h"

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

void HoveringGunner(CEnemy& e) {
  auto& upwardSpread = e.homeX;  // type 42: how far past 70 degrees up this frame's shot leans
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  FacePlayer(e);
  const std::int32_t t = e.age % kGunnerCycle;
  // The part ahead lives two frames, so one per frame keeps it showing.
  if (t < 100)
    world::SpawnEnemy(0, kPartType, e.x + static_cast<float>(e.direction) * kGunnerPartAhead, e.y, e.direction);
  if (t == 100) e.SetAnimation(1);
  switch (e.type) {
    case 40:
      e.aimAngle = AimAtPlayer(e);
      if (t == 120 || t == 130 || t == 140) ShootFan(e, 9, 0.0f, -16.0f, 10.0f, e.aimAngle, 3, 45.0f, 4.0f, 4, 6);
      if (t == 160) e.SetAnimation(0);
      break;
    case 41:
      if (t > 120 && t < 180 && e.age % 3 == 0) {
        ShootFan(e, 10, 20.0f, -80.0f, 0.0f, 90.0f - static_cast<float>(e.direction) * 90.0f, 1, 0.0f, 4.0f, 4, 57);
      }
      if (t == 180) e.SetAnimation(0);
      break;
    default:  // 42
      upwardSpread = static_cast<float>(Roll(40));
      // Up and to the right whatever the facing.
      if (t >= 120 && t <= 145 && t % 5 == 0)
        ShootFan(e, 11, 20.0f, -16.0f, 0.0f, -70.0f - upwardSpread, 1, 0.0f, 6.0f, 4, 5);
      if (t == 180) e.SetAnimation(0);
      break;
  }
  for (const GunnerBob& bob : kGunnerBobs) {
    if (bob.type == e.type) e.vy = -SinDeg(static_cast<float>(e.age) * bob.rate) * bob.amplitude;
  }
  e.vx = 0.0f;
  e.Animate();
}

// The hovering gunners: 40 fires aimed fans, 41 a stream ahead, 42 upward at random angles.
void Behaviour040(CEnemy& e) { HoveringGunner(e); }
void Behaviour041(CEnemy& e) { HoveringGunner(e); }
void Behaviour042(CEnemy& e) { HoveringGunner(e); }

void TwoFramePart(CEnemy& e) {
  if (e.age < 2) {
    e.Animate();
  } else {
    e.Release();
  }
}

// Two-frame parts shown by the gunners and the type-14 gun; hit points mean nothing to them.
void Behaviour018(CEnemy& e) { TwoFramePart(e); }
void Behaviour019(CEnemy& e) { TwoFramePart(e); }
void Behaviour039(CEnemy& e) { TwoFramePart(e); }

// The level flier with a triple shot.
void Behaviour002(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  e.aimAngle = AimAtPlayer(e);
  if (e.age == 1) FacePlayer(e);
  const auto fire = [&e] { ShootFan(e, 0, 0.0f, -16.0f, 10.0f, e.aimAngle, 1, 0.0f, 5.0f, 2, 2); };
  switch (e.age % 500) {
    case 1:
      e.vx = 3.0f * static_cast<float>(e.direction);
      break;
    case 30:
      e.vx = 0.0f;
      break;
    case 50:
      e.SetAnimation(2);
      fire();
      break;
    case 70:
    case 90:
      fire();
      break;
    case 130:
      e.SetAnimation(0);
      e.vx = 3.0f * static_cast<float>(e.direction);
      break;
    default:
      Blink(e);
      break;
  }
  e.vy = 0.0f;
  e.Animate();
}

// The wave flier.
void Behaviour003(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 1) FacePlayer(e);
  e.vx = 2.6f * static_cast<float>(e.direction);
  e.vy = SinDeg(static_cast<float>(e.age) * 6.0f) * 8.0f;
  Blink(e);
  e.Animate();
}

// The burst flier.
void Behaviour004(CEnemy& e) {
  auto& burstAngle = e.savedAngle;
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  const std::int32_t t = e.age % 200;
  if (t < 20) {
    e.vx = 3.0f * static_cast<float>(e.direction);
    e.vy = e.age % 400 < 200 ? 3.5f : -3.5f;
  } else {
    e.vx = 0.0f;
    e.vy = 0.0f;
    FacePlayer(e);
  }
  if (t == 30) {
    e.SetAnimation(2);
    burstAngle = AimAtPlayer(e);
  }
  if (t >= 30 && t <= 38 && t % 2 == 0) {
    // Parentless: the burst outlives the flier and is not in its list.
    world::SpawnEnemyBullet(0, e.x, e.y - 16.0f, 5.0f, burstAngle, 2, 0);
  } else if (t == 60) {
    e.SetAnimation(0);
  } else {
    Blink(e);
  }
  e.Animate();
}

// The level follower.
void Behaviour005(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 1) FacePlayer(e);
  e.vx = 1.4f * static_cast<float>(e.direction);
  if (const auto player = world::Player()) e.vy = player->y < e.y ? -2.0f : (player->y > e.y ? 2.0f : 0.0f);
  const std::int32_t t = e.age % 170;
  if (t == 50) {
    e.SetAnimation(2);
    ShootFan(e, 0, 0.0f, -16.0f, 10.0f, 90.0f - static_cast<float>(e.direction) * 90.0f, 2, 20.0f, 5.0f, 2, 2);
  } else if (t == 70) {
    e.SetAnimation(0);
  } else {
    Blink(e);
  }
  e.Animate();
}

// The straight flier.
void Behaviour021(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  const auto player = world::Player();
  if (e.age == 1 && player) {
    FacePlayer(e);
    // Aimed from a point 100 pixels ahead, so it cuts in front of the player.
    const float dy = player->y - static_cast<float>(player->height / 2) - (e.y - 16.0f);
    const float dx = player->x - (e.x + static_cast<float>(e.direction) * 100.0f);
    e.aimAngle = angles::DegreesFromRadians(std::atan2(dy, dx), angles::kAimPi);
    e.vx = CosDeg(e.aimAngle) * 3.0f;
    e.vy = SinDeg(e.aimAngle) * 3.0f;
  }
  e.Animate();
}

// The lurker.
void Behaviour022(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  const auto player = world::Player();
  if (e.age > 50 && player && std::fabs(player->x - e.x) < 350.0f) {
    if (e.stateTimer == 1) {
      e.SetAnimation(1);
      FacePlayer(e);
      e.aimAngle = AimAtPlayer(e);
      e.vx = CosDeg(e.aimAngle) * 3.0f;
      e.vy = SinDeg(e.aimAngle) * 3.0f;
    }
    ++e.stateTimer;
  }
  e.Animate();
}

// The darkness bat.
void Behaviour046(CEnemy& e) {
  auto& darkness = e.counter;  // the overlay's alpha it sets
  auto& bobDirection = e.counter2;
  if (StandardDeathIfDown(e)) return;  // the overlay stays as the bat last set it
  if (e.age == 0) {
    darkness = 0;
    e.vy = -2.0f;
  }
  if (e.vy <= -2.0f) bobDirection = 1;
  if (e.vy >= 2.0f) bobDirection = -1;
  e.vy += static_cast<float>(bobDirection) * 0.1f;
  if (e.IsOnScreen()) {
    darkness = darkness < 245 ? darkness + 10 : 255;
  } else {
    darkness = world::FlashAlpha();
  }
  world::SetFlash(static_cast<std::uint8_t>(darkness), 0, 0, 0, 0);
  FlinchOnHit(e);
  e.Animate();
}

// The diver.
void Behaviour050(CEnemy& e) {
  auto& levelled = e.counter;  // 1 once it has reached the player's height and flies level
  if (StandardDeathIfDown(e)) return;
  if (e.age == 0) {
    FacePlayer(e);
    e.vy = 6.0f;
    levelled = 0;
  }
  const auto player = world::Player();
  if (e.vy > 0.0f && player && levelled == 0) {
    const float dy = player->y - e.y;
    if (dy > -20.0f && dy < 20.0f) {
      levelled = 1;
      FacePlayer(e);
    }
  }
  if (levelled >= 1) {
    e.vy = 0.0f;
    e.vx += static_cast<float>(e.direction) * 0.1f;
    if (e.vx < -4.0f) e.vx = -4.0f;
    if (e.vx > 4.0f) e.vx = 4.0f;
  }
  FlinchOnHit(e);
  e.Animate();
}

// The diver dropper; hit points mean nothing to it.
void Behaviour052(CEnemy& e) {
  const bool seen = e.IsOnScreen();
  if (e.age % 120 == 30 && seen) world::SpawnEnemy(0, 50, e.x, e.y - 100.0f, e.direction);
  // Its cycle starts over each time it comes into view.
  if (!seen) e.age = 0;
  e.Animate();
}

// The sine flier.
void Behaviour303(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    FacePlayer(e);
    e.vx = 0.5f * static_cast<float>(e.direction);
  }
  e.vy = SinDeg(static_cast<float>(e.age) * 3.0f) * 3.5f;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {2, Behaviour002, "the level flier with a triple shot"},
    {3, Behaviour003, "the wave flier"},
    {4, Behaviour004, "the burst flier"},
    {5, Behaviour005, "the level follower"},
    {18, Behaviour018, "a two-frame part of a gunner"},
    {19, Behaviour019, "a two-frame part of a gunner"},
    {21, Behaviour021, "the straight flier"},
    {22, Behaviour022, "the lurker"},
    {39, Behaviour039, "a two-frame part of a gunner"},
    {40, Behaviour040, "the hovering gunner with aimed fans"},
    {41, Behaviour041, "the hovering gunner with a stream ahead"},
    {42, Behaviour042, "the hovering gunner firing up and ahead"},
    {46, Behaviour046, "the darkness bat"},
    {50, Behaviour050, "the diver"},
    {52, Behaviour052, "the diver dropper"},
    {303, Behaviour303, "the sine flier"},
};

}  // namespace

std::span<const BehaviourRow> FlierBehaviours() { return kRows; }
