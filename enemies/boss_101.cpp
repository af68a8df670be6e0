// Boss 101, the first stage boss: a ground fighter that runs firing straight
// shots, jumps one to three times firing fans at the top, leaps high for two
// rings, hops back for a double ring, and summons object 205 at two hit-point
// thresholds and endlessly once weak. Its script is shared with boss 109.
// Types: 101.
#include "enemies/boss_101.h"

#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kRun = 11,
  kJumps = 12,
  kHighJump = 13,
  kHopBack = 14,
  kSummon = 15,
  kEndlessSummon = 16,
  kDoubleRing = 30,
};

constexpr boss::StageBoss kBoss{1, 31};

constexpr std::int16_t kAnimRun = 5;
constexpr std::int16_t kAnimRunShot = 9;
constexpr std::int16_t kAnimRing = 8;

// Hit-point thresholds: two single summons, then summoning for good.
constexpr std::int16_t kFirstSummonHp = 200;
constexpr std::int16_t kSecondSummonHp = 140;
constexpr std::int16_t kEndlessSummonHp = 60;

constexpr boss::RollLink kRollLinks[] = {
    {25, kRun, kAnimRun},
    {55, kJumps, boss::kAnimStand},
    {75, kHighJump, boss::kAnimStand},
    {95, kHopBack, boss::kAnimStand},
};

constexpr std::int32_t kShotSound = se::kShotPlain;
constexpr std::int32_t kApexSound = se::kShotHoming;
constexpr std::int32_t kRingSound = se::kBossRing;
constexpr std::int32_t kSummonSound = se::kShotRoller;

// State 11.
constexpr std::int32_t kRunMinFrames = 200;  // the run ends past 200 + a roll of 0-99

// State 13.
constexpr float kHighJumpVy = -16.0f;
constexpr std::int32_t kHangFrames = 15;

// States 15 and 16.
constexpr std::int32_t kSummonFrame = 20;
constexpr std::int32_t kEndlessSummonPeriod = 60;
constexpr float kSummonHeight = 16.0f;

// State 30.
constexpr std::int32_t kRingFrame = 20;
constexpr std::int32_t kRingPoseEnd = 70;
constexpr std::int32_t kDoubleRingFrames = 150;

// Where the shots leave from, as heights above the feet: every fan and ring
// from low on the body, the run shot from higher up, lowered by the stride's
// jitter (savedAngle, 0 to 8 pixels).
constexpr float kFiringPosLowBody = -16.0f;
constexpr float kFiringPosRunShotTop = -28.0f;

// The four stacked fans and the twelve fans: radius and speed go together.
struct StackedFan {
  float radius;
  float speed;
};
constexpr StackedFan kFourFans[] = {{10.0f, 4.8f}, {15.0f, 5.2f}, {20.0f, 5.6f}, {25.0f, 6.0f}};
constexpr StackedFan kSixFans[] = {{5.0f, 4.0f},  {10.0f, 4.2f}, {15.0f, 4.4f},
                                   {20.0f, 4.6f}, {25.0f, 4.8f}, {30.0f, 5.0f}};

void PlaySound(const Boss101Variant& v, std::int32_t n) {
  if (v.sounds) world::PlaySE(n);
}

void SummonLooper(CEnemy& e, const Boss101Variant& v) {
  PlaySound(v, kSummonSound);
  if (v.summonsAsChild) {
    e.SpawnChild(2, 5, e.x, e.y - kSummonHeight, e.direction);
  } else {
    world::SpawnEnemy(2, 5, e.x, e.y - kSummonHeight, e.direction);
  }
}

// The run shot: one fast shot straight ahead, 20 to 28 pixels above the feet.
void ShootRunShot(CEnemy& e) {
  ShootFan(e, 4, 0.0f, kFiringPosRunShotTop + e.savedAngle, 20.0f, 90.0f - 90.0f * static_cast<float>(e.direction), 1,
           0.0f, 8.0f, 4, 0);
}

