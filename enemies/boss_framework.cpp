// The stage-boss skeleton: first frame, defeat, entrance, decision helpers,
// the jump cycle and the hop back (see boss_framework.h).
#include "enemies/boss_framework.h"

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"

namespace boss {
namespace {

using namespace enemy_rules;

constexpr std::int32_t kDefeatSound = se::kDeath;
constexpr std::int32_t kDebrisEffect = 24;
constexpr float kDebrisHeight = 24.0f;
// Eight pieces at 45-degree steps, then four whose angle of 360 or more
// makes the debris move at half speed along the axes.
constexpr float kDebrisAngles[] = {0.0f,   45.0f,  90.0f,  135.0f, 180.0f, 225.0f,
                                   270.0f, 315.0f, 720.0f, 810.0f, 900.0f, 990.0f};
constexpr std::int32_t kClearItem = 11;
constexpr std::int32_t kBossRushItem = 0;
constexpr std::int32_t kBossRushStage = 10;
constexpr std::uint32_t kBossRushBosses = 8;
constexpr std::int32_t kFinalWarpPoint = 17;
constexpr std::int32_t kFinalRestartPoint = 3;

constexpr std::int32_t kCrouchFrames = 6;     // grounded frames shown crouching
constexpr std::int32_t kGroundedFrames = 10;  // a jump cycle stands until timer2 exceeds this
constexpr float kHopBackVx = -4.0f;
constexpr float kHopBackVy = -9.0f;

constexpr float kRunSpeed = 2.5f;
constexpr std::int32_t kRunTurnPeriod = 20;  // frames of age between chances to turn
constexpr float kTurnLeftBeyond = 300.0f;    // from the view's left edge
constexpr float kTurnRightBefore = 200.0f;
constexpr std::int32_t kTurnChance = 20;

// The entrance's steps (phase).
enum EntranceStep : std::int32_t { kLanded = 0, kCrouching = 1, kPosing = 2, kHolding = 3, kGaugeAttached = 4 };

}  // namespace

bool StageBossPrologue(CEnemy& e, const StageBoss& b) {
  if (e.age == 0) {
    world::PlayBGM(kBossMusic);
    e.TakeInput();
    world::SetEventObjectsEnabled(0);
    if (b.firstFrame) b.firstFrame(e);
  }
  if (e.hp <= 0) {
    StageBossDefeat(e, b);
    return false;
  }
  if (e.hit) e.invincible = kBossInvincibility;
  return true;
}

void StageBossDefeat(CEnemy& e, const StageBoss& b) {
  world::SetEventObjectsEnabled(1);
  // A boss beaten during its entrance never reached the step that gives the
  // input back; without this the player would stay frozen for good.
  e.GiveInputBack();
  world::PlaySE(kDefeatSound);
  world::StopBGM();
  e.DetachBossGauge();
  for (const float angle : kDebrisAngles) {
    world::SpawnEffectWithParam(kDebrisEffect, e.x, e.y - kDebrisHeight, e.direction, angle);
  }
  if (world::StageNumber() == kBossRushStage) {
    world::DropItem(kBossRushItem, e.x, e.y);
    ++world::BossRushCount();
    world::BossBeaten() = 1;
    world::SetWarpLink(b.door, -1);
    if (world::BossRushCount() >= kBossRushBosses) {
      world::SetWarpLink(static_cast<std::int32_t>(kBossRushBosses) + b.door, kFinalWarpPoint);
      world::SetRestartPoint(kFinalRestartPoint);
    }
  } else {
    world::DropItem(kClearItem, e.x, e.y);
  }
  e.Release();
}

void Entrance(CEnemy& e) {
  auto& step = e.phase;
  auto& stepFrames = e.timer2;
  e.HitWallStop();
  e.HitCeilingPush();
  if (e.stateTimer == 0) e.SetAnimation(kAnimJump);
  if (e.LandOnFloor() == 0) {
    Fall(e);
    ++e.stateTimer;
    return;
  }
  FacePlayer(e);
  switch (step) {
    case kLanded:
      e.SetAnimation(kAnimCrouch);
      step = kCrouching;
      stepFrames = 0;
      break;
    case kCrouching:
      if (++stepFrames >= kEntranceCrouchFrames) {
        e.SetAnimation(kAnimSummon);
        step = kPosing;
        stepFrames = 0;
      }
      break;
    case kPosing:
      if (++stepFrames >= kEntrancePoseFrames) {
        e.SetAnimation(kAnimEntranceEnd);
        step = kHolding;
        stepFrames = 0;
      }
      break;
    case kHolding:
      if (++stepFrames >= kEntranceEndFrames) {
        e.GiveInputBack();
        e.AttachBossGauge();
        step = kGaugeAttached;
      }
      break;
    default:  // the first update after the gauge filled
      e.SetAnimation(kAnimStand);
      e.state = kDecisionState;
      e.stateTimer = 0;
      e.timer2 = 0;
      e.phase = 0;
      e.counter = 0;
      break;
  }
}

bool DecisionWaiting(CEnemy& e, std::int32_t wait) {
  FacePlayer(e);
  e.vx = 0.0f;
  e.vy = 0.0f;
  if (e.stateTimer < wait) {
    ++e.stateTimer;
    return true;
  }
  return false;
}

void StartAttack(CEnemy& e, std::int32_t state, std::int16_t animation) {
  e.SetAnimation(animation);
  e.state = state;
  e.stateTimer = 0;
}

void ShortPause(CEnemy& e) { e.stateTimer = kShortPauseTimer; }

bool TakeRolledLink(CEnemy& e, std::span<const RollLink> links) {
  for (const RollLink& link : links) {
    if (Roll(100) < link.below) {
      StartAttack(e, link.state, link.animation);
      return true;
    }
  }
  return false;
}

void EndAttack(CEnemy& e, std::int32_t startTimer) {
  e.state = kDecisionState;
  e.stateTimer = startTimer;
  e.timer2 = 0;
}

void StandAndEndAttack(CEnemy& e, std::int32_t startTimer) {
  e.SetAnimation(kAnimStand);
  EndAttack(e, startTimer);
}

bool FallAndLand(CEnemy& e) {
  Fall(e);
  return e.LandOnFloor() != 0;
}

void LandingRule(CEnemy& e) { LandingRule(e, kAnimCrouch, kCrouchFrames); }

void LandingRule(CEnemy& e, std::int16_t crouch, std::int32_t crouchFrames) {
  e.SetAnimation(e.timer2 < crouchFrames ? crouch : kAnimStand);
  e.vx = 0.0f;
  e.vy = 0.0f;
  ++e.timer2;
}

std::int32_t JumpCycle(CEnemy& e, const JumpAttack& attack) {
  auto& jumpsLeft = e.work5;
  auto& pendingShot = e.phase;
  auto& hangFrames = e.work1;
  if (e.stateTimer == 0) {
    // Standing on the first frame: the landing rule runs at once.
    e.timer2 = 0;
    jumpsLeft = attack.jumps(e);
  } else if (attack.hangs && hangFrames > 0) {
    e.vy = 0.0f;
    --hangFrames;
  } else {
    Fall(e);
    if (!attack.hangs && e.HitWall()) e.vx = -e.vx;
  }
  if (e.LandOnFloor() != 0) LandingRule(e);
  if (e.timer2 > kGroundedFrames) {
    if (jumpsLeft <= 0) {
      StandAndEndAttack(e, attack.endTimer);
      ++e.stateTimer;
      return kJumpsOver;
    }
    e.SetAnimation(kAnimJump);
    FacePlayer(e);
    const Jump jump = attack.takeOff(e);
    e.vx = jump.vx;
    e.vy = jump.vy;
    e.timer2 = 0;
    --jumpsLeft;
    pendingShot = jump.mode;
  }
  ++e.stateTimer;
  // Jump speeds are multiples of 0.5, so the rise passes through 0 exactly.
  if (pendingShot == 0 || e.vy != 0.0f) return 0;
  const std::int32_t mode = pendingShot;
  pendingShot = 0;
  return mode;
}

float RolledJumpVx(CEnemy& e) {
  const float d = static_cast<float>(e.direction);
  if (Roll(100) < 25) return -2.0f * d;
  if (Roll(100) < 50) return -3.0f * d;
  if (Roll(100) < 75) return 3.0f * d;
  return 2.0f * d;
}

bool HopBack(CEnemy& e) {
  if (e.HitWall()) e.vx = -e.vx;
  if (FallAndLand(e)) LandingRule(e);
  if (e.stateTimer == 0) {
    e.SetAnimation(kAnimJump);
    FacePlayer(e);
    e.vx = kHopBackVx * static_cast<float>(e.direction);
    e.vy = kHopBackVy;
    e.timer2 = 0;
    return false;
  }
  return e.timer2 > kGroundedFrames;
}

void RunAcrossArena(CEnemy& e) {
  // The wall comes before the random turn of the same frame.
  if (e.HitWallStop()) e.direction = static_cast<std::int8_t>(-e.direction);
  if (e.age % kRunTurnPeriod == 0) {
    const float fromLeft = e.x - ViewX();
    if (fromLeft > kTurnLeftBeyond && Roll(100) < kTurnChance) e.direction = -1;
    if (fromLeft < kTurnRightBefore && Roll(100) < kTurnChance) e.direction = 1;
  }
  e.vx = kRunSpeed * static_cast<float>(e.direction);
}

}  // namespace boss
