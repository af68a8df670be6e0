// Boss 108, the eighth stage boss, fought over perches: ledges at four
// heights on each side of the arena and a bottom perch in the middle. It
// leaps from perch to perch in arcs timed by a table, firing a sideways pair
// or a string of upward shots from the top; sweeps upward shots where it
// stands; leaps to the middle perch for one very fast upward shot; and
// launches homing missiles (object 223) from a high jump at most once every
// 360 frames. At 60 hit points or less it keeps leaping between perches,
// two missiles per leap, with the fast shot after each landing.
// Types: 108.
//
// Heights and sides are taken from the view: h = y - view y, s = x - view x.
// Fields: work2 the perch number (0 until the first perch landing); work3
// the missile cooldown (held at 360 in state 14, counted down every frame);
// counter the leap's target choice, the sweep's shots or the missiles of
// state 14; counter2 the apex shot mode of state 11 or the missiles of
// state 15; phase the step of states 13-15; aimAngle each missile's launch
// angle (the missile starts along it).
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kPerchLeap = 11,
  kUpwardSweep = 12,
  kMiddleShot = 13,
  kMissiles = 14,
  kFinalLeap = 15,
};

constexpr boss::StageBoss kBoss{8, 31};

constexpr std::int16_t kAnimShot = 10;
constexpr std::int16_t kAnimSweep = 11;

constexpr std::int32_t kUpShotSound = se::kShotRapid;
constexpr std::int32_t kFastShotSound = se::kShotHoming;
constexpr std::int32_t kMissileSound = se::kShotDrifter;

constexpr std::int16_t kFinalHp = 60;  // at or below: the final leaps for good
constexpr std::int32_t kMissileCooldown = 360;
constexpr float kLeapVy = -14.0f;
constexpr float kMissileJumpVy = -16.0f;
constexpr float kMiddle = 256.0f;             // from the view's left edge; the middle counts as left
constexpr std::int32_t kGroundedFrames = 10;  // stands until timer2 exceeds this

// --- Perches ---

// Height bands A-D, strictly between the bounds (h from the view's top).
struct Band {
  float above, below;
};
constexpr Band kBands[] = {{283.0f, 293.0f}, {315.0f, 325.0f}, {347.0f, 357.0f}, {375.0f, 385.0f}};
constexpr std::int32_t kNoBand = -1;
constexpr std::int32_t kBottomPerch = 4;
// Perch numbers by band: the left ledges 1-3 from the top, the right ones
// 7-5, the bottom perch 4 on either side.
constexpr std::int32_t kLeftPerches[] = {1, 2, 3, kBottomPerch};
constexpr std::int32_t kRightPerches[] = {7, 6, 5, kBottomPerch};

// Leap targets by choice (x from the view's left edge) and flight frames by
// the band leapt from and the choice.
constexpr float kRightTargets[] = {320.0f, 384.0f, 448.0f};
constexpr float kLeftTargets[] = {192.0f, 128.0f, 64.0f};
constexpr float kFlightFrames[][3] = {
    {60.0f, 58.0f, 56.0f}, {58.0f, 56.0f, 53.0f}, {56.0f, 53.0f, 51.0f}, {53.0f, 51.0f, 48.0f}};

float Height(const CEnemy& e) { return e.y - ViewY(); }
bool OnLeft(const CEnemy& e) { return e.x - ViewX() <= kMiddle; }

std::int32_t BandOf(const CEnemy& e) {
  const float h = Height(e);
  for (std::int32_t b = 0; b < 4; ++b) {
    if (h > kBands[b].above && h < kBands[b].below) return b;
  }
  return kNoBand;
}

// Outside the bands the perch number stays as it was.
void UpdatePerch(CEnemy& e) {
  const std::int32_t band = BandOf(e);
  if (band == kNoBand) return;
  e.work2 = OnLeft(e) ? kLeftPerches[band] : kRightPerches[band];
}

