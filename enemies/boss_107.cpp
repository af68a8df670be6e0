// Boss 107, the seventh stage boss: a jumper that shoots on the way down. It
// jumps firing a short sweep of aimed shots (sometimes followed by a higher
// jump with two sweeps), jumps to fire two rings at the top, jumps throwing
// a spray of lobbed bullets or a shell (object 220), and at most once every
// 361 frames turns intangible and flits between four fixed points of the
// arena, leaving a fading shooter (221, 222) at each. Below 60 hit points it
// only jumps throwing three shells.
// Types: 107.
//
// Fields: work3 the warp-run cooldown (held at 360 during the run, counted
// down every frame; the run needs it negative); aimAngle the aim, taken at
// fixed moments (the shells fly along it); counter the shots of a sweep;
// phase the leg of the warp run (4: the drop); timer2 grounded frames after
// a jump, or the frame of a leg.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kSweepJump = 11,
  kHighSweepJump = 12,
  kRingJump = 13,
  kShellJump = 14,
  kSprayJump = 15,
  kWarpRunFromRight = 16,
  kWarpRunFromLeft = 17,
  kThreeShells = 18,
};

constexpr boss::StageBoss kBoss{7, 11};

constexpr std::int16_t kAnimSweepStart = 5;  // chosen with the sweep jump
constexpr std::int16_t kAnimLanding = 8;
constexpr std::int16_t kAnimShot = 10;
constexpr std::int16_t kAnimWarp = 11;

constexpr std::int32_t kSweepSound = se::kGunFire;
constexpr std::int32_t kShellSound = se::kShotBlast;
constexpr std::int32_t kSpraySound = se::kBombs;
constexpr std::int32_t kWarpSound = se::kShotBoomerang;

// Below this (59 or less) the boss only throws three shells.
constexpr std::int16_t kWeakHp = 60;
// Held during the warp run; the run is allowed again once it is negative.
constexpr std::int32_t kWarpCooldown = 360;
constexpr float kMiddle = 256.0f;  // from the view's left edge

// The decision's ordinary jumps, on fresh rolls, once the warp run is out.
constexpr boss::RollLink kJumpLinks[] = {
    {25, kRingJump, boss::kAnimJump},
    {20, kShellJump, boss::kAnimJump},
    {20, kSprayJump, boss::kAnimJump},
};

// --- The jumps (states 11-15 and 18) ---

// A1: one shot along the aim, turned 4 degrees further up with each shot.
void ShootSweep(CEnemy& e) {
  const float c = static_cast<float>(e.counter);
  ShootFan(e, 24, 0.0f, -16.0f, 10.0f, e.aimAngle - 4.0f * c * Facing(e), 1, 0.0f, 9.0f, 4, 32);
}

// A2: deliberately not mirrored by the facing: from 12 below the aim to 8
// above it facing right, from 12 to 32 below it facing left.
void ShootHighSweep(CEnemy& e) {
  const float c = static_cast<float>(e.counter);
  ShootFan(e, 24, 0.0f, -16.0f, 10.0f, e.aimAngle - 4.0f * c + 12.0f * Facing(e), 1, 0.0f, 9.0f, 4, 32);
}

// The shell flies along the boss's aimAngle; it is spawned facing right.
void ThrowShell(CEnemy& e) {
  world::PlaySE(kShellSound);
  e.SetAnimation(kAnimShot);
  e.SpawnChild(2, 20, e.x + 16.0f * Facing(e), e.y - 16.0f, 1);
}

bool AtApex(const CEnemy& e) { return e.vy == 0.0f; }

void SweepShots(CEnemy& e) {
  auto& shots = e.counter;
  if (e.stateTimer == 30) e.aimAngle = AimAtPlayer(e);
  if (e.stateTimer < 31) return;
  e.SetAnimation(kAnimShot);
  if (shots < 4) {
    world::PlaySE(kSweepSound);
    ShootSweep(e);
    ++shots;
  }
}

// Six shots at 21-26 along the aim left by the sweep jump, six more at 41-46
// along the aim taken at 30.
void HighSweepShots(CEnemy& e) {
  auto& shots = e.counter;
  if (e.stateTimer >= 21) {
    e.SetAnimation(kAnimShot);
    if (shots < 6) {
      world::PlaySE(kSweepSound);
      ShootHighSweep(e);
      ++shots;
    }
  }
  if (e.stateTimer == 30) e.aimAngle = AimAtPlayer(e);
  if (e.stateTimer == 40) shots = 0;
}