// The apex shots of state 12: mode 1 four stacked fans, mode 2 twelve fans
// around aim + 2 and aim - 2, mode 3 one slow shot.
void ShootJumpApex(CEnemy& e, std::int32_t mode, float aim) {
  switch (mode) {
    case 1:
      for (const StackedFan& f : kFourFans)
        ShootFan(e, 6, 0.0f, kFiringPosLowBody, f.radius, aim, 5, 4.0f, f.speed, 3, 0);
      break;
    case 2:
      for (const float offset : {2.0f, -2.0f}) {
        for (const StackedFan& f : kSixFans)
          ShootFan(e, 5, 0.0f, kFiringPosLowBody, f.radius, aim + offset, 5, 30.0f, f.speed, 3, 0);
      }
      break;
    default:
      ShootFan(e, 7, 0.0f, kFiringPosLowBody, 0.0f, aim, 1, 0.0f, 2.5f, 5, 3);
      break;
  }
}

// The high jump's rings: two of 24 bullets offset by 7.5 degrees (turned by
// the jitter in mode 2).
void ShootHighJumpRings(CEnemy& e, std::int32_t mode, float aim) {
  const float centre = mode == 2 ? aim + e.savedAngle : aim;
  ShootFan(e, 5, 0.0f, kFiringPosLowBody, 10.0f, centre, 24, 15.0f, 3.8f, 3, 0);
  ShootFan(e, 6, 0.0f, kFiringPosLowBody, 10.0f, centre + 7.5f, 24, 15.0f, 4.2f, 3, 0);
}

// The double ring: two 72-bullet rings of kind 4.
void ShootDoubleRing(CEnemy& e, float aim) {
  ShootFan(e, 6, 0.0f, kFiringPosLowBody, 10.0f, aim + e.savedAngle, 72, 5.0f, 5.0f, 3, 4);
  ShootFan(e, 5, 0.0f, kFiringPosLowBody, 10.0f, aim + e.savedAngle, 72, 5.0f, 6.0f, 3, 4);
}

// One jump when Random() % 3 is 0, else two when a fresh one is 1, else three.
std::int32_t RollJumpCount(CEnemy&) {
  if (Roll(3) == 0) return 1;
  return Roll(3) == 1 ? 2 : 3;
}

boss::Jump RollJump(CEnemy& e) {
  const float vx = boss::RolledJumpVx(e);
  if (Roll(100) < 35) return {vx, -12.0f, 1};
  if (Roll(100) < 70) return {vx, -14.0f, 2};
  if (Roll(100) < 85) return {vx, -12.0f, 3};
  return {vx, -14.0f, 3};
}

std::int32_t OneJump(CEnemy&) { return 1; }

boss::Jump HighJump(CEnemy&) { return {0.0f, kHighJumpVy, Roll(100) < 35 ? 1 : 2}; }

constexpr boss::JumpAttack kJumpsAttack{RollJumpCount, RollJump, -1, false};
constexpr boss::JumpAttack kHighJumpAttack{OneJump, HighJump, -1, true};

void Decide(CEnemy& e, const Boss101Variant& v) {
  auto& summonsMade = e.counter;
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  bool linked = true;
  if ((e.hp <= kFirstSummonHp && summonsMade < 1) || (e.hp <= kSecondSummonHp && summonsMade < 2)) {
    boss::StartAttack(e, kSummon, boss::kAnimStand);
    ++summonsMade;
  } else if (e.hp <= kEndlessSummonHp) {
    boss::StartAttack(e, kEndlessSummon, boss::kAnimStand);
  } else if (!boss::TakeRolledLink(e, kRollLinks)) {
    boss::ShortPause(e);
    linked = false;
  }
  if (v.strayTiming) {
    // A link sets -1 and counts (the attack still starts at 0); the short
    // pause counts too, so the next test comes a frame sooner.
    if (linked) e.stateTimer = -1;
    ++e.stateTimer;
  }
}

