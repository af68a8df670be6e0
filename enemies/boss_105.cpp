// Boss 105, the fifth stage boss: arrives with its companion (object 217),
// sends a shock wave along the floor, leaps across the arena firing aimed
// lines of bullets, jumps high spinning and lands with two waves running
// both ways, and dashes along the floor bouncing once off a wall; after the
// leap and the dash it often adds a plain jump.
// Types: 105.
//
// Fields: phase the sub-step of states 12-15, never reset on entering a
// state (the dash of state 14 starts from the one the last attack left);
// counter the line's index, the dash's wall bounce, the plain jump's speed;
// work5 1 while the spinning jump is in the air (its trail).
#include <algorithm>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kShockWave = 11,
  kLeapAcross = 12,
  kSpinningJump = 13,
  kFloorDash = 14,
  kPlainJump = 15,
};

// The companion follows the boss from its first frame.
void SpawnCompanion(CEnemy& e) { e.SpawnChild(2, 17, e.x, e.y, e.direction); }

constexpr boss::StageBoss kBoss{5, 11, SpawnCompanion};

constexpr std::int16_t kAnimDashWindUp = 4;
constexpr std::int16_t kAnimShockWave = 5;
constexpr std::int16_t kAnimLanded = 8;
constexpr std::int16_t kAnimDash = 9;
constexpr std::int16_t kAnimCharge = 11;

constexpr boss::RollLink kRollLinks[] = {
    {25, kShockWave, kAnimShockWave},
    {25, kLeapAcross, boss::kAnimCrouch},
    {50, kSpinningJump, boss::kAnimStand},
    {95, kFloorDash, boss::kAnimStand},
};

// An attack that ends this way lets the next decision come on the next frame.
constexpr std::int32_t kQuickDecision = 30;
constexpr std::int32_t kPlainJumpChance = 50;

// State 11.
constexpr std::int32_t kWaveFrame = 30;
constexpr std::int32_t kShockWaveFrames = 60;

// State 12: a 56-frame jump to 448 (or 64) pixels from the view's left edge.
constexpr std::int32_t kLeapFrame = 5;
constexpr float kLeapFrames = 56.0f;
constexpr float kLeapVy = -14.0f;
constexpr float kLeapRightPoint = 448.0f;
constexpr float kLeapLeftPoint = 64.0f;
constexpr float kMiddle = 256.0f;
constexpr std::int32_t kLineFrames[] = {18, 28, 38};
constexpr std::int32_t kCrouchFrames = 6;
constexpr std::int32_t kLandedFrames = 10;  // stands until timer2 exceeds this

// State 13.
constexpr float kSpinJumpVx = 1.5f;
constexpr float kSpinJumpVy = -16.0f;
constexpr float kSpinPerFrame = 30.0f;
constexpr float kSpinPivotY = -24.0f;
constexpr std::int32_t kTrailPeriod = 5;
constexpr std::int32_t kTrailEffect = 21;
constexpr std::int32_t kSpinLandPose = 50;
constexpr std::int32_t kSpinLandFrames = 60;

// State 14.
constexpr std::int32_t kWindUpPose = 5;
constexpr std::int32_t kWindUpFrames = 10;
constexpr float kDashSpeed = 8.0f;
constexpr std::int32_t kDashFrames = 40;
constexpr std::int32_t kCoastFrames = 10;  // airborne frames before the dash falls
constexpr float kBraking = 0.5f;
constexpr std::int32_t kBrakeFrames = 30;

// State 15.
constexpr float kPlainJumpVy = -12.0f;
constexpr std::int32_t kPlainLandFrames = 5;

// Wave objects 215 (one way) and 216 (both ways) start 16 pixels ahead and
// 48 up.
constexpr float kWaveAhead = 16.0f;
constexpr float kWaveHeight = 48.0f;

// Sub-steps of the floor dash (phase).
enum DashStep : std::int32_t { kSettle = 0, kWindUp = 1, kDash = 2, kBrake = 3 };

// Ends an attack and, on a fresh roll, follows it with the plain jump.
void EndOrPlainJump(CEnemy& e, std::int32_t decisionTimer) {
  boss::StandAndEndAttack(e, decisionTimer);
  e.counter = 0;
  if (Roll(100) < kPlainJumpChance) {
    e.state = kPlainJump;
    e.stateTimer = 0;
  }
}

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (!boss::TakeRolledLink(e, kRollLinks)) boss::ShortPause(e);
}

