// Platforms and lifts: enemies the player stands on and that carry him along.
// Types: 13 the rolling platform, 45 the cart, 51 the circler that leaves a
// platform behind, 53 the circling platform, 57 the crusher block, 58 the
// shuttle, 315 and 316 the timed fallers, 325 the lift, 338 and 345 the
// crumbling platform. All but 13 and 51 ignore their hit points.
//
// Where a routine is a sequence of phases, each frame runs the step of the
// phase it started in: a change of phase takes effect on the next frame.
#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {
using namespace enemy_rules;

// The lift stops once its feet pass above this world height: where the lift
// shafts of the stages end. A stage without a shaft crossing it has its lift
// arrive on the first frame of the ride.
constexpr float kLiftArrivalY = 1856.0f;
constexpr float kLiftRideShake = 3.0f;
constexpr float kLiftArrivalShake = 7.0f;
constexpr std::int32_t kLiftShakeFrame = 60;
// The lift's climb: from these frames of the ride on, this speed.
struct LiftGear {
  std::int32_t after;
  float vy;
};
constexpr LiftGear kLiftGears[] = {{120, -2.0f}, {150, -4.0f}, {180, -8.0f}};
constexpr std::int32_t kLiftStartAfter = 90;  // tested before the count: the climb starts on frame 92

constexpr float kRollerPivotY = -29.0f;
constexpr float kRollerSpinPerFrame = 10.0f;
constexpr float kRollerGravity = 0.2f;
constexpr float kRollerMaxFall = 9.0f;
constexpr float kRollerSpeed = 2.0f;

constexpr float kCircleRadius = 70.0f;
constexpr std::int32_t kCirclerShotCycle = 240;
constexpr std::int32_t kCirclerShotAt = 64;
constexpr int kPlatformBank = 0;
constexpr int kCirclingPlatformIndex = 53;

constexpr float kCrusherReach = 80.0f;
constexpr std::int32_t kCrusherRestFrames = 30;  // rises once the count exceeds this
constexpr std::int32_t kCrusherHomeFrames = 30;  // armed again once the count exceeds this
constexpr float kCrusherRiseSpeed = -2.0f;

constexpr std::int32_t kShuttleWait = 60;  // leaves once the count exceeds this
constexpr float kShuttleSpeed = 3.0f;

constexpr std::int32_t kFallerSinksFrom = 241;
constexpr float kFallerSinkSpeed = 2.0f;

constexpr std::int32_t kCrumbleDelay = 25;  // falls once the count exceeds this
constexpr float kCrumbleGravity = 0.5f;

// The rolling platform: turns about its middle and rolls along floors, back
// at walls.
void Behaviour013(CEnemy& e) {
  auto& roll = e.counter;  // +1 or -1
  e.pivotX = 0.0f;         // it spins even while it dies
  e.pivotY = kRollerPivotY;
  e.angle += static_cast<float>(roll) * kRollerSpinPerFrame;
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 1) {
    roll = e.direction;
  } else {
    e.vy += kRollerGravity;
  }
  if (e.HitWallStop()) roll = -roll;
  e.HitCeilingPush();
  e.vx = e.LandOnFloor() != 0 ? kRollerSpeed * static_cast<float>(roll) : 0.0f;
  if (e.vy > kRollerMaxFall) e.vy = kRollerMaxFall;
  CarryPlayer(e);
  e.Animate();
}

// The cart: waits until stood on, then rolls right for good until a wall.
void Behaviour045(CEnemy& e) {
  auto& rolling = e.phase;                // 1 once it has started to roll
  e.invincible = kOrdinaryInvincibility;  // shots always pass it by
  e.vy = 0.0f;
  if (e.age == 0) {
    e.vx = 0.0f;
    rolling = 0;
  }
  if (e.vx != 0.0f && rolling == 0) {
    e.SetAnimation(1);
    rolling = 1;
  }
  e.direction = 1;
  if (e.HitWallStop()) e.SetAnimation(0);
  if (e.stoodOn == 1) {
    e.vx = 1.0f;
    e.HitWallStop();
    CarryPlayer(e);
  }
  e.Animate();
}

