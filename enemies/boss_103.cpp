// Boss 103, the third stage boss: vanishes in a leap and drops in again at
// the far side, runs firing columns of slow-starting bullets, jumps firing
// diagonal fans, fires rings from a jump or standing, and leaves rotating
// emitters at the top of a jump. Once weak it repeats one volley for good:
// ten turning rings, hung in the air, whose bullets all burst at once under
// a white flash of the play field.
// Types: 103.
//
// Fields: work5 the target side of the vanishing leap (+1 right, -1 left);
// phase the apex action pending in the air; work1 frames left to hang;
// counter the rings of the volley so far; counter2 the volley's burst
// signal, 1 for exactly one frame (its ring bullets read it).
#include <span>

#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "game/objects/enemy.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kRun = 11,
  kDiagonalJump = 12,
  kRingJump = 13,
  kStandingRing = 14,
  kEmitterJump = 15,
  kVanishingLeap = 19,
  kFinalVolley = 20,
};

constexpr boss::StageBoss kBoss{3, 11};

constexpr std::int16_t kAnimRun = 5;
constexpr std::int16_t kAnimRunShot = 9;
constexpr std::int16_t kAnimStandingRing = 3;
constexpr std::int16_t kAnimRingPose = 8;
constexpr std::int16_t kAnimApexShot = 10;
constexpr std::int16_t kAnimVanish = 11;
constexpr std::int16_t kAnimGone = 12;
constexpr std::int16_t kAnimReappear = 13;

constexpr std::int16_t kFinalVolleyHp = 80;

// State 11: ends past 200 + a roll of 0-99 frames.
constexpr std::int32_t kRunMinFrames = 200;

// State 14.
constexpr std::int32_t kStandingRingFrame = 15;
constexpr std::int32_t kStandingRingEnd = 30;

// State 15: the boss hangs at the top while its emitters spread, and fires
// the stream on the frame its hang has counted down to 1.
constexpr std::int32_t kEmitterHangFrames = 30;

// State 19: the leap's side by where the boss stands, and where it drops in.
constexpr float kVanishVy = -16.0f;
constexpr float kAlwaysRightBelow = 182.0f;  // from the view's left edge
constexpr float kAlwaysLeftBeyond = 330.0f;
constexpr float kReappearRight = 405.0f;
constexpr float kReappearLeft = 107.0f;
constexpr float kReappearHeight = 96.0f;  // from the view's top
constexpr std::int32_t kVanishFrame = 10;
constexpr std::int32_t kGoneFrame = 19;
constexpr std::int32_t kReappearFrame = 20;
constexpr std::int32_t kFallPoseFrame = 29;
constexpr std::int32_t kLandingFrom = 31;

// State 20: ten rings at the top, a 60-frame hang, the burst five frames
// before it ends.
constexpr std::int32_t kVolleyHangFrames = 60;
constexpr std::int32_t kVolleyRings = 10;
constexpr std::int32_t kBurstAt = 5;  // work1 when the rings burst and the flash starts
constexpr std::int32_t kFlashEndsAt = 1;

// Apex actions (phase).
constexpr std::int32_t kFirstAction = 1;
constexpr std::int32_t kSecondAction = 2;

// C1: a column of five bullets straight ahead, 16 pixels apart, each with its
// sound; kind 20 starts slow.
void ShootColumn(CEnemy& e) {
  const float ahead = 90.0f - 90.0f * static_cast<float>(e.direction);
  for (int i = 0; i < 5; ++i) {
    g_World.PlaySE(se::kShotSpread);
    e.ShootFan(15, 0.0f, -5.0f - 16.0f * static_cast<float>(i), 40.0f, ahead, 1, 0.0f, 4.0f, 4, 20);
  }
}

// D1: a fan toward each forward diagonal (up and down) at speeds 3 and 5.
void ShootDiagonalFans(CEnemy& e) {
  const float diagonal = e.direction > 0 ? 55.0f : 125.0f;
  for (const float centre : {diagonal, -diagonal}) {
    for (const float speed : {3.0f, 5.0f}) e.ShootFan(16, 0.0f, -16.0f, 20.0f, centre, 4, 15.0f, speed, 3, 17);
  }
}

// R1: a 12-bullet ring around the aim.
void ShootRing(CEnemy& e, float aim) { e.ShootFan(16, 0.0f, -16.0f, 30.0f, aim, 12, 30.0f, 4.0f, 3, 17); }

// E1 and E2: four slow emitters, kind 18 at -45 and 135 degrees, kind 19 at
// 45 and 225.
void SetEmitters(CEnemy& e) {
  e.ShootFan(20, 0.0f, -16.0f, 30.0f, 45.0f, 2, 180.0f, 1.0f, 0, 18);
  e.ShootFan(20, 0.0f, -16.0f, 30.0f, 135.0f, 2, 180.0f, 1.0f, 0, 19);
}