void ShockWave(CEnemy& e) {
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    e.work1 = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.phase = 0;
    e.SetAnimation(kAnimCharge);
    e.vx = 0.0f;
    e.vy = 0.0f;
    FacePlayer(e);
  }
  if (e.stateTimer == kWaveFrame) {
    e.SetAnimation(kAnimLanded);
    world::PlaySE(se::kShotThrust);
    e.SpawnChild(2, 15, e.x + kWaveAhead * static_cast<float>(e.direction), e.y - kWaveHeight, e.direction);
  }
  if (e.stateTimer <= kShockWaveFrames) {
    ++e.stateTimer;
    return;
  }
  boss::StandAndEndAttack(e, 0);
  e.work1 = 0;
  e.phase = 0;
}

// Five single bullets from a diagonal line of points, 20 pixels apart
// forward and 10 downward, all flying parallel along the aim.
void ShootLine(CEnemy& e, float aim) {
  for (int i = 0; i < 5; ++i) {
    const float f = static_cast<float>(i);
    ShootFan(e, 21, -20.0f + 20.0f * f, -40.0f + 10.0f * f, 0.0f, aim, 1, 0.0f, 4.5f, 4, 0);
  }
}

void LeapAcross(CEnemy& e, float aim) {
  auto& inAir = e.phase;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimCrouch);
    e.timer2 = 0;
    inAir = 0;
    e.counter = 0;
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  if (e.stateTimer == kLeapFrame) {
    e.SetAnimation(boss::kAnimJump);
    const float fromLeft = e.x - ViewX();
    e.direction = fromLeft <= kMiddle ? 1 : -1;
    e.vx = e.direction > 0 ? (kLeapRightPoint - fromLeft) / kLeapFrames : -(fromLeft - kLeapLeftPoint) / kLeapFrames;
    e.vy = kLeapVy;
    e.timer2 = 0;
    inAir = 1;
  }
  if (inAir == 1) {
    // No cap and no walls, and no gravity in the take-off frame: the leap
    // makes its 56 moves and lands on the point it aims at.
    if (e.stateTimer != kLeapFrame) e.vy += kGravity;
    for (const std::int32_t frame : kLineFrames) {
      if (e.stateTimer == frame) {
        world::PlaySE(se::kGunFire);
        ShootLine(e, aim);
      }
    }
    if (e.LandOnFloor() != 0) {
      boss::LandingRule(e, kAnimLanded, kCrouchFrames);
      if (e.timer2 > kLandedFrames) {
        EndOrPlainJump(e, kQuickDecision);
        return;
      }
    }
  }
  ++e.stateTimer;
}

void SpinningJump(CEnemy& e) {
  auto& inAir = e.work5;
  if (e.stateTimer == 0) {
    FacePlayer(e);
    e.SetAnimation(kAnimCharge);
    e.timer2 = 0;
    e.phase = 1;
    e.counter = 0;
    e.vx = kSpinJumpVx * static_cast<float>(e.direction);
    e.vy = kSpinJumpVy;
    inAir = 1;
    world::PlaySE(se::kSpinAttack);
  }
  if (e.HitWall()) {
    e.vx = -e.vx;
    e.direction = static_cast<std::int8_t>(-e.direction);
  }
  if (inAir == 1 && e.stateTimer % kTrailPeriod == 0) {
    world::SpawnEffectWithParam(kTrailEffect, e.x, e.y - 16.0f, e.direction, 0.0f);
  }
  if (e.phase == 1) {
    e.vy += kGravity;
    e.pivotX = 0.0f;
    e.pivotY = kSpinPivotY;
    e.angle += kSpinPerFrame * static_cast<float>(e.direction);
    e.HitWallStop();
    if (e.LandOnFloor() != 0) {
      e.angle = 0.0f;
      inAir = 0;
      if (e.timer2 == 0) {
        const float d = static_cast<float>(e.direction);
        world::PlaySE(se::kShotThrust);
        e.SpawnChild(2, 16, e.x + kWaveAhead * d, e.y - kWaveHeight, e.direction);
        e.SpawnChild(2, 16, e.x - kWaveAhead * d, e.y - kWaveHeight, static_cast<std::int8_t>(-e.direction));
      }
      boss::LandingRule(e, kAnimLanded, kSpinLandPose + 1);  // landed while timer2 <= kSpinLandPose
      if (e.timer2 > kSpinLandFrames) {
        boss::StandAndEndAttack(e, 0);
        e.counter = 0;
        return;
      }
    }
  }
  ++e.stateTimer;
}

