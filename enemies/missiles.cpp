// The enemies that steer: the homing missile (302) and its silo (351), the
// homing flier (304), the swooping bombers (310, 311) that return after a
// destruction, and the bouncing wheel (312).
#include <algorithm>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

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

// The homing missile.
void Behaviour302(CEnemy& e) {
  // From the silo: launching 1 flies the launch first, 0 homes at once.
  auto& launchOffset = e.childParam;
  auto& launching = e.childParam2;
  auto& heading = e.homeX;  // HomingTurn steers these two
  auto& speed = e.homeY;
  FlinchOnHit(e);
  if (StandardDeathIfDown(e)) return;
  // Exact comparisons on purpose: any other value leaves the missile still.
  if (launching == 1.0f) {
    if (e.age == 0) {
      e.vx = CosDeg(kLaunchBaseAngle + launchOffset) * kLaunchSpeed;
      e.vy = SinDeg(kLaunchBaseAngle + launchOffset) * kLaunchSpeed;
    }
    if (e.age == kLaunchFrames) {
      e.vx = 0.0f;
      e.vy = 0.0f;
      launching = 0.0f;
      e.age = 0;
    }
  }
  if (launching == 0.0f) {
    if (e.age == 0) {
      heading = AimAtPlayer(e);
      e.counter = 0;
      speed = kMissileSpeed;
    }
    FacePlayer(e);
    HomingTurn(e);
  }
  e.Animate();
}

// The missile silo.
void Behaviour351(CEnemy& e) {
  // Handed to each missile at its construction.
  auto& childLaunchOffset = e.childParam;
  auto& childLaunching = e.childParam2;
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.counter = 0;
  }
  FacePlayer(e);
  const std::int32_t inCycle = e.age % kSiloCycle;
  if (inCycle >= kSiloFirstShot && inCycle <= kSiloLastShot && e.age % kSiloShotGap == 0 && e.IsOnScreen()) {
    childLaunchOffset = static_cast<float>(Roll(kSiloAngleSpread));
    childLaunching = 1.0f;
    e.SpawnChild(3, 2, e.x, e.y, e.direction);
  }
  e.Animate();
}

// The homing flier.
void Behaviour304(CEnemy& e) {
  auto& heading = e.homeX;  // HomingTurn steers these two
  auto& speed = e.homeY;
  FlinchOnHit(e);
  if (e.age == 0) {
    heading = AimAtPlayer(e);
    e.counter = 0;
    speed = kFlierSpeed;
  }
  FacePlayer(e);
  if (StandardDeathIfDown(e)) return;
  speed = kFlierSpeed;
  HomingTurn(e);
  e.vy += SinDeg(static_cast<float>(e.age * 3)) * 3.0f;
  e.Animate();
}

void RunBomber(CEnemy& e, const BomberKind& kind) {
  auto& hiddenFor = e.counter;  // frames left before it comes back
  auto& turning = e.phase;      // 1: it passed the player going left and turns right; 2 the other way
  FlinchOnHit(e);
  if (e.hp < 1 && hiddenFor == 0) {
    // Never released here: it hides and comes back.
    world::SpawnEffect(0, e.x, e.y, e.direction);
    world::DropItem(-1, e.x, e.y);
    e.alpha = 0;
    e.harmful = 0;
    e.shootable = 0;
    hiddenFor = kind.hiddenFrames;
    return;
  }
  if (hiddenFor > 0) {
    --hiddenFor;
    if (hiddenFor == 0) {
      e.alpha = 255;
      e.harmful = 1;
      e.shootable = 1;
      if (const auto player = world::Player()) e.x = player->x + kBomberReturnOffset;
      e.direction = -1;
      e.vx = -kBomberSpeed;
      e.hp = kind.returnHp;
    }
  }
  if (e.age == 0) {
    FacePlayer(e);
    e.stateTimer = 0;
    e.timer2 = 0;
    turning = 0;
    e.vx = kBomberSpeed * static_cast<float>(e.direction);
    e.vy = 0.0f;
  }
  e.direction = e.vx > 0.0f ? 1 : -1;
  if (const auto player = world::Player()) {
    if (e.vx < 0.0f && e.x < player->x) turning = 1;
    if (e.vx > 0.0f && e.x > player->x) turning = 2;
  }
  if (turning == 1) e.vx = std::min(e.vx + kBomberAccel, kBomberSpeed);
  if (turning == 2) e.vx = std::max(e.vx - kBomberAccel, -kBomberSpeed);
  e.vy = 2.0f * SinDeg(static_cast<float>(e.age * 2));
  if (e.age % kBomberFirePeriod == 0 && hiddenFor == 0) {
    ShootFan(e, 32, 0.0f, -24.0f, 10.0f, -90.0f, kind.fanCount, 20.0f, 4.0f, 4, 5);
  }
  ++e.stateTimer;
  e.Animate();
}

// The returning bombers (311 fires a wider fan).
void Behaviour310(CEnemy& e) { RunBomber(e, kBomber310); }
void Behaviour311(CEnemy& e) { RunBomber(e, kBomber311); }

// The bouncing wheel.
void Behaviour312(CEnemy& e) {
  FlinchOnHit(e);
  e.pivotX = 0.0f;
  e.pivotY = kWheelPivotY;
  e.angle += kWheelSpin;
  if (StandardDeathIfDown(e)) return;
  if (e.age == 0) {
    FacePlayer(e);
    e.vx = kWheelSpeedX * static_cast<float>(e.direction);
    e.vy = kWheelSpeedY;
  }
  // Each tile test on its own, so a wheel that lands against a wall still
  // bursts in the same frame.
  if (e.LandOnFloor()) e.vy = -kWheelSpeedY;
  if (e.HitCeilingPush()) e.vy = kWheelSpeedY;
  if (e.HitWallStop()) {
    // Bursts without a drop.
    world::SpawnEffect(0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {302, Behaviour302, "the homing missile"},   {304, Behaviour304, "the homing flier"},
    {310, Behaviour310, "the returning bomber"}, {311, Behaviour311, "the returning bomber with a wider fan"},
    {312, Behaviour312, "the bouncing wheel"},   {351, Behaviour351, "the missile silo"},
};

}  // namespace

std::span<const BehaviourRow> MissileBehaviours() { return kRows; }
