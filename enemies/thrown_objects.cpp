// Thrown and fired boss objects: projectiles made as enemies so that they can
// be shot, grow, bounce or steer. Types: 212 the bubble, 213 the placed
// spinner, 214 the growing shot, 215 and 216 the shock waves, 220 the shell,
// 223 the homing missile, 244 the arm's projectile.
//
// What they read from their parent: 212 its counter (the throw number) at
// age 0; 220 and 223 its aimAngle at age 0; 244 its angle on its first frame
// and its direction every frame.
#include <algorithm>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/math_tables.h"

namespace {

using namespace enemy_rules;

constexpr float kSpinPerFrame = 10.0f;

// Type 212.
constexpr float kBubbleScale = 0.75f;
constexpr float kBubbleThrowSpeed = 3.0f;
constexpr float kBubbleThrowAngles[] = {-50.0f, -60.0f, -70.0f};  // throws 1, 2, 3
constexpr std::int32_t kBubbleLife = 301;
constexpr float kBubbleGravity = 0.04f;
constexpr float kBubbleBounce = 0.75f;
constexpr float kBubbleSwell = 0.2f;
constexpr std::uint8_t kBubbleFade = 25;

// Types 213 and 214.
constexpr std::int32_t kSpinnerLaunchAge = 500;
constexpr float kSpinnerSpeed = 12.0f;
constexpr float kGrowthPerFrame = 0.07f;
constexpr float kGrownScale = 2.0f;
constexpr std::int32_t kGrowerLaunchAge = 120;
constexpr float kGrowerSpeed = 6.0f;
constexpr std::int32_t kGrowerLaunchSound = se::kChargeRelease;

// Types 215 and 216.
constexpr float kWaveStartScale = 2.0f;
constexpr float kWaveShrink = 0.1f;
constexpr float kWaveEndScale = 1.0f;

// Type 220.
constexpr float kShellAcceleration = 0.2f;
constexpr float kShellTopSpeed = 4.5f;
constexpr std::int32_t kShellBurstSound = se::kExplosion;

// Type 223.
constexpr float kMissileStartSpeed = 7.0f;
constexpr float kMissileSlowing = 0.15f;
constexpr float kMissileLowSpeed = 1.0f;
constexpr std::int32_t kMissileLife = 601;
constexpr std::int32_t kTrailPeriod = 5;

// Type 244.
constexpr float kArmShotAcceleration = 0.25f;
constexpr float kArmShotTopSpeed = 6.0f;
constexpr std::int32_t kArmShotLife = 181;

void Burst(CEnemy& e) {
  world::SpawnEffect(0, e.x, e.y, e.direction);
  e.Release();
}

// The bubble boss 110 throws: steeper with each throw, weak gravity, loses a
// quarter of its speed at each bounce, swells and fades when it ends.
void Behaviour212(CEnemy& e) {
  if (e.age == 0 && e.parent) {
    e.scale = kBubbleScale;
    const std::int32_t throwNumber = e.parent->counter;
    if (throwNumber >= 1 && throwNumber <= 3) {
      const float a = kBubbleThrowAngles[throwNumber - 1];
      e.vx = CosDeg(a) * kBubbleThrowSpeed * static_cast<float>(e.direction);
      e.vy = SinDeg(a) * kBubbleThrowSpeed;
    }
  }
  if (!(e.hp > 0 && e.age < kBubbleLife)) {
    e.harmful = 0;
    e.shootable = 0;
    e.scale += kBubbleSwell;
    if (e.alpha < kBubbleFade + 1) {
      e.Release();
      return;
    }
    e.alpha = static_cast<std::uint8_t>(e.alpha - kBubbleFade);
  }
  e.vy += kBubbleGravity;
  if (e.HitWall()) e.vx = -e.vx;
  if (e.ProbeFloor() != 0) e.vy = -e.vy * kBubbleBounce;
  ++e.stateTimer;
  e.Animate();
}

// The spinner a stage may place: waits 500 frames, then flies off.
void Behaviour213(CEnemy& e) {
  e.angle = static_cast<float>(e.age) * kSpinPerFrame;
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  if (e.age == kSpinnerLaunchAge) e.vx = static_cast<float>(e.direction) * kSpinnerSpeed;
  if (e.HitWall()) {
    Burst(e);
    return;
  }
  ++e.stateTimer;
  e.Animate();
}

// Boss 102's growing shot: grows in place, flies off at age 120, bursts at a
// wall. It has no parent and outlives the boss.
void Behaviour214(CEnemy& e) {
  e.pivotX = 0.0f;
  e.pivotY = 0.0f;
  e.angle = static_cast<float>(e.age) * kSpinPerFrame * static_cast<float>(e.direction);
  if (e.age == 0) {
    e.scale = 0.0f;
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  e.scale = std::min(e.scale + kGrowthPerFrame, kGrownScale);
  if (e.age == kGrowerLaunchAge) {
    e.vx = static_cast<float>(e.direction) * kGrowerSpeed;
    world::PlaySE(kGrowerLaunchSound);
  }
  if (e.HitWall()) {
    Burst(e);
    return;
  }
  ++e.stateTimer;
  e.Animate();
}

// A shock wave: starts twice its size, shrinks to its own, passes through
// walls and ends at a fixed age.
void ShockWave(CEnemy& e, float speed, std::int32_t life) {
  if (e.age == 0) {
    e.scale = kWaveStartScale;
    e.vx = static_cast<float>(e.direction) * speed;
    e.vy = 0.0f;
  }
  e.scale = std::max(e.scale - kWaveShrink, kWaveEndScale);
  if (e.age == life) {
    e.Release();
    return;
  }
  ++e.stateTimer;
  e.Animate();
}

// Boss 105's short, fast shock wave.
void Behaviour215(CEnemy& e) { ShockWave(e, 6.0f, 39); }
// Boss 105's long, slow shock wave.
void Behaviour216(CEnemy& e) { ShockWave(e, 4.0f, 240); }

// Boss 107's shell: flies along the boss's aim, speeding up, and bursts into
// a resting bullet at the first tile it touches.
void Behaviour220(CEnemy& e) {
  auto& speed = e.homeX;
  // The hit points first: a shell shot down bursts where it is, before a
  // tile test could put it onto the tile. Then the tiles in this order; the
  // first contact skips the rest.
  const bool flying = e.hp > 0 && !(e.HitWallStop() || e.LandOnFloor() != 0 || e.HitCeilingPush());
  if (flying) {
    if (e.age == 0) {
      if (e.parent) e.angle = e.parent->aimAngle;
      speed = 0.0f;
    }
    speed = std::min(speed + kShellAcceleration, kShellTopSpeed);
    e.vx = CosDeg(e.angle) * speed;
    e.vy = SinDeg(e.angle) * speed;
    e.Animate();
    return;
  }
  world::PlaySE(kShellBurstSound);
  ShootFan(e, 25, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f, 6, 33);
  e.Release();
}

// Boss 108's homing missile: leaves fast along the boss's aim, slows to 1
// pixel a frame while bending toward the player, leaves a trail. It needs
// its boss.
void Behaviour223(CEnemy& e) {
  auto& heading = e.homeX;
  auto& speed = e.homeY;
  if (e.age == 0) {
    if (e.parent) heading = e.parent->aimAngle;
    e.counter = 0;
    speed = kMissileStartSpeed;
  }
  if (!(e.hp > 0 && e.age < kMissileLife && e.parent)) {
    world::SpawnEffectWithParam(0, e.x, e.y, e.direction, 0.0f);
    e.Release();
    return;
  }
  if (e.age % kTrailPeriod == 0) ShootFan(e, 53, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f, 0, 52);
  speed = std::max(speed - kMissileSlowing, kMissileLowSpeed);
  HomingTurn(e);
  e.Animate();
}

// The projectile the jointed arm's middle segment throws: its bearing is
// measured with y upward and mirrored by the segment's facing.
void Behaviour244(CEnemy& e) {
  auto& speed = e.homeX;
  if (!e.parent) {  // the segment is gone; nothing below may read it
    e.Release();
    return;
  }
  if (e.stateTimer == 0) e.angle = e.parent->angle;
  speed = std::min(speed + kArmShotAcceleration, kArmShotTopSpeed);
  e.direction = e.parent->direction;
  e.vx = CosDeg(e.angle) * speed * static_cast<float>(e.direction);
  e.vy = -SinDeg(e.angle) * speed;
  if (e.stateTimer < kArmShotLife) {
    ++e.stateTimer;
    e.Animate();
    return;
  }
  e.Release();
}

constexpr BehaviourRow kRows[] = {
    {212, Behaviour212, "the bubble boss 110 throws"}, {213, Behaviour213, "the spinner that waits, then flies off"},
    {214, Behaviour214, "boss 102's growing shot"},    {215, Behaviour215, "boss 105's short shock wave"},
    {216, Behaviour216, "boss 105's long shock wave"}, {220, Behaviour220, "boss 107's shell"},
    {223, Behaviour223, "boss 108's homing missile"},  {244, Behaviour244, "the jointed arm's projectile"},
};

}  // namespace

std::span<const BehaviourRow> ThrownObjectBehaviours() { return kRows; }
