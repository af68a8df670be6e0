// The enemies that steer: the homing missile (302) and its silo (351), the
// homing flier (304), the swooping bombers (310, 311) that return after a
// destruction, and the bouncing wheel (312).
#include <algorithm>

#include "enemies/enemy_common.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/world.h"

using namespace enemy_rules;

namespace {

constexpr float kMissileSpeed = 1.0f;
constexpr float kFlierSpeed = 1.75f;
// The silo's launch: 12 pixels a frame for 45 frames, up and a little left
// (offset 0) to up and a little right (offset 29).
constexpr float kLaunchSpeed = 12.0f;
constexpr float kLaunchBaseAngle = -105.0f;
constexpr std::int32_t kLaunchFrames = 45;
constexpr std::int32_t kSiloCycle = 420;
constexpr std::int32_t kSiloFirstShot = 60;
constexpr std::int32_t kSiloLastShot = 120;
constexpr std::int32_t kSiloShotGap = 20;
constexpr std::uint32_t kSiloAngleSpread = 30;

// The two bombers differ only in these.
struct BomberKind {
  std::int32_t hiddenFrames;
  std::int16_t returnHp;
  std::int32_t fanCount;
};
constexpr BomberKind kBomber310{420, 50, 4};
constexpr BomberKind kBomber311{480, 60, 6};
constexpr float kBomberSpeed = 4.0f;
constexpr float kBomberAccel = 0.05f;
constexpr float kBomberReturnOffset = 512.0f;
constexpr std::int32_t kBomberFirePeriod = 90;

constexpr float kWheelSpeedX = 4.0f;
constexpr float kWheelSpeedY = 6.5f;
constexpr float kWheelSpin = 10.0f;
constexpr float kWheelPivotY = -16.0f;

}  // namespace

// Turns the heading (homeX) one degree a frame toward the player and flies
// along it at speed homeY.
void CEnemy::HomingTurn() {
  aimAngle = AimAtPlayer();
  counter2 = HomingDifference(homeX, aimAngle);
  if (counter2 > 2) homeX -= 1.0f;
  if (counter2 < -2) homeX += 1.0f;
  vx = CosDeg(homeX) * homeY;
  vy = SinDeg(homeX) * homeY;
}

void CEnemy::Behaviour302() {
  if (hit) invincible = kOrdinaryInvincibility;
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  // Exact comparisons on purpose: any other value leaves the missile still.
  if (childParam2 == 1.0f) {
    if (age == 0) {
      vx = CosDeg(kLaunchBaseAngle + childParam) * kLaunchSpeed;
      vy = SinDeg(kLaunchBaseAngle + childParam) * kLaunchSpeed;
    }
    if (age == kLaunchFrames) {
      vx = 0.0f;
      vy = 0.0f;
      childParam2 = 0.0f;
      age = 0;
    }
  }
  if (childParam2 == 0.0f) {
    if (age == 0) {
      homeX = AimAtPlayer();
      counter = 0;
      homeY = kMissileSpeed;
    }
    FacePlayer();
    HomingTurn();
  }
  Animate();
}

void CEnemy::Behaviour351() {
  if (age == 0) {
    vx = 0.0f;
    vy = 0.0f;
    counter = 0;
  }
  FacePlayer();
  const std::int32_t inCycle = age % kSiloCycle;
  if (inCycle >= kSiloFirstShot && inCycle <= kSiloLastShot && age % kSiloShotGap == 0 && IsOnScreen()) {
    childParam = static_cast<float>(Roll(kSiloAngleSpread));
    childParam2 = 1.0f;
    SpawnChild(3, 2, x, y, direction);
  }
  Animate();
}

void CEnemy::Behaviour304() {
  if (hit) invincible = kOrdinaryInvincibility;
  if (age == 0) {
    homeX = AimAtPlayer();
    counter = 0;
    homeY = kFlierSpeed;
  }
  FacePlayer();
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  homeY = kFlierSpeed;
  HomingTurn();
  vy += SinDeg(static_cast<float>(age * 3)) * 3.0f;
  Animate();
}

namespace {

void RunBomber(CEnemy& e, const BomberKind& kind) {
  if (e.hit) e.invincible = kOrdinaryInvincibility;
  if (e.hp < 1 && e.counter == 0) {
    // Never released here: it hides and comes back.
    g_World.SpawnEffect(0, e.x, e.y, e.direction);
    g_World.DropItem(-1, e.x, e.y);
    e.alpha = 0;
    e.harmful = 0;
    e.shootable = 0;
    e.counter = kind.hiddenFrames;
    return;
  }
  if (e.counter > 0) {
    --e.counter;
    if (e.counter == 0) {
      e.alpha = 255;
      e.harmful = 1;
      e.shootable = 1;
      if (const CPlayer* player = g_World.player.get()) e.x = player->x + kBomberReturnOffset;
      e.direction = -1;
      e.vx = -kBomberSpeed;
      e.hp = kind.returnHp;
    }
  }
  if (e.age == 0) {
    e.FacePlayer();
    e.stateTimer = 0;
    e.timer2 = 0;
    e.phase = 0;
    e.vx = kBomberSpeed * static_cast<float>(e.direction);
    e.vy = 0.0f;
  }
  e.direction = e.vx > 0.0f ? 1 : -1;
  if (const CPlayer* player = g_World.player.get()) {
    if (e.vx < 0.0f && e.x < player->x) e.phase = 1;
    if (e.vx > 0.0f && e.x > player->x) e.phase = 2;
  }
  if (e.phase == 1) e.vx = std::min(e.vx + kBomberAccel, kBomberSpeed);
  if (e.phase == 2) e.vx = std::max(e.vx - kBomberAccel, -kBomberSpeed);
  e.vy = 2.0f * SinDeg(static_cast<float>(e.age * 2));
  if (e.age % kBomberFirePeriod == 0 && e.counter == 0) {
    e.ShootFan(32, 0.0f, -24.0f, 10.0f, -90.0f, kind.fanCount, 20.0f, 4.0f, 4, 5);
  }
  ++e.stateTimer;
  e.Animate();
}

}  // namespace

void CEnemy::Behaviour310() { RunBomber(*this, kBomber310); }
void CEnemy::Behaviour311() { RunBomber(*this, kBomber311); }

void CEnemy::Behaviour312() {
  if (hit) invincible = kOrdinaryInvincibility;
  pivotX = 0.0f;
  pivotY = kWheelPivotY;
  angle += kWheelSpin;
  if (hp <= 0) {
    StandardDeath();
    return;
  }
  if (age == 0) {
    FacePlayer();
    vx = kWheelSpeedX * static_cast<float>(direction);
    vy = kWheelSpeedY;
  }
  if (LandOnFloor()) {
    vy = -kWheelSpeedY;
  } else if (HitCeilingPush()) {
    vy = kWheelSpeedY;
  } else if (HitWallStop()) {
    // Bursts without a drop.
    g_World.SpawnEffect(0, x, y, direction);
    Release();
  } else {
    Animate();
  }
}
