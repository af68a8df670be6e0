// Boss 102, the second stage boss: leaps across the arena in two jumps and
// fires a row of shots from the far side, jumps three times firing fans that
// widen each jump, jumps once with a fast fan or a bursting bullet, fires one
// shot straight up (never twice running), and hops back to release the free
// growing shot 214. Once weak, bullets fall from the top of the view.
// Types: 102.
//
// Fields: aimAngle the aim, kept every frame; work2 1 when the last decision
// chose the upward shot; work1 the frame of the far-side row; stateTimer is
// the leap's step number in state 11.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kLeapAcross = 11,
  kWideningJumps = 12,
  kShotUp = 13,
  kHopBack = 14,
  kOneJump = 18,
  kFreeSummon = 30,
};

constexpr boss::StageBoss kBoss{2, 16};

constexpr std::int16_t kAnimLeap = 5;
constexpr std::int16_t kAnimRowShot = 8;
constexpr std::int16_t kAnimSummon = 11;
constexpr std::int16_t kAnimShotUp = 12;

constexpr std::int32_t kApexSound = se::kShotRapid;
constexpr std::int32_t kShotUpSound = se::kShotBlast;
constexpr std::int32_t kRowShotSound = se::kBossShot;
constexpr std::int32_t kFastFanSound = se::kBossShot;
constexpr std::int32_t kBurstSound = se::kBossRing;
constexpr std::int32_t kSummonSound = se::kChargeShot;

// Falling bullets once weak: every 30 frames of age, 64 pixels below the
// view's top, 32 to 479 pixels from its left edge.
constexpr std::int16_t kFallingBulletsHp = 100;
constexpr std::int32_t kFallingBulletPeriod = 30;

// State 11: the far points and the two legs of the leap.
constexpr float kLeapRightPoint = 448.0f;  // from the view's left edge
constexpr float kLeapLeftPoint = 64.0f;
constexpr float kMiddle = 256.0f;
constexpr float kFirstLegFrames = 96.0f;   // twice a -12 jump: half the way
constexpr float kSecondLegFrames = 48.0f;  // the rest in one jump
constexpr float kLeapVy = -12.0f;
constexpr std::int32_t kLegCrouchFrames = 5;  // crouching while timer2 <= 5
constexpr std::int32_t kLegStandFrame = 6;
constexpr std::int32_t kRowShotPeriod = 15;
constexpr std::int32_t kRowShotLast = 140;
constexpr std::int32_t kRowFrames = 150;

// State 13.
constexpr std::int32_t kShotUpFrame = 10;
constexpr std::int32_t kShotUpEnd = 40;

// State 30.
constexpr std::int32_t kSummonFrame = 20;
constexpr std::int32_t kSummonFrames = 180;
constexpr float kSummonAhead = 64.0f;
constexpr float kSummonHeight = 32.0f;

// Steps of state 11 (kept in stateTimer).
enum LeapStep : std::int32_t { kTakeOff = 0, kFirstLeg = 1, kSecondTakeOff = 2, kSecondLeg = 3, kRow = 4 };

// F1: a resting bullet of kind 13 at a random point of the row 64 pixels
// below the view's top; the facing in dx cancels the one ShootFan applies.
void DropFallingBullet(CEnemy& e) {
  const float d = static_cast<float>(e.direction);
  const float dx = (static_cast<float>(Random() % 448) + ViewX() - e.x + 32.0f) * d;
  ShootFan(e, 13, dx, ViewY() - e.y + 64.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f, 5, 13);
}

void Decide(CEnemy& e) {
  auto& lastWasShotUp = e.work2;
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (Roll(100) < 20) {
    lastWasShotUp = 0;
    boss::StartAttack(e, kLeapAcross, kAnimLeap);
  } else if (Roll(100) < 25) {
    lastWasShotUp = 0;
    boss::StartAttack(e, kWideningJumps, boss::kAnimStand);
  } else if (Roll(100) < 50) {
    lastWasShotUp = 0;
    boss::StartAttack(e, kOneJump, boss::kAnimStand);
  } else if (Roll(100) < 50 && lastWasShotUp == 0) {
    lastWasShotUp = 1;
    boss::StartAttack(e, kShotUp, boss::kAnimStand);
  } else if (Roll(100) < 95) {
    lastWasShotUp = 0;
    boss::StartAttack(e, kHopBack, boss::kAnimStand);
  } else {
    boss::ShortPause(e);  // the no-repeat mark stays
  }
}