// T1: five 3-bullet fans at rising speeds, leaving as one stream.
void ShootStream(CEnemy& e, float aim) {
  for (int i = 0; i < 5; ++i) {
    e.ShootFan(15, 0.0f, -16.0f, 20.0f, aim, 3, 15.0f, 4.0f + 0.25f * static_cast<float>(i), 6, 16);
  }
}

// V1: the volley's ring number `ring` (1-10), turned 3 degrees a ring; its
// bullets (kind 28) wait for the burst signal.
void ShootVolleyRing(CEnemy& e, std::int32_t ring) {
  const std::int32_t pattern = ring <= 4 ? 15 : 16;
  e.ShootFan(pattern, 0.0f, -16.0f, 30.0f, 3.0f * static_cast<float>(ring), 12, 30.0f, 2.0f, 3, 28);
}

// A jitter redrawn every frame of some states; no shot of this boss uses it.
void RedrawJitter(CEnemy& e, std::uint32_t range) { e.savedAngle = static_cast<float>(Roll(range)); }

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (e.hp <= kFinalVolleyHp) {
    boss::StartAttack(e, kFinalVolley, boss::kAnimStand);
  } else if (Roll(100) < 25) {
    boss::StartAttack(e, kVanishingLeap, boss::kAnimJump);
    e.timer2 = 0;
  } else if (Roll(100) < 25) {
    boss::StartAttack(e, kRun, kAnimRun);
  } else if (Roll(100) < 45) {
    boss::StartAttack(e, kDiagonalJump, boss::kAnimStand);
  } else if (Roll(100) < 70) {
    boss::StartAttack(e, Roll(100) < 50 ? kStandingRing : kRingJump, boss::kAnimStand);
  } else if (Roll(100) < 95) {
    boss::StartAttack(e, kEmitterJump, boss::kAnimStand);
  } else {
    boss::ShortPause(e);
  }
}

void Run(CEnemy& e) {
  if (e.stateTimer > kRunMinFrames + Roll(100)) {
    boss::StandAndEndAttack(e, 0);
    return;
  }
  boss::RunAcrossArena(e);
  RedrawJitter(e, 9);
  switch (e.stateTimer % 100) {
    case 25:
      e.SetAnimation(kAnimRunShot);
      break;
    case 30:
      ShootColumn(e);
      break;
    case 49:
      e.SetAnimation(kAnimRun);
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

std::int32_t OneJump(CEnemy&) { return 1; }

boss::Jump DiagonalJump(CEnemy& e) { return {boss::RolledJumpVx(e), -14.0f, kFirstAction}; }

// The ring's jump: 1 or 1.5 back from the player, or 1 or 2 toward him.
boss::Jump RingJump(CEnemy& e) {
  const float d = static_cast<float>(e.direction);
  float vx = 2.0f * d;
  if (Roll(100) < 25) {
    vx = -1.0f * d;
  } else if (Roll(100) < 50) {
    vx = -1.5f * d;
  } else if (Roll(100) < 75) {
    vx = 1.0f * d;
  }
  return {vx, -16.0f, kFirstAction};
}

boss::Jump StraightUpJump(CEnemy&) { return {0.0f, -16.0f, kFirstAction}; }

// The volley's jump: straight up, 1 back, or 1 or 2 toward the player.
boss::Jump VolleyJump(CEnemy& e) {
  const float d = static_cast<float>(e.direction);
  float vx = 2.0f * d;
  if (Roll(100) < 25) {
    vx = 0.0f;
  } else if (Roll(100) < 50) {
    vx = -1.0f * d;
  } else if (Roll(100) < 75) {
    vx = 1.0f * d;
  }
  return {vx, -16.0f, kFirstAction};
}

constexpr boss::JumpAttack kDiagonalAttack{OneJump, DiagonalJump, 0, false};
constexpr boss::JumpAttack kRingAttack{OneJump, RingJump, 0, false};
constexpr boss::JumpAttack kEmitterAttack{OneJump, StraightUpJump, 0, true};
constexpr boss::JumpAttack kVolleyAttack{OneJump, VolleyJump, 0, true};

// The hanging jumps still turn back at walls while they rise and fall.
void TurnAtWalls(CEnemy& e) {
  if (e.stateTimer != 0 && e.HitWall()) e.vx = -e.vx;
}

void DiagonalFansJump(CEnemy& e) {
  if (boss::JumpCycle(e, kDiagonalAttack) <= 0) return;
  e.SetAnimation(kAnimApexShot);
  g_World.PlaySE(se::kShotSpread);
  ShootDiagonalFans(e);
}

void RingFromAJump(CEnemy& e, float aim) {
  const std::int32_t fired = boss::JumpCycle(e, kRingAttack);
  RedrawJitter(e, 15);
  if (fired <= 0) return;
  e.SetAnimation(kAnimApexShot);
  g_World.PlaySE(se::kShotSpread);
  ShootRing(e, aim);
  e.work1 = 0;  // no hang
}

void StandingRing(CEnemy& e, float aim) {
  if (e.stateTimer == 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.SetAnimation(kAnimStandingRing);
    e.FacePlayer();
  }
  if (e.stateTimer == kStandingRingFrame) {
    e.SetAnimation(kAnimRingPose);
    ShootRing(e, aim);
    g_World.PlaySE(se::kShotSpread);
  }
  if (e.stateTimer == kStandingRingEnd) {
    boss::StandAndEndAttack(e, 0);
  }
  ++e.stateTimer;
}

// Emitters at the top, a 30-frame hang, the stream just before the fall.
void EmitterJump(CEnemy& e, float aim) {
  auto& action = e.phase;
  auto& hangFrames = e.work1;
  if (e.stateTimer == 0) hangFrames = 0;
  TurnAtWalls(e);
  const std::int32_t fired = boss::JumpCycle(e, kEmitterAttack);
  RedrawJitter(e, 15);
  if (fired == kFirstAction) {
    e.SetAnimation(kAnimApexShot);
    g_World.PlaySE(se::kApexBurst);
    SetEmitters(e);
    hangFrames = kEmitterHangFrames;
    action = kSecondAction;
  } else if (fired == kSecondAction) {
    if (hangFrames != 1) {
      action = kSecondAction;  // still pending while the hang runs
      return;
    }
    e.SetAnimation(kAnimApexShot);
    g_World.PlaySE(se::kShotSpread);
    ShootStream(e, aim);
  }
}

// Leaps, vanishes, and drops in at the far side (by where it stood).
void VanishingLeap(CEnemy& e) {
  auto& target = e.work5;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimJump);
    e.vy = kVanishVy;
    const float d = static_cast<float>(e.direction);
    const float fromLeft = e.x - ViewX();
    e.vx = -d;
    target = 1;
    if (fromLeft > kAlwaysLeftBeyond || (fromLeft >= kAlwaysRightBelow && Roll(100) < 50)) {
      e.vx = d;
      target = -1;
    }
  }
  e.vy += kGravity;  // no cap and no walls: it leaves the arena's top
  switch (e.stateTimer) {
    case kVanishFrame:
      e.SetAnimation(kAnimVanish);
      break;
    case kGoneFrame:
      e.SetAnimation(kAnimGone);
      break;
    case kReappearFrame:
      e.SetAnimation(kAnimReappear);
      g_World.PlaySE(se::kBossShot);
      e.x = ViewX() + (target > 0 ? kReappearRight : kReappearLeft);
      e.y = ViewY() + kReappearHeight;
      break;
    case kFallPoseFrame:
      ++e.timer2;
      e.SetAnimation(boss::kAnimJump);
      break;
    default:
      break;
  }
  if (e.stateTimer >= kLandingFrom) {
    if (e.LandOnFloor() != 0) boss::LandingRule(e);
    if (e.timer2 > 10) {
      boss::StandAndEndAttack(e, 0);
      target = 0;
    }
  }
  ++e.stateTimer;
}