// R1 and R2: two 18-bullet rings 10 degrees apart, one slowing, one straight.
void RingShots(CEnemy& e) {
  if (!AtApex(e)) return;
  world::PlaySE(kSweepSound);
  e.SetAnimation(kAnimShot);
  ShootFan(e, 24, 0.0f, -16.0f, 10.0f, 0.0f, 18, 20.0f, 5.0f, 4, 32);
  ShootFan(e, 24, 0.0f, -16.0f, 10.0f, 10.0f, 18, 20.0f, 5.0f, 4, 0);
}

void ShellShot(CEnemy& e) {
  if (e.stateTimer != 30) return;
  e.aimAngle = AimAtPlayer(e);
  ThrowShell(e);
}

// L1: six lobbed bullets around straight up.
void SprayShots(CEnemy& e) {
  if (!AtApex(e)) return;
  e.SetAnimation(kAnimShot);
  world::PlaySE(kSpraySound);
  ShootFan(e, 8, 0.0f, -16.0f, 0.0f, -90.0f, 6, 18.0f, 5.0f, 4, 36);
}

// Along aim + 10 d, the aim and aim - 10 d.
void ThreeShellShots(CEnemy& e) {
  if (e.stateTimer == 20) {
    e.aimAngle = AimAtPlayer(e) + 10.0f * Facing(e);
  } else if (e.stateTimer == 25 || e.stateTimer == 30) {
    e.aimAngle -= 10.0f * Facing(e);
  } else {
    return;
  }
  ThrowShell(e);
}

struct JumpState {
  std::int32_t state;
  float vx;  // times the facing the decision left
  float vy;
  bool wallTurnsFacing;
  std::int32_t crouchFrames;   // grounded frames shown crouching
  std::int32_t groundedLimit;  // the jump ends once timer2 exceeds it
  std::int32_t endTimer;       // stateTimer the decision starts from
  void (*shots)(CEnemy&);      // run every frame, before the floor test
};

constexpr JumpState kJumps[] = {
    {kSweepJump, 1.0f, -12.5f, true, 4, 3, 30, SweepShots},
    {kHighSweepJump, 1.0f, -17.5f, true, 6, 10, 30, HighSweepShots},
    {kRingJump, 1.0f, -16.0f, true, 6, 10, 0, RingShots},
    {kShellJump, -2.0f, -11.5f, false, 4, 30, 30, ShellShot},
    {kSprayJump, 3.0f, -16.0f, true, 6, 30, 0, SprayShots},
    {kThreeShells, -1.0f, -14.5f, false, 4, 30, 30, ThreeShellShots},
};

const JumpState* FindJump(std::int32_t state) {
  for (const JumpState& j : kJumps) {
    if (j.state == state) return &j;
  }
  return nullptr;
}

void EndJump(CEnemy& e, const JumpState& jump) {
  e.counter = 0;
  // Half of the sweep jumps go on into the high sweep jump.
  if (jump.state == kSweepJump && Roll(100) < 50) {
    boss::StartAttack(e, kHighSweepJump, boss::kAnimJump);
    e.timer2 = 0;
    return;
  }
  boss::StandAndEndAttack(e, jump.endTimer);
}

// One frame of a jump state: no fall cap, shots by stateTimer (counted from
// 1 on the first frame) or at the apex, a short crouch after landing.
void JumpFrame(CEnemy& e, const JumpState& jump) {
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    e.work1 = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.phase = 0;
    e.SetAnimation(boss::kAnimJump);
    e.vx = jump.vx * Facing(e);
    e.vy = jump.vy;
    FacePlayer(e);
  }
  if (e.HitWall()) {
    e.vx = -e.vx;
    if (jump.wallTurnsFacing) e.direction = static_cast<std::int8_t>(-e.direction);
  }
  ++e.stateTimer;
  e.vy += kGravity;
  jump.shots(e);
  if (e.LandOnFloor() == 0) return;
  boss::LandingRule(e, kAnimLanding, jump.crouchFrames);
  if (e.timer2 > jump.groundedLimit) EndJump(e, jump);
}

// --- The warp run (states 16 and 17) ---

struct WarpLeg {
  float x, y;  // the point, from the view's top-left corner
  std::int8_t direction;
  std::int32_t shooter;  // bank 2 index: 21 or 22
};