// The leg's velocity toward the far point, covering it in `frames`.
float LegVx(CEnemy& e, float frames) {
  const float fromLeft = e.x - ViewX();
  if (e.direction > 0) return (kLeapRightPoint - fromLeft) / frames;
  return -(fromLeft - kLeapLeftPoint) / frames;
}

// A leg in the air, then standing: crouched for 6 grounded frames, then the
// next step. `faceOnLanding` turns to the player on the first grounded frame.
void LeapLeg(CEnemy& e, std::int32_t nextStep, bool faceOnLanding) {
  auto& step = e.stateTimer;
  if (e.HitWall()) e.vx = 0.0f;
  if (!boss::FallAndLand(e)) return;
  e.vx = 0.0f;
  e.vy = 0.0f;
  if (faceOnLanding && e.timer2 == 0) FacePlayer(e);
  if (e.timer2 <= kLegCrouchFrames) e.SetAnimation(boss::kAnimCrouch);
  if (e.timer2 == kLegStandFrame) {
    e.SetAnimation(boss::kAnimStand);
    step = nextStep;
  }
  ++e.timer2;
}

// Where the shots leave from (ahead of the boss, above its feet): the row
// shots from high up in front, the fans from low on the body, the shot
// straight up from overhead; the resting burst bullet is left at the feet.
constexpr float kFiringPosRowAhead = 40.0f;
constexpr float kFiringPosRowHeight = -35.0f;
constexpr float kFiringPosLowBody = -16.0f;
constexpr float kFiringPosOverhead = -40.0f;

// The row: ten straight shots from 40 pixels ahead, 35 above the feet.
void FireRow(CEnemy& e) {
  auto& rowFrame = e.work1;
  const std::int32_t inPeriod = rowFrame % kRowShotPeriod;
  if (inPeriod == 0 && rowFrame <= kRowShotLast) e.SetAnimation(kAnimRowShot);
  if (inPeriod == kRowShotPeriod - 1) e.SetAnimation(boss::kAnimStand);
  if (inPeriod == 5 && rowFrame >= 0 && rowFrame <= kRowShotLast) {
    world::PlaySE(kRowShotSound);
    ShootFan(e, 2, kFiringPosRowAhead, kFiringPosRowHeight, 0.0f, 90.0f - 90.0f * static_cast<float>(e.direction), 1,
             0.0f, 8.0f, 5, 14);
  }
  if (rowFrame == kRowFrames) {
    boss::StandAndEndAttack(e, 0);
    rowFrame = 0;
    return;
  }
  ++rowFrame;
}

void LeapAcross(CEnemy& e) {
  auto& step = e.stateTimer;
  if (step == kTakeOff) {
    e.SetAnimation(boss::kAnimJump);
    e.direction = e.x - ViewX() <= kMiddle ? 1 : -1;  // toward the far half
    e.vx = LegVx(e, kFirstLegFrames);
    e.vy = kLeapVy;
    step = kFirstLeg;
  }
  if (step == kFirstLeg) LeapLeg(e, kSecondTakeOff, false);
  if (step == kSecondTakeOff) {
    e.SetAnimation(boss::kAnimJump);
    e.vx = LegVx(e, kSecondLegFrames);
    e.vy = kLeapVy;
    e.timer2 = 0;
    step = kSecondLeg;
    return;
  }
  if (step == kSecondLeg) {
    LeapLeg(e, kRow, true);
    return;
  }
  if (step == kRow) FireRow(e);
}

// The apex of the widening jumps: three fans (3, 4 and 5 bullets) with a
// step of 5 degrees times the jump's number.
void ShootWideningFans(CEnemy& e, float aim) {
  const float step = 5.0f * static_cast<float>(3 - e.work5);
  ShootFan(e, 1, 0.0f, kFiringPosLowBody, 15.0f, aim, 3, step, 5.0f, 4, 0);
  ShootFan(e, 1, 0.0f, kFiringPosLowBody, 10.0f, aim, 4, step, 4.4f, 4, 0);
  ShootFan(e, 1, 0.0f, kFiringPosLowBody, 5.0f, aim, 5, step, 3.8f, 4, 0);
}