// A jump, ten turning rings at the top while it hangs, then all their
// bullets burst on one signal under a white flash of the play field.
void FinalVolley(CEnemy& e) {
  auto& action = e.phase;
  auto& hangFrames = e.work1;
  auto& rings = e.counter;
  auto& burst = e.counter2;
  if (e.stateTimer == 0) {
    hangFrames = 0;
    rings = 0;
    burst = 0;
  }
  TurnAtWalls(e);
  const std::int32_t fired = boss::JumpCycle(e, kVolleyAttack);
  RedrawJitter(e, 15);
  if (fired == kFirstAction) {
    hangFrames = kVolleyHangFrames;
    e.vx = 0.0f;
  }
  if (fired == kFirstAction || fired == kSecondAction) {
    e.SetAnimation(kAnimApexShot);
    ShootVolleyRing(e, ++rings);
    action = rings < kVolleyRings ? kSecondAction : 0;
  }
  if (hangFrames == kBurstAt) {
    burst = 1;
    g_World.SetFlash(255, 255, 255, 255, 1);
    g_World.PlaySE(se::kTimeStop);
  } else if (hangFrames == kBurstAt - 1) {
    burst = 0;
  } else if (hangFrames == kFlashEndsAt) {
    g_World.SetFlash(0, 0, 0, 0, 1);
  }
}

// The third stage boss.
void Behaviour103(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  const float aim = e.AimAtPlayer();
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kRun:
      Run(e);
      break;
    case kDiagonalJump:
      DiagonalFansJump(e);
      break;
    case kRingJump:
      RingFromAJump(e, aim);
      break;
    case kStandingRing:
      StandingRing(e, aim);
      break;
    case kEmitterJump:
      EmitterJump(e, aim);
      break;
    case kVanishingLeap:
      VanishingLeap(e);
      break;
    case kFinalVolley:
      FinalVolley(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {103, Behaviour103, "the third stage boss, a vanishing leaper whose last volley bursts under a white flash"},
};

}  // namespace

std::span<const BehaviourRow> Boss103Behaviours() { return kRows; }