void FaceAlongVx(CEnemy& e) {
  if (e.vx > 0.0f) e.direction = 1;
  if (e.vx < 0.0f) e.direction = -1;
}

// The start of states 11 and 15: from the left perches (and before the
// first perch) toward the right, from the right ones toward the left; the
// bottom perch rolls both and leaps left. Outside the bands vx stays as it
// was: the boss leaps straight up.
void StartPerchLeap(CEnemy& e) {
  const std::int32_t perch = e.work2;
  auto& choice = e.counter;
  e.SetAnimation(boss::kAnimJump);
  e.vy = kLeapVy;
  e.timer2 = 0;
  float target = 0.0f;
  if (perch < 5) {
    choice = Roll(3);
    target = kRightTargets[choice];
  }
  if (perch > 3) {
    choice = Roll(3);
    target = kLeftTargets[choice];
  }
  const std::int32_t band = BandOf(e);
  if (band != kNoBand) e.vx = (target + ViewX() - e.x) / kFlightFrames[band][choice];
  if (perch > 3) FaceAlongVx(e);
}

// A grounded frame of a leap: the landing rule, and the perch it stands on.
void LandOnPerch(CEnemy& e) {
  boss::LandingRule(e);
  UpdatePerch(e);
}

// An attack's end: standing in state 10, its step and count cleared.
void BackToDecision(CEnemy& e, std::int32_t startTimer) {
  boss::StandAndEndAttack(e, startTimer);
  e.phase = 0;
  e.counter = 0;
}

// --- Shots ---

// P1: a pair to the left and right.
void ShootSidePair(CEnemy& e) { ShootFan(e, 34, 0.0f, -16.0f, 10.0f, 90.0f, 2, 180.0f, 8.0f, 4, 42); }
// P2: straight up.
void ShootUpward(CEnemy& e) { ShootFan(e, 34, 0.0f, -16.0f, 30.0f, -90.0f, 1, 0.0f, 12.0f, 5, 39); }
// P3: leaning 5 degrees further toward the facing side with each shot.
void ShootSweep(CEnemy& e) {
  const float c = static_cast<float>(e.counter);
  const float centre = e.direction > 0 ? -85.0f + 5.0f * c : -95.0f - 5.0f * c;
  ShootFan(e, 34, 0.0f, -16.0f, 30.0f, centre, 1, 0.0f, 12.0f, 5, 39);
}
// P4: one fast shot straight up, of the kind that stops above the view and
// later fires down at the player.
void ShootFast(CEnemy& e) { ShootFan(e, 34, 0.0f, -16.0f, 10.0f, -90.0f, 1, 0.0f, 15.0f, 10, 40); }

// A homing missile starts along the boss's aimAngle.
void LaunchMissile(CEnemy& e, float angle) {
  e.aimAngle = angle;
  e.SpawnChild(2, 23, e.x, e.y - 24.0f, 1);
  world::PlaySE(kMissileSound);
}

// --- State 11: the perch leap with apex shots ---

constexpr std::int32_t kNoShot = 0;
constexpr std::int32_t kSidePair = 1;
constexpr std::int32_t kFirstUpShot = 2;  // then one more up to the sixth
constexpr std::int32_t kLastUpShot = 7;

// Straight after a perch leap; the missile link needs the cooldown at
// exactly 0, a single frame, unlike the decision's. True when an attack
// starts.
bool FollowUp(CEnemy& e) {
  if (Roll(100) < 30) {
    boss::StartAttack(e, kUpwardSweep, boss::kAnimStand);
  } else if (Roll(100) < 15 && e.work2 != kBottomPerch) {
    boss::StartAttack(e, kMiddleShot, boss::kAnimStand);
  } else if (Roll(100) < 95 && e.work3 == 0) {
    boss::StartAttack(e, kMissiles, boss::kAnimStand);
  } else {
    return false;
  }
  return true;
}

