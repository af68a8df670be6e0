// Boss objects that stay with their boss and take orders from its fields.
// Types: 217 boss 105's companion, 218 and 219 boss 106's satellites, 221
// and 222 boss 107's fading shooters, 228 and 229 boss 111's orbiting
// turrets. Each ends when its boss is gone (a null parent).
//
// What they read from the boss: 217 hp, x, y, direction; 218 and 219 x, y,
// direction, work2 (1 while the boss leaves its place) and aimAngle; 228 and
// 229 hp, age and counter2 (0 hold, 1 fire, 2 leave). 228 and 229 write back:
// each lowers the boss's work2 (its turret count) by one when it goes by its
// own rule.
#include <algorithm>
#include <cmath>
#include <span>

#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

using namespace enemy_rules;

// Gone with its boss: a puff where it was.
void Vanish(CEnemy& e) {
  g_World.SpawnEffect(0, e.x, e.y, e.direction);
  e.Release();
}

// --- 217, the companion ---

constexpr std::int16_t kCompanionAttackHp = 60;  // below this the companion attacks
constexpr float kFollowBehind = 32.0f;
constexpr float kFollowAbove = 64.0f;
constexpr float kFollowSlack = 10.0f;  // closer than this on an axis, that axis holds still
constexpr float kFollowEase = 16.0f;
constexpr float kFollowTopSpeed = 8.0f;
constexpr float kPerchFromTop = 92.0f;  // the attack's point, at the view's middle
constexpr std::int32_t kCompanionShotPeriod = 10;

// The speed on one axis toward a target, or 0 within the slack.
float FollowSpeed(float from, float to) {
  if (std::abs(to - from) <= kFollowSlack) return 0.0f;
  return std::clamp((to - from) / kFollowEase, -kFollowTopSpeed, kFollowTopSpeed);
}

// Boss 105's companion: follows a point behind and above its boss, and once
// the boss is weak glides to the top middle of the view and fires a bullet
// that turns 20 degrees with every shot. Harmless and never hit.
void Behaviour217(CEnemy& e) {
  auto& attackFrames = e.stateTimer;
  e.shootable = 0;
  e.harmful = 0;
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    attackFrames = 0;
  }
  if (!e.parent) {
    Vanish(e);
    return;
  }
  const CEnemy& boss = *e.parent;
  e.vx = 0.0f;
  e.vy = 0.0f;
  if (boss.hp >= kCompanionAttackHp) {
    e.vx = FollowSpeed(e.x, boss.x - static_cast<float>(boss.direction) * kFollowBehind);
    e.vy = FollowSpeed(e.y, boss.y - kFollowAbove);
  } else {
    ++attackFrames;
    e.vx = (ViewX() + 256.0f - e.x) / kFollowEase;
    e.vy = (ViewY() + kPerchFromTop - e.y) / kFollowEase;
    if (attackFrames % kCompanionShotPeriod == 0) {
      g_World.PlaySE(se::kBossShot);
      e.ShootFan(12, 0.0f, 0.0f, 0.0f, static_cast<float>(attackFrames * 2), 1, 0.0f, 4.0f, 5, 0);
    }
  }
  e.Animate();
}

// --- 218 and 219, the satellites ---

constexpr float kCircleDegreesPerFrame = 3.0f;
constexpr float kOrbitHeight = 24.0f;  // the circle's centre above the feet it follows
constexpr std::int32_t kOrbitRadius = 45;
constexpr std::int32_t kDriftingRadius = 120;  // 219's circle once left behind
constexpr std::int32_t kLeftBehindAge = 31;    // younger satellites stay with the boss
constexpr float kDriftSpeed = 1.5f;

// What tells the two satellites apart once left behind.
struct Satellite {
  bool drifts;  // 219: the centre drifts along the boss's aim, not sideways
  std::int32_t leftBehindRadius;
};
constexpr Satellite kSideSatellite{false, kOrbitRadius};
constexpr Satellite kAimSatellite{true, kDriftingRadius};