std::int32_t ThreeJumps(CEnemy&) { return 3; }
std::int32_t OneJumpOnly(CEnemy&) { return 1; }

boss::Jump WideningJump(CEnemy& e) {
  const float vx = boss::RolledJumpVx(e);
  if (Roll(100) < 65) return {vx, -12.0f, 1};
  return {vx, -14.0f, 2};
}

boss::Jump FanOrBurstJump(CEnemy& e) {
  const float vx = boss::RolledJumpVx(e);
  if (Roll(100) < 50) return {vx, -12.0f, 1};
  return {vx, -14.0f, 2};
}

constexpr boss::JumpAttack kWideningAttack{ThreeJumps, WideningJump, -1, false};
constexpr boss::JumpAttack kOneJumpAttack{OneJumpOnly, FanOrBurstJump, -1, false};

void WideningJumps(CEnemy& e) {
  if (boss::JumpCycle(e, kWideningAttack) <= 0) return;
  world::PlaySE(kApexSound);
  e.SetAnimation(boss::kAnimCrouch);
  ShootWideningFans(e, e.aimAngle);
}

void OneJump(CEnemy& e) {
  const std::int32_t shot = boss::JumpCycle(e, kOneJumpAttack);
  if (shot <= 0) return;
  e.SetAnimation(boss::kAnimCrouch);
  if (shot == 1) {
    world::PlaySE(kFastFanSound);
    ShootFan(e, 1, 0.0f, kFiringPosLowBody, 10.0f, e.aimAngle, 3, 20.0f, 7.5f, 5, 0);  // the fast fan
  } else {
    world::PlaySE(kBurstSound);
    ShootFan(e, 14, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f, 5, 15);  // at the feet; bursts where it is left
  }
}

void ShotUp(CEnemy& e) {
  if (e.stateTimer == 0) {
    e.SetAnimation(kAnimShotUp);
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  if (e.stateTimer == kShotUpFrame) {
    world::PlaySE(kShotUpSound);
    ShootFan(e, 14, 0.0f, kFiringPosOverhead, 0.0f, -90.0f, 1, 0.0f, 8.0f, 0, 11);  // straight up
  }
  if (e.stateTimer == kShotUpEnd) {
    boss::StandAndEndAttack(e, 0);
    e.work1 = 0;
    return;
  }
  ++e.stateTimer;
}

void HopBack(CEnemy& e) {
  if (boss::HopBack(e)) {
    e.SetAnimation(boss::kAnimStand);
    e.state = kFreeSummon;
    e.stateTimer = -1;
  }
  ++e.stateTimer;
}

// Object 214 has no parent, so it outlives the boss.
void FreeSummon(CEnemy& e) {
  if (e.stateTimer == 0) {
    e.SetAnimation(kAnimSummon);
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  if (e.stateTimer == kSummonFrame) {
    world::PlaySE(kSummonSound);
    world::SpawnEnemy(2, 14, e.x + kSummonAhead * static_cast<float>(e.direction), e.y - kSummonHeight, e.direction);
  }
  if (e.stateTimer > kSummonFrames) boss::EndAttack(e, -1);
  ++e.stateTimer;
}

// The second stage boss.
void Behaviour102(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  if (e.hp <= kFallingBulletsHp && e.age % kFallingBulletPeriod == 0) DropFallingBullet(e);
  e.aimAngle = AimAtPlayer(e);
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kLeapAcross:
      LeapAcross(e);
      break;
    case kWideningJumps:
      WideningJumps(e);
      break;
    case kShotUp:
      ShotUp(e);
      break;
    case kHopBack:
      HopBack(e);
      break;
    case kOneJump:
      OneJump(e);
      break;
    case kFreeSummon:
      FreeSummon(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {102, Behaviour102, "the second stage boss, a leaper whose shots widen and fall"},
};

}  // namespace

std::span<const BehaviourRow> Boss102Behaviours() { return kRows; }