constexpr WarpLeg kFromRight[] = {
    {92.0f, 352.0f, 1, 21}, {352.0f, 192.0f, -1, 22}, {160.0f, 192.0f, 1, 22}, {416.0f, 352.0f, -1, 21}};
constexpr WarpLeg kFromLeft[] = {
    {416.0f, 352.0f, -1, 21}, {160.0f, 192.0f, 1, 22}, {352.0f, 192.0f, -1, 22}, {92.0f, 352.0f, 1, 21}};

constexpr std::int32_t kLegs = 4;
constexpr std::int32_t kGlideFrames = 10;  // to the point; the shooter is left then
constexpr std::int32_t kLegEnd = 20;       // a leg is 21 frames
constexpr std::int32_t kDropCrouchFrames = 6;
constexpr std::int32_t kDropGroundedLimit = 10;

void SetTangible(CEnemy& e, std::uint8_t on) {
  e.harmful = on;
  e.shootable = on;
}

// Phase 4: falls from the last point, crouches and stands.
void WarpDrop(CEnemy& e) {
  e.SetAnimation(boss::kAnimJump);
  e.vy += kGravity;
  if (e.LandOnFloor() != 0) {
    boss::LandingRule(e, kAnimLanding, kDropCrouchFrames);
    if (e.timer2 > kDropGroundedLimit) {
      boss::StandAndEndAttack(e, 0);
      e.counter = 0;
      return;
    }
  }
  ++e.stateTimer;
}

void WarpRun(CEnemy& e, const WarpLeg (&legs)[kLegs], std::int8_t startDirection) {
  auto& leg = e.phase;
  auto& legFrame = e.timer2;
  e.work3 = kWarpCooldown;
  if (e.stateTimer == 0) {
    SetTangible(e, 0);
    e.SetAnimation(kAnimWarp);
    e.counter = 0;
    e.counter2 = 0;
    leg = 0;
    legFrame = 0;
    e.direction = startDirection;
  }
  if (leg >= kLegs) {
    WarpDrop(e);
    return;
  }
  const WarpLeg& l = legs[leg];
  if (legFrame == 0) {
    e.vx = (ViewX() + l.x - e.x) / static_cast<float>(kGlideFrames);
    e.vy = (ViewY() + l.y - e.y) / static_cast<float>(kGlideFrames);
    world::PlaySE(kWarpSound);
  }
  if (legFrame == kGlideFrames) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.direction = l.direction;
    e.SpawnChild(2, l.shooter, e.x, e.y, e.direction);
  }
  if (legFrame == kLegEnd) {
    legFrame = 0;
    if (++leg == kLegs) SetTangible(e, 1);
    return;
  }
  ++legFrame;
  ++e.stateTimer;
}

// --- The decision ---

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (e.hp < kWeakHp) {
    boss::StartAttack(e, kThreeShells, boss::kAnimJump);
    return;
  }
  if (Roll(100) < 25) {
    boss::StartAttack(e, kSweepJump, kAnimSweepStart);
    return;
  }
  if (Roll(100) >= 40 || e.work3 >= 0) {
    if (!boss::TakeRolledLink(e, kJumpLinks)) boss::ShortPause(e);
    return;
  }
  // The warp run starts from the far point of the half the boss stands in;
  // exactly in the middle it tries again next frame.
  const bool fromRight = Roll(100) < 50;
  const float fromLeft = e.x - ViewX();
  if (fromRight && fromLeft > kMiddle) {
    boss::StartAttack(e, kWarpRunFromRight, kAnimWarp);
  } else if (!fromRight && fromLeft < kMiddle) {
    boss::StartAttack(e, kWarpRunFromLeft, kAnimWarp);
  } else {
    ++e.stateTimer;
  }
}

// The seventh stage boss.
void Behaviour107(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  --e.work3;
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kWarpRunFromRight:
      WarpRun(e, kFromRight, -1);
      break;
    case kWarpRunFromLeft:
      WarpRun(e, kFromLeft, 1);
      break;
    default:
      if (const JumpState* jump = FindJump(e.state)) JumpFrame(e, *jump);
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {107, Behaviour107, "the seventh stage boss, a jumper that shoots on the way down and warps"},
};

}  // namespace

std::span<const BehaviourRow> Boss107Behaviours() { return kRows; }