// The circler: flies round a circle and, destroyed, leaves a circling
// platform in its place and goes on circling harmlessly.
void Behaviour051(CEnemy& e) {
  auto& deathHandled = e.counter;
  if (e.hp < 1) {
    if (deathHandled == 0) {
      world::SpawnEffect(0, e.x, e.y, e.direction);
      world::DropItem(-1, e.x, e.y);
      e.SpawnChild(kPlatformBank, kCirclingPlatformIndex, e.homeX, e.homeY, e.direction);
      deathHandled += 1;
      return;
    }
    e.SetAnimation(0);
    e.harmful = 0;
    e.shootable = 0;
  }
  if (e.age == 0) {
    deathHandled = 0;
    FacePlayer(e);
    e.homeX = e.x - kCircleRadius;  // the spawn point is the circle's right end
    e.homeY = e.y;
    e.SetAnimation(1);
  }
  const float a = static_cast<float>(e.age);
  e.x = e.homeX + CosDeg(a) * kCircleRadius;
  e.y = e.homeY + SinDeg(a) * kCircleRadius;
  if (e.age % kCirclerShotCycle == kCirclerShotAt) {
    const float ahead = e.direction < 0 ? 180.0f : 0.0f;
    world::SpawnEnemyBullet(0, e.x + static_cast<float>(e.direction) * 38.0f, e.y - 24.0f, 5.0f, ahead, 2, 0);
  }
  FlinchOnHit(e);
  e.Animate();
}

// The circling platform: goes round its spawn point, in step with the
// circler that left it.
void Behaviour053(CEnemy& e) {
  auto& doubleAngle = e.stateTimer;  // twice the circle angle in degrees
  if (e.age == 0) {
    e.homeX = e.x;
    e.homeY = e.y;
    if (e.parent) doubleAngle = e.parent->age * 2;
    e.SetAnimation(1);
  }
  // The velocity that puts it on the circle point after this frame's move.
  const float a = static_cast<float>(doubleAngle) * 0.5f;
  e.vx = e.homeX + CosDeg(a) * kCircleRadius - e.x;
  e.vy = e.homeY + SinDeg(a) * kCircleRadius - e.y;
  doubleAngle += 2;
  CarryPlayer(e);
  e.Animate();
}

// The crusher block: drops when the player passes under it, rests, rises
// home and waits before it is armed again.
void Behaviour057(CEnemy& e) {
  auto& homeHeight = e.homeX;
  auto& floorFrames = e.stateTimer;
  auto& homeFrames = e.timer2;
  if (e.age == 0) {
    e.counter = 0;
    e.phase = 0;
    floorFrames = 0;
    homeFrames = 0;
    homeHeight = e.y;
  }
  switch (e.phase) {
    case 0:  // armed
      if (const auto player = world::Player()) {
        const float dx = e.x - player->x;
        if (dx > -kCrusherReach && dx < kCrusherReach) e.phase = 1;
      }
      break;
    case 1:  // falling
      e.vy += 1.0f;
      if (e.LandOnFloor() != 0) {
        world::PlaySE(se::kShotHit);
        e.phase = 2;
        e.vy = 0.0f;
      }
      break;
    case 2:  // resting, then rising
      floorFrames += 1;
      if (floorFrames > kCrusherRestFrames) {
        e.vy = kCrusherRiseSpeed;
        if (e.y <= homeHeight) {
          e.y = homeHeight;
          e.vy = 0.0f;
          homeFrames += 1;
        }
        if (homeFrames > kCrusherHomeFrames) {
          homeFrames = 0;
          floorFrames = 0;
          e.phase = 0;
        }
      }
      break;
    default:
      break;
  }
  CarryPlayer(e);
  e.Animate();
}