void PerchLeap(CEnemy& e) {
  auto& shotMode = e.counter2;
  if (e.stateTimer == 0) StartPerchLeap(e);
  e.vy += kGravity;
  if (e.vy == 0.0f) shotMode = Roll(100) < 50 ? kSidePair : kFirstUpShot;
  if (shotMode == kSidePair) {
    e.SetAnimation(kAnimShot);
    ShootSidePair(e);
    shotMode = kNoShot;
  } else if (shotMode >= kFirstUpShot && shotMode <= kLastUpShot && e.stateTimer % 5 == 3) {
    e.SetAnimation(kAnimShot);
    world::PlaySE(kUpShotSound);
    ShootUpward(e);
    ++shotMode;
  }
  if (e.LandOnFloor() != 0) {
    shotMode = kNoShot;
    LandOnPerch(e);
    if (e.timer2 > kGroundedFrames) {
      BackToDecision(e, 0);
      // An attack the follow-up starts begins from stateTimer 0 on the next
      // frame; with none, the frame counts as the decision's first.
      if (FollowUp(e)) return;
    }
  }
  ++e.stateTimer;
}

// --- State 12: the upward sweep ---

constexpr std::int32_t kSweepShots = 8;
constexpr std::int32_t kSweepEnd = 60;

void UpwardSweep(CEnemy& e) {
  auto& shots = e.counter;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimStand);
    e.timer2 = 0;
    shots = 0;
    e.counter2 = 0;
    e.phase = 0;
    FacePlayer(e);
  }
  if (e.stateTimer % 5 == 3 && shots < kSweepShots) {
    e.SetAnimation(kAnimSweep);
    world::PlaySE(kUpShotSound);
    ShootSweep(e);
    ++shots;
  }
  if (e.stateTimer % 10 == 9 && e.stateTimer < 70) e.SetAnimation(boss::kAnimStand);
  if (e.stateTimer == kSweepEnd) {
    BackToDecision(e, 30);
    if (Roll(100) < 50) boss::StartAttack(e, kPerchLeap, boss::kAnimJump);
    return;
  }
  ++e.stateTimer;
}

// --- State 13: to the middle perch and a fast shot ---

constexpr std::int32_t kLeaping = 0;
constexpr std::int32_t kFiring = 1;
constexpr std::int32_t kFastShotFrame = 30;
constexpr std::int32_t kFiringEnd = 60;

// Flight frames to the middle from height h, or 0 when h lies outside every
// range (the boss then leaps straight up rather than dividing by nothing).
float MiddleLeapFrames(float h) {
  if (h > 256.0f && h <= 283.0f) return 60.0f;
  if (h > 283.0f && h <= 315.0f) return 58.0f;
  if (h > 315.0f && h <= 343.0f) return 56.0f;
  if (h > 343.0f && h < 385.0f) return 53.0f;
  return 0.0f;
}

void MiddleShot(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimJump);
    const float frames = MiddleLeapFrames(Height(e));
    if (frames > 0.0f) e.vx = (ViewX() + kMiddle - e.x) / frames;
    e.vy = kLeapVy;
    FaceAlongVx(e);
  }
  if (step == kLeaping) {
    e.vy += kGravity;
    if (e.LandOnFloor() != 0) {
      e.x = ViewX() + kMiddle;
      LandOnPerch(e);
      if (e.timer2 > kGroundedFrames) {
        step = kFiring;
        e.timer2 = 0;
      }
    }
  } else {
    if (e.timer2 == kFastShotFrame) {
      e.SetAnimation(kAnimSweep);
      world::PlaySE(kFastShotSound);
      ShootFast(e);
    }
    // The end's frame is counted, as at every attack end that does not end
    // its frame early: the decision starts from 1.
    if (e.timer2 > kFiringEnd) {
      BackToDecision(e, 0);
    } else {
      ++e.timer2;
    }
  }
  ++e.stateTimer;
}

// --- State 14: the missiles ---

constexpr std::int32_t kRising = 0;
constexpr std::int32_t kLaunching = 1;
constexpr std::int32_t kDropping = 2;
constexpr std::int32_t kMissileCount = 3;