void Run(CEnemy& e, const Boss101Variant& v) {
  if (e.stateTimer > kRunMinFrames + Roll(100)) {
    e.SetAnimation(boss::kAnimStand);
    if (!v.strayTiming) {
      boss::EndAttack(e, 0);
      return;
    }
    boss::EndAttack(e, -1);  // the run step below still runs this frame
  }
  boss::RunAcrossArena(e);
  e.savedAngle = static_cast<float>(Roll(9));
  switch (e.stateTimer % 100) {
    case 45:
      e.SetAnimation(kAnimRunShot);
      break;
    case 50:
    case 55:
    case 60:
    case 65:
      PlaySound(v, kShotSound);
      ShootRunShot(e);
      break;
    case 80:
      e.SetAnimation(kAnimRun);
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

void Jumps(CEnemy& e, const Boss101Variant& v, float aim) {
  const std::int32_t shot = boss::JumpCycle(e, kJumpsAttack);
  if (shot <= 0) return;
  PlaySound(v, kApexSound);
  e.SetAnimation(boss::kAnimCrouch);
  ShootJumpApex(e, shot, aim);
}

void HighJumpRings(CEnemy& e, const Boss101Variant& v, float aim) {
  auto& hangFrames = e.work1;
  const std::int32_t shot = boss::JumpCycle(e, kHighJumpAttack);
  e.savedAngle = static_cast<float>(Roll(15));
  if (shot <= 0) return;
  PlaySound(v, kRingSound);
  e.SetAnimation(boss::kAnimCrouch);
  ShootHighJumpRings(e, shot, aim);
  hangFrames = kHangFrames;
}

void HopBack(CEnemy& e) {
  if (boss::HopBack(e)) {
    e.SetAnimation(boss::kAnimStand);
    e.state = kDoubleRing;
    e.stateTimer = -1;
  }
  ++e.stateTimer;
}

void DoubleRing(CEnemy& e, float aim) {
  e.savedAngle = static_cast<float>(Roll(15));
  if (e.stateTimer < kRingFrame) FacePlayer(e);
  if (e.stateTimer == kRingFrame) {
    e.SetAnimation(kAnimRing);
    ShootDoubleRing(e, aim);
  }
  if (e.stateTimer == kRingPoseEnd) e.SetAnimation(boss::kAnimStand);
  if (e.stateTimer > kDoubleRingFrames) boss::EndAttack(e, -1);
  ++e.stateTimer;
}

void Summon(CEnemy& e, const Boss101Variant& v) {
  switch (e.stateTimer) {
    case 0:
      e.SetAnimation(boss::kAnimSummon);
      FacePlayer(e);
      break;
    case kSummonFrame:
      SummonLooper(e, v);
      break;
    case 30:
      e.SetAnimation(boss::kAnimStand);
      break;
    case 40:
      e.SetAnimation(kAnimRing);
      break;
    case 60:
      boss::StandAndEndAttack(e, -1);
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

void EndlessSummon(CEnemy& e, const Boss101Variant& v) {
  const std::int32_t inCycle = e.stateTimer % kEndlessSummonPeriod;
  if (inCycle == 0) {
    e.SetAnimation(boss::kAnimSummon);
    FacePlayer(e);
  }
  if (inCycle == kSummonFrame) SummonLooper(e, v);
  ++e.stateTimer;
}

// The first stage boss.
void Behaviour101(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  const float aim = AimAtPlayer(e);
  if (e.state == boss::kEntranceState) {
    boss::Entrance(e);
  } else {
    RunBoss101Script(e, kBoss101Variant, aim);
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {101, Behaviour101, "the first stage boss, a runner and jumper that summons loopers"},
};

}  // namespace

void RunBoss101Script(CEnemy& e, const Boss101Variant& variant, float aim) {
  switch (e.state) {
    case boss::kDecisionState:
      Decide(e, variant);
      break;
    case kRun:
      Run(e, variant);
      break;
    case kJumps:
      Jumps(e, variant, aim);
      break;
    case kHighJump:
      HighJumpRings(e, variant, aim);
      break;
    case kHopBack:
      HopBack(e);
      break;
    case kDoubleRing:
      DoubleRing(e, aim);
      break;
    case kSummon:
      Summon(e, variant);
      break;
    case kEndlessSummon:
      EndlessSummon(e, variant);
      break;
    default:
      break;
  }
}

std::span<const BehaviourRow> Boss101Behaviours() { return kRows; }