void Orbit(CEnemy& e, const Satellite& s) {
  auto& radius = e.counter2;
  auto& leftBehind = e.work5;  // 0 orbiting the boss, else the side the boss faced
  if (!e.parent) {
    Vanish(e);
    return;  // nothing below may read the boss
  }
  const CEnemy& boss = *e.parent;
  if (e.age == 0) {
    radius = 0;
    e.homeX = 0.0f;
    e.homeY = 0.0f;
    e.angle = 0.0f;
    leftBehind = 0;
    if (s.drifts) e.counter = 0;
  }
  // The side satellite adds counter, which nothing sets.
  float a = kCircleDegreesPerFrame * static_cast<float>(e.age * e.direction);
  if (!s.drifts) a += static_cast<float>(e.counter);
  if (leftBehind == 0) {
    radius = std::min(radius + 2, kOrbitRadius);
    e.x = boss.x + CosDeg(a) * static_cast<float>(radius);
    e.y = boss.y - kOrbitHeight + SinDeg(a) * static_cast<float>(radius);
    if (boss.work2 == 1 && e.age >= kLeftBehindAge) {
      leftBehind = boss.direction;
      e.homeX = boss.x;
      e.homeY = boss.y;
      if (s.drifts) e.aimAngle = boss.aimAngle;
    }
  } else {
    radius = std::min(radius + 1, s.leftBehindRadius);
    e.x = e.homeX + CosDeg(a) * static_cast<float>(radius);
    e.y = e.homeY - kOrbitHeight + SinDeg(a) * static_cast<float>(radius);
    if (s.drifts) {
      e.homeX += CosDeg(e.aimAngle) * kDriftSpeed;
      e.homeY += SinDeg(e.aimAngle) * kDriftSpeed;
    } else {
      e.homeX += kDriftSpeed * static_cast<float>(leftBehind);
    }
  }
  e.Animate();
}

// Boss 106's lower-level satellite: circles the boss; left behind when the
// boss leaves, its circle drifts toward the side the boss faced.
void Behaviour218(CEnemy& e) { Orbit(e, kSideSatellite); }
// Boss 106's upper-level satellite: as 218, but left behind it drifts along
// the boss's aim and its circle widens to 120.
void Behaviour219(CEnemy& e) { Orbit(e, kAimSatellite); }

// --- 221 and 222, the fading shooters ---

constexpr std::uint8_t kShooterAlpha = 128;
constexpr std::int32_t kShooterFirstShot = 60;
constexpr std::int32_t kShooterShotPeriod = 5;
constexpr std::int32_t kShooterShots = 10;
constexpr std::int32_t kShooterFadeAfter = 100;
constexpr std::uint8_t kFadeStep = 5;

// Ten shots from 10 pixels right of the shooter, whatever its facing (the
// facing is applied twice), `below` degrees under the vertical ahead; then
// it fades out.
void FadingShooter(CEnemy& e, float below, bool sounds) {
  auto& shots = e.counter;
  if (e.age == 0) {
    e.alpha = kShooterAlpha;
    shots = 0;
  }
  if (e.age >= kShooterFirstShot && e.age % kShooterShotPeriod == 0 && shots < kShooterShots) {
    const float d = static_cast<float>(e.direction);
    e.ShootFan(24, d * 10.0f, -16.0f, 0.0f, 90.0f - d * below, 1, 0.0f, 5.0f, 4, 0);
    if (sounds) g_World.PlaySE(se::kGunFire);
    ++shots;
  }
  if (e.age > kShooterFadeAfter) {
    if (e.alpha < 6) {
      e.Release();
      return;
    }
    e.alpha = static_cast<std::uint8_t>(e.alpha - kFadeStep);
  }
  e.Animate();
}

// Boss 107's shallow shooter: ten silent shots 20 degrees below the
// horizontal ahead.
void Behaviour221(CEnemy& e) { FadingShooter(e, 70.0f, false); }
// Boss 107's steep shooter: ten shots 45 degrees below the horizontal ahead,
// each with a sound.
void Behaviour222(CEnemy& e) { FadingShooter(e, 45.0f, true); }

// --- 228 and 229, the orbiting turrets ---

enum TurretStep : std::int32_t { kFadingIn = 0, kHolding = 1, kFiring = 2, kDying = 3, kLeaving = 4 };
enum TurretCommand : std::int32_t { kHold = 0, kFire = 1, kLeave = 2 };

constexpr std::int32_t kTurretRadius = 200;  // reached in 100 frames
constexpr float kTurretCentreFromTop = 272.0f;
constexpr std::int32_t kTurretFirePeriod = 90;
constexpr std::int32_t kTurretFireAt = 60;
constexpr float kTurretSpin = 20.0f;
constexpr std::int32_t kLeaveSpinFrames = 120;
constexpr std::int32_t kLeaveOffScreenAfter = 300;
constexpr std::int16_t kAnimHold = 1;
constexpr std::int16_t kAnimFire = 2;
constexpr std::int16_t kAnimDie = 3;

struct TurretFan {
  std::int32_t pattern;
  float turn;  // added to the boss's age for the centre
  std::int32_t count;
  float step;
};
struct Turret {
  float orbitTurn;  // added to the boss's age for the place on the circle
  TurretFan fans[2];
  float leaveSpin;
  float leaveSpeed;
};
constexpr Turret kTurret228{180.0f, {{8, 0.0f, 2, 30.0f}, {36, 180.0f, 4, 20.0f}}, 20.0f, 3.0f};
constexpr Turret kTurret229{0.0f, {{51, 180.0f, 3, 30.0f}, {52, 0.0f, 6, 20.0f}}, 30.0f, 7.0f};