// The shuttle: back and forth between two walls with a wait at each end.
void Behaviour058(CEnemy& e) {
  auto& wait = e.stateTimer;
  if (e.age == 0) {
    e.stateTimer = e.timer2 = e.counter = e.counter2 = e.phase = 0;
    e.vx = e.vy = 0.0f;
  }
  switch (e.phase) {
    case 0:  // waiting left
    case 2:  // waiting right
      wait += 1;
      if (wait > kShuttleWait) {
        e.phase += 1;
        wait = 0;
      }
      break;
    case 1:  // moving right
      e.vx = kShuttleSpeed;
      if (e.HitWallStop()) {
        e.phase = 2;
        e.vx = 0.0f;
      }
      break;
    case 3:  // moving left
      e.vx = -kShuttleSpeed;
      if (e.HitWallStop()) {
        e.phase = 0;
        e.vx = 0.0f;
      }
      break;
    default:
      break;
  }
  CarryPlayer(e);
  e.Animate();
}

// The timed faller (also type 316): hangs for 241 frames, then sinks for good.
void Behaviour315(CEnemy& e) {
  if (e.age == 0) e.direction = 1;
  if (e.age >= kFallerSinksFrom) e.vy = kFallerSinkSpeed;
  CarryPlayer(e);
  e.Animate();
}

// The lift: the first time the player stands on it, it takes his controls,
// shakes, climbs faster and faster and gives them back where the shaft ends.
void Behaviour325(CEnemy& e) {
  auto& ride = e.timer2;  // frames since the player first stood on it
  if (e.age == 0) {
    e.vx = 0.0f;
    e.phase = 0;
    ride = 0;
  }
  if (e.phase == 1) {
    // Renewed every frame, so nothing else gives control back mid-ride.
    e.TakeInput();
    if (ride > kLiftStartAfter) e.vy = -1.0f;
    ride += 1;
    if (ride == kLiftShakeFrame) world::SetShake(kLiftRideShake);
    for (const LiftGear& gear : kLiftGears) {
      if (ride > gear.after) e.vy = gear.vy;
    }
    if (e.y < kLiftArrivalY) {
      e.GiveInputBack();
      e.vy = 0.0f;
      e.phase = 2;
      world::SetShake(kLiftArrivalShake);
    }
  }
  if (e.phase == 2) e.vy = 0.0f;  // the ride happens once
  e.direction = 1;
  if (e.stoodOn == 1) {
    if (e.phase == 0) e.phase = 1;
    e.HitWallStop();
    CarryPlayer(e);
  }
  e.Animate();
}

// The crumbling platform (also type 345): falls a little after the player
// steps on it and breaks on the floor.
void Behaviour338(CEnemy& e) {
  auto& steppedOn = e.counter;
  auto& sinceStep = e.counter2;
  if (e.age == 0) {
    steppedOn = sinceStep = e.stateTimer = e.timer2 = 0;
    e.vx = e.vy = 0.0f;
  }
  if (e.LandOnFloor() != 0) {
    world::SpawnEffect(0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  if (e.stoodOn == 1) {
    steppedOn = 1;
    CarryPlayer(e);
  }
  if (steppedOn != 0) {
    sinceStep += 1;
    if (sinceStep > kCrumbleDelay) e.vy += kCrumbleGravity;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {13, Behaviour013, "the rolling platform"},
    {45, Behaviour045, "the cart"},
    {51, Behaviour051, "the circler"},
    {53, Behaviour053, "the circling platform"},
    {57, Behaviour057, "the crusher block"},
    {58, Behaviour058, "the shuttle"},
    {315, Behaviour315, "the timed faller"},
    {316, Behaviour315, "the timed faller"},
    {325, Behaviour325, "the lift"},
    {338, Behaviour338, "the crumbling platform"},
    {345, Behaviour338, "the crumbling platform"},
};
}  // namespace

std::span<const BehaviourRow> PlatformBehaviours() { return kRows; }