void Missiles(CEnemy& e) {
  auto& step = e.phase;
  auto& launched = e.counter;
  e.work3 = kMissileCooldown;
  if (e.stateTimer == 0) {
    e.SetAnimation(boss::kAnimJump);
    FacePlayer(e);
    e.vx = 0.0f;
    e.vy = kMissileJumpVy;
    launched = 0;
    e.timer2 = 0;
    step = kRising;
  }
  e.vy += kGravity;
  if (step == kRising && e.vy == 0.0f) step = kLaunching;
  if (step == kLaunching && e.stateTimer % 5 == 0 && launched < kMissileCount) {
    // Ahead and 45 degrees either side: 45, 0, -45 facing right.
    const float c = static_cast<float>(launched);
    e.SetAnimation(kAnimShot);
    LaunchMissile(e, e.direction > 0 ? 45.0f - 45.0f * c : 135.0f + 45.0f * c);
    if (++launched == kMissileCount) step = kDropping;
  }
  if (step == kDropping && e.LandOnFloor() != 0) {
    boss::LandingRule(e);
    if (e.timer2 > kGroundedFrames) BackToDecision(e, 0);  // the frame is counted
  }
  ++e.stateTimer;
}

// --- State 15: the final leaps ---

constexpr std::int32_t kFinalMissiles = 2;

void FinalLeap(CEnemy& e) {
  auto& launched = e.counter2;
  if (e.stateTimer == 0) {
    e.stateTimer = 1;
    e.SetAnimation(boss::kAnimJump);
    e.phase = 1;
    launched = 0;
    StartPerchLeap(e);
  }
  e.vy += kGravity;
  if (e.vy >= 0.0f) {
    e.SetAnimation(kAnimShot);
    if (e.stateTimer % 5 == 0 && launched < kFinalMissiles) {
      // Ahead, 30 degrees below and above: 30, -30 facing right.
      const float c = static_cast<float>(launched);
      LaunchMissile(e, e.direction > 0 ? 30.0f - 60.0f * c : 150.0f + 60.0f * c);
      ++launched;
    }
  }
  if (e.LandOnFloor() != 0) {
    LandOnPerch(e);
    if (e.timer2 > kGroundedFrames) {
      // The fast shot from where it landed, without the leap to the middle.
      e.SetAnimation(boss::kAnimStand);
      e.state = kMiddleShot;
      e.stateTimer = 1;
      e.timer2 = 0;
      e.phase = kFiring;
      e.counter = 0;
      return;
    }
  }
  ++e.stateTimer;
}

// --- The decision ---

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (e.hp <= kFinalHp) {
    boss::StartAttack(e, kFinalLeap, boss::kAnimStand);
    e.timer2 = 0;
    e.phase = 0;
    e.counter = 0;
  } else if (Roll(100) < 35 && e.work3 < 1) {
    boss::StartAttack(e, kMissiles, boss::kAnimStand);
  } else if (Roll(100) < 35) {
    boss::StartAttack(e, kPerchLeap, boss::kAnimJump);
  } else if (Roll(100) < 20) {
    boss::StartAttack(e, kUpwardSweep, boss::kAnimStand);
  } else if (Roll(100) < 15 && e.work2 != kBottomPerch) {
    boss::StartAttack(e, kMiddleShot, boss::kAnimStand);
  } else {
    boss::ShortPause(e);
  }
}

// The eighth stage boss.
void Behaviour108(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  --e.work3;
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kPerchLeap:
      PerchLeap(e);
      break;
    case kUpwardSweep:
      UpwardSweep(e);
      break;
    case kMiddleShot:
      MiddleShot(e);
      break;
    case kMissiles:
      Missiles(e);
      break;
    case kFinalLeap:
      FinalLeap(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {108, Behaviour108, "the eighth stage boss, a perch leaper with missiles"},
};

}  // namespace

std::span<const BehaviourRow> Boss108Behaviours() { return kRows; }