// The dash's set-up (a small hop away from the player) is never run: the
// dash starts from whatever sub-step the last attack left in phase.
void FloorDash(CEnemy& e) {
  auto& step = e.phase;
  auto& bounces = e.counter;
  auto& airborne = e.timer2;
  switch (step) {
    case kSettle:
      if (e.HitWall()) e.vx = -e.vx;
      e.vy += kGravity;
      if (e.LandOnFloor() != 0) {
        e.vx = 0.0f;
        e.vy = 0.0f;
        e.SetAnimation(boss::kAnimCrouch);
        step = kWindUp;
      }
      break;
    case kWindUp:
      ++e.stateTimer;
      if (e.stateTimer == kWindUpPose) e.SetAnimation(kAnimDashWindUp);
      if (e.stateTimer == kWindUpFrames) {
        step = kDash;
        e.SetAnimation(kAnimDash);
        e.vy = 0.0f;
        e.vx = kDashSpeed * static_cast<float>(e.direction);
        e.stateTimer = 0;
      }
      break;
    case kDash:
      ++e.stateTimer;
      if (e.LandOnFloor() == 0) {
        if (++airborne > kCoastFrames) e.vy += kGravity;
      } else {
        airborne = 0;
      }
      if (e.HitWall()) {
        if (bounces == 0) {
          e.vx = -e.vx;
          e.direction = static_cast<std::int8_t>(-e.direction);
          ++bounces;
        } else {
          e.vy = 0.0f;
          step = kBrake;
          e.stateTimer = 0;
        }
      }
      if (e.stateTimer == kDashFrames) {
        e.vy = 0.0f;
        step = kBrake;
        e.stateTimer = 0;
      }
      break;
    case kBrake:
    default: {
      e.SetAnimation(kAnimLanded);
      if (e.vx > 0.0f) e.vx = std::max(e.vx - kBraking, 0.0f);
      if (e.vx < 0.0f) e.vx = std::min(e.vx + kBraking, 0.0f);
      e.vy += kGravity;
      const bool grounded = e.LandOnFloor() != 0;
      if (grounded) e.vy = 0.0f;
      e.HitWallStop();
      ++e.stateTimer;
      if (e.stateTimer > kBrakeFrames && grounded) {
        step = kSettle;
        bounces = 0;
        EndOrPlainJump(e, 0);
      }
      break;
    }
  }
}

void PlainJump(CEnemy& e) {
  auto& inAir = e.phase;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimJump);
    e.timer2 = 0;
    e.counter = Roll(3);
    e.vx = static_cast<float>(e.counter + 2);  // to the right, whatever the facing
    e.vy = kPlainJumpVy;
    inAir = 1;
  }
  if (e.HitWall()) {
    e.direction = static_cast<std::int8_t>(-e.direction);
    e.vx = -e.vx;
  }
  if (inAir == 1) {
    e.vy += kGravity;
    if (e.LandOnFloor() != 0) {
      e.SetAnimation(kAnimLanded);
      e.vx = 0.0f;
      e.vy = 0.0f;
      ++e.timer2;
      if (e.timer2 > kPlainLandFrames) {
        boss::StandAndEndAttack(e, kQuickDecision);
        e.counter = 0;
        inAir = 0;
        return;
      }
    }
  }
  ++e.stateTimer;
}

// The fifth stage boss.
void Behaviour105(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  const float aim = AimAtPlayer(e);
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kShockWave:
      ShockWave(e);
      break;
    case kLeapAcross:
      LeapAcross(e, aim);
      break;
    case kSpinningJump:
      SpinningJump(e);
      break;
    case kFloorDash:
      FloorDash(e);
      break;
    case kPlainJump:
      PlainJump(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {105, Behaviour105, "the fifth stage boss, a leaper and dasher with a companion"},
};

}  // namespace

std::span<const BehaviourRow> Boss105Behaviours() { return kRows; }