// One of the two turrets circling the middle of the arena on opposite
// sides: fades in, holds, fires or leaves as the boss commands, and fades
// out when it or the boss is beaten. Sub-steps run in order, so a step
// entered this frame runs at once (except the end of the fade-in).
void OrbitingTurret(CEnemy& e, const Turret& t) {
  auto& radius = e.counter;
  auto& dying = e.counter2;
  auto& step = e.phase;
  auto& leaveFrames = e.timer2;
  if (e.age == 0) {
    radius = 0;
    dying = 0;
    step = kFadingIn;
    e.stateTimer = 0;
    leaveFrames = 0;
    e.alpha = 0;
    e.angle = 0.0f;
  }
  e.pivotX = 0.0f;
  e.pivotY = -24.0f;
  radius = std::min(radius + 2, kTurretRadius);
  e.FacePlayer();
  if (!e.parent) {
    Vanish(e);
    return;
  }
  CEnemy& boss = *e.parent;
  if (!(e.hp > 0 && boss.hp > 0) && dying == 0) {
    g_World.SpawnEffect(0, e.x, e.y, e.direction);
    e.SetAnimation(kAnimDie);
    e.stateTimer = 0;
    leaveFrames = 0;
    radius = 0;
    dying = 1;
    step = kDying;
  }
  const float theta = static_cast<float>(boss.age) + t.orbitTurn;
  const float px = ViewX() + 256.0f + CosDeg(theta) * static_cast<float>(radius);
  const float py = ViewY() + kTurretCentreFromTop + SinDeg(theta) * static_cast<float>(radius);
  if (step == kFadingIn) {
    e.x = px;
    e.y = py;
    if (e.alpha >= 250) {
      e.alpha = 255;
      step = kHolding;
      e.SetAnimation(kAnimHold);
      return;
    }
    e.alpha = static_cast<std::uint8_t>(e.alpha + kFadeStep);
  }
  if (step == kHolding) {
    e.x = px;
    e.y = py;
    e.SetAnimation(kAnimHold);
    if (boss.counter2 == kFire) step = kFiring;
    if (boss.counter2 == kLeave) step = kLeaving;
    e.angle = 0.0f;
  }
  if (step == kFiring) {
    e.x = px;
    e.y = py;
    e.SetAnimation(kAnimFire);
    e.angle += kTurretSpin;
    if (e.age % kTurretFirePeriod == kTurretFireAt) {
      for (const TurretFan& f : t.fans) {
        e.ShootFan(f.pattern, 0.0f, -16.0f, 15.0f, static_cast<float>(boss.age) + f.turn, f.count, f.step, 3.0f, 4, 0);
      }
    }
    if (boss.counter2 == kHold) {
      step = kHolding;
      e.SetAnimation(kAnimHold);
    }
  }
  if (step == kDying) {
    e.harmful = 0;
    e.shootable = 0;
    if (e.alpha < 6) {
      e.alpha = 0;
      --boss.work2;
      e.Release();
      return;
    }
    e.alpha = static_cast<std::uint8_t>(e.alpha - kFadeStep);
  }
  if (step == kLeaving) {
    e.angle += t.leaveSpin;
    ++leaveFrames;
    if (leaveFrames == kLeaveSpinFrames) {
      // Shoots itself at where the player is now.
      const float aim = e.AimAtPlayer();
      e.aimAngle = aim;
      e.homeX = aim;
      e.direction = 1;
      e.vx = CosDeg(aim) * t.leaveSpeed;
      e.vy = SinDeg(aim) * t.leaveSpeed;
    }
    if (!e.IsOnScreen() && leaveFrames > kLeaveOffScreenAfter) {
      --boss.work2;
      e.Release();
      return;
    }
  }
  if (e.hit) e.invincible = kOrdinaryInvincibility;
  e.Animate();
}

// Boss 111's first turret: two fans of 2 and 4 bullets every 90 frames.
void Behaviour228(CEnemy& e) { OrbitingTurret(e, kTurret228); }
// Boss 111's second turret, opposite the first: fans of 3 and 6, and it
// leaves faster.
void Behaviour229(CEnemy& e) { OrbitingTurret(e, kTurret229); }

constexpr BehaviourRow kRows[] = {
    {217, Behaviour217, "boss 105's companion"},
    {218, Behaviour218, "boss 106's lower satellite"},
    {219, Behaviour219, "boss 106's upper satellite"},
    {221, Behaviour221, "boss 107's shallow fading shooter"},
    {222, Behaviour222, "boss 107's steep fading shooter"},
    {228, Behaviour228, "boss 111's first orbiting turret"},
    {229, Behaviour229, "boss 111's second orbiting turret"},
};

}  // namespace

std::span<const BehaviourRow> CompanionBehaviours() { return kRows; }
