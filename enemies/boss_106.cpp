// Boss 106, the sixth stage boss, fought on two levels: the lower floor and
// the platforms above it. It walks, never jumps and never falls, and moves
// between the levels by fading out and in at another height. It fires
// upward fans and random rings, releases satellites (objects 218 and 219),
// shows itself high on one side and then the other firing aimed streams
// from beside it, and once weak hovers in the middle of the view for good,
// firing from two guns above it.
// Types: 106.
//
// Fields: work3 the satellite cooldown (counted down every frame); work2 1
// while the boss leaves its place (read by the satellites); phase the step
// of states 12, 14, 18 and 19; counter the extra walking time or the target
// platform; homeX the rings' speed jitter or the first gun's aim, homeY the
// second gun's aim; work1 the hover clock; counter2 the slow bullets' speed
// step; aimAngle the aim, kept every frame. While it fades the boss neither
// hurts nor can be shot.
#include <cmath>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/angles.h"
#include "engine/util/math_tables.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kWalkLower = 11,
  kTeleportUp = 12,
  kWalkUpper = 13,
  kTeleportDown = 14,
  kUpwardFans = 15,
  kSatellites = 16,
  kRandomRings = 17,
  kSideToSide = 18,
  kFinalHover = 19,
};

constexpr boss::StageBoss kBoss{6, 11};

constexpr std::int16_t kAnimWalk = 5;
constexpr std::int16_t kAnimSummon = 8;
constexpr std::int16_t kAnimFire = 9;
constexpr std::int16_t kAnimFloat = 10;

constexpr std::int16_t kFinalHoverHp = 60;
constexpr float kWalkSpeed = 1.5f;

// The levels, measured from the view's top: the lower floor's feet, and the
// platforms 96 and 192 pixels above it. Above kUpperLevelBelow is the upper level.
constexpr float kLowerFloor = 351.0f;
constexpr float kPlatformStep = 96.0f;
constexpr float kUpperLevelBelow = 350.0f;

// The fade: 5 alpha a frame, 51 frames each way.
constexpr std::uint8_t kFadeStep = 5;
constexpr std::uint8_t kFadedOut = 6;   // below this the fade-out ends
constexpr std::uint8_t kFadedIn = 250;  // from this the fade-in ends
// State 14 ends its fade-out at 1, not 0: its fade-in never sees a 0.
constexpr std::uint8_t kDroppedAlpha = 1;

constexpr std::int32_t kSatelliteCooldown = 360;

// State 11 and 13: walk 30 frames plus a roll, then perhaps teleport.
constexpr std::int32_t kWalkFrames = 30;

// States 15 and 17.
constexpr std::int32_t kFanFrames[] = {75, 115};  // lower level
constexpr std::int32_t kUpperFanPeriod = 40;
constexpr std::int32_t kUpperFanAt = 35;
constexpr std::int32_t kRingPeriod = 20;
constexpr std::int32_t kShowFrames = 120;

// State 16.
constexpr std::int32_t kSatellitePeriod = 30;
constexpr std::int32_t kSatelliteFrames = 120;

// State 18: two places high on either side; a stream from each point
// beside the boss, 25 frames each, 40 frames apart.
constexpr float kSideLeft = 120.0f;
constexpr float kSideRight = 392.0f;
constexpr float kSideHeight = 210.0f;
constexpr float kGunSide = 60.0f;
constexpr std::int32_t kSecondPoint = 40;
constexpr std::int32_t kStreamFrames = 25;
constexpr std::int32_t kStreamsEnd = 65;

// State 19: the middle of the view, two guns 160 pixels up.
constexpr float kHoverX = 256.0f;
constexpr float kHoverY = 224.0f;
constexpr float kBobRate = 3.0f;
constexpr float kBobSize = 0.75f;
constexpr float kGunHeight = 160.0f;
constexpr float kSlowShotHeight = 128.0f;
constexpr std::int32_t kVolleyAt = 41;
constexpr std::int32_t kStreamsUntil = 59;
constexpr std::int32_t kHoverCycle = 60;
constexpr std::int32_t kSlowShotRounds = 4;

// Steps of the teleports (phase).
enum TeleportStep : std::int32_t { kFadingOut = 0, kFadingIn = 1 };
// Steps of state 18 (phase).
enum SideStep : std::int32_t {
  kLeftFadeIn = 0,
  kLeftStreams = 1,
  kLeftFadeOut = 2,
  kToRight = 3,
  kRightFadeIn = 4,
  kRightStreams = 5,
  kRightFadeOut = 6,
  kDropDown = 7,
};
// Steps of state 19 (phase).
enum HoverStep : std::int32_t { kLeaving = 0, kAppearing = 1, kFiring = 2 };

bool OnUpperLevel(const CEnemy& e) { return e.y - ViewY() < kUpperLevelBelow; }

// The aim from a point to the player's middle.
float AimFrom(float px, float py) {
  const auto player = world::Player();
  if (!player) return 0.0f;
  const float dy = player->y - static_cast<float>(player->height / 2) - py;
  return angles::DegreesFromRadians(std::atan2(dy, player->x - px), angles::kAimPi);
}

// One frame of a fade-out; true on the frame it ends (alpha := endAlpha).
bool FadeOut(CEnemy& e, std::uint8_t endAlpha) {
  e.harmful = 0;
  e.shootable = 0;
  if (e.alpha < kFadedOut) {
    e.alpha = endAlpha;
    return true;
  }
  e.alpha = static_cast<std::uint8_t>(e.alpha - kFadeStep);
  return false;
}

// One frame of a fade-in; true on the frame it ends, harmful and shootable.
bool FadeIn(CEnemy& e) {
  if (e.alpha >= kFadedIn) {
    e.alpha = 255;
    e.harmful = 1;
    e.shootable = 1;
    return true;
  }
  e.harmful = 0;
  e.shootable = 0;
  e.alpha = static_cast<std::uint8_t>(e.alpha + kFadeStep);
  return false;
}

void Walk(CEnemy& e) {
  if (e.HitWall()) e.direction = static_cast<std::int8_t>(-e.direction);
  e.vx = kWalkSpeed * static_cast<float>(e.direction);
}

void Enter(CEnemy& e, std::int32_t state) {
  e.state = state;
  e.stateTimer = 0;
}

// The way down from the upper level or up from the lower one.
void StartTeleport(CEnemy& e) {
  Enter(e, OnUpperLevel(e) ? kTeleportDown : kTeleportUp);
  e.counter = 0;
  e.phase = 0;
}

// States 11-18 give way to the final hover the moment the boss is weak.
bool WeakNow(CEnemy& e) {
  if (e.hp > kFinalHoverHp) return false;
  e.SetAnimation(boss::kAnimStand);
  Enter(e, kFinalHover);
  return true;
}

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  const bool upper = OnUpperLevel(e);
  if (e.hp <= kFinalHoverHp) {
    boss::StartAttack(e, kFinalHover, boss::kAnimStand);
  } else if (Roll(100) < 5) {
    boss::StartAttack(e, upper ? kWalkUpper : kWalkLower, kAnimWalk);
    e.phase = 0;
  } else if (Roll(100) < 50 && e.work3 < 1) {
    boss::StartAttack(e, kSatellites, kAnimSummon);
  } else if (Roll(100) < 20) {
    boss::StartAttack(e, kUpwardFans, kAnimFire);
  } else if (Roll(100) < 50 && upper) {
    boss::StartAttack(e, kRandomRings, kAnimFloat);
    e.timer2 = 0;
    e.work5 = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.phase = 0;
  } else if (Roll(100) < 50) {
    boss::StartAttack(e, upper ? kTeleportDown : kTeleportUp, kAnimWalk);
    e.phase = 0;
  } else {
    ++e.stateTimer;  // no pause: the chain is rolled again next frame
  }
}

// States 11 and 13: walk a while, then teleport on a roll or decide again.
void WalkAWhile(CEnemy& e, std::int32_t extraFrames, std::int32_t teleportChance) {
  if (WeakNow(e)) return;
  if (e.stateTimer == 0) {
    e.counter = Roll(static_cast<std::uint32_t>(extraFrames));
    if (e.state == kWalkUpper) e.SetAnimation(kAnimWalk);
  }
  Walk(e);
  if (e.stateTimer > e.counter + kWalkFrames) {
    if (Roll(100) < teleportChance) {
      Enter(e, OnUpperLevel(e) ? kTeleportDown : kTeleportUp);
    } else {
      e.SetAnimation(boss::kAnimStand);
      Enter(e, boss::kDecisionState);
    }
    e.timer2 = 0;
    e.phase = 0;
    e.counter = 0;
    e.counter2 = 0;
    return;
  }
  ++e.stateTimer;
}

// The choice on arriving on a platform.
void ChooseOnArrival(CEnemy& e) {
  if (e.hp <= kFinalHoverHp) {
    Enter(e, kFinalHover);
  } else if (Roll(100) < 50 && e.work3 < 1) {
    e.SetAnimation(kAnimSummon);
    Enter(e, kSatellites);
  } else if (Roll(100) < 15) {
    Enter(e, kUpwardFans);
  } else if (Roll(100) < 25) {
    e.SetAnimation(kAnimFloat);
    Enter(e, kRandomRings);
  } else {
    e.SetAnimation(boss::kAnimStand);
    Enter(e, boss::kDecisionState);
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
  e.counter = 0;
  e.phase = 0;
}

void TeleportUp(CEnemy& e) {
  auto& step = e.phase;
  auto& platform = e.counter;
  auto& leaving = e.work2;
  if (WeakNow(e)) return;
  if (e.stateTimer == 0) {
    step = kFadingOut;
    world::PlaySE(se::kShotDrifter);
  }
  Walk(e);
  if (step == kFadingOut) {
    leaving = 1;
    if (FadeOut(e, 0)) {
      step = kFadingIn;
      platform = Roll(2);
      e.y = ViewY() + kLowerFloor - kPlatformStep * static_cast<float>(platform + 1);
    }
  } else if (step == kFadingIn) {
    leaving = 0;
    if (e.alpha == 0) {
      world::PlaySE(se::kShotDrifter);
      if (Roll(100) < 25) {  // still invisible: straight to the sides
        Enter(e, kSideToSide);
        e.timer2 = 0;
        e.counter = 0;
        e.counter2 = 0;
        e.phase = 0;
        return;
      }
    }
    if (FadeIn(e)) {
      ChooseOnArrival(e);
      return;
    }
  }
  ++e.stateTimer;
}

// The drop to the lower floor reappears without the teleport's sound.
void TeleportDown(CEnemy& e) {
  auto& step = e.phase;
  auto& leaving = e.work2;
  if (WeakNow(e)) return;
  if (e.stateTimer == 0) {
    step = kFadingOut;
    world::PlaySE(se::kShotDrifter);
  }
  Walk(e);
  if (step == kFadingOut) {
    leaving = 1;
    if (FadeOut(e, kDroppedAlpha)) {
      e.y = ViewY() + kLowerFloor;
      step = kFadingIn;
    }
  } else {
    leaving = 0;
    if (FadeIn(e)) {
      e.SetAnimation(boss::kAnimStand);
      Enter(e, boss::kDecisionState);
      e.counter = 0;
      e.phase = 0;
      return;
    }
  }
  ++e.stateTimer;
}

// U1: an upward fan of five from -150 to -30 degrees.
void ShootUpwardFan(CEnemy& e) {
  world::PlaySE(se::kBossRing);
  ShootFan(e, 22, 13.0f, -32.0f, 0.0f, -90.0f, 5, 30.0f, 2.0f, 4, 29);
}

// R1: a ring of five at a random turn and a speed from 1.00 to 1.99.
void ShootRandomRing(CEnemy& e) {
  auto& jitter = e.homeX;
  jitter = static_cast<float>(Roll(100)) * 0.01f;
  world::PlaySE(se::kBossRing);
  ShootFan(e, 32, 13.0f, -24.0f, 5.0f, static_cast<float>(Roll(360)), 5, 72.0f, 1.0f + jitter, 4, 45);
}

// States 15 and 17: walking while firing, then a teleport at 120.
void WalkAndShow(CEnemy& e, bool rings) {
  if (WeakNow(e)) return;
  if (e.stateTimer == 0) {
    e.phase = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.SetAnimation(kAnimFire);
  }
  Walk(e);
  if (rings) {
    if (e.stateTimer % kRingPeriod == 0) ShootRandomRing(e);
  } else if (OnUpperLevel(e)) {
    if (e.stateTimer % kUpperFanPeriod == kUpperFanAt) ShootUpwardFan(e);
  } else {
    for (const std::int32_t frame : kFanFrames) {
      if (e.stateTimer == frame) ShootUpwardFan(e);
    }
  }
  if (e.stateTimer == kShowFrames) {
    e.SetAnimation(kAnimWalk);
    StartTeleport(e);
    return;
  }
  ++e.stateTimer;
}

void Satellites(CEnemy& e) {
  auto& cooldown = e.work3;
  auto& leaving = e.work2;
  if (WeakNow(e)) return;
  cooldown = kSatelliteCooldown;
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    e.work1 = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.phase = 0;
    leaving = 1;
  } else {
    leaving = 0;
  }
  e.vx = 0.0f;
  e.vy = 0.0f;
  if (e.stateTimer % kSatellitePeriod == 0 && e.stateTimer < kSatelliteFrames) {
    world::PlaySE(se::kRingBurst);
    e.SpawnChild(2, OnUpperLevel(e) ? 19 : 18, e.x, e.y - 16.0f, e.direction);
  }
  if (e.stateTimer == kSatelliteFrames) {
    e.SetAnimation(boss::kAnimStand);
    Enter(e, boss::kDecisionState);
    e.phase = 0;
    e.counter = 0;
    return;
  }
  ++e.stateTimer;
}

// G1 and G2: a fast bullet and a still muzzle puff from a point beside the
// boss (x + pointDx, y + dy), along `aim`.
void ShootStream(CEnemy& e, float pointDx, float dy, float aim) {
  const float dx = pointDx * static_cast<float>(e.direction);
  ShootFan(e, 27, dx, dy, 0.0f, aim, 1, 0.0f, 12.0f, 6, 38);
  ShootFan(e, 28, dx, dy, 0.0f, aim, 1, 0.0f, 0.0f, 0, 37);
}

// The streams of one side: 25 frames from the point left of the boss, then
// 25 from the point right of it. True on the frame they end.
bool SideStreams(CEnemy& e) {
  auto& frame = e.timer2;
  auto& aim = e.homeX;
  const float pointDx = frame < kSecondPoint ? -kGunSide : kGunSide;
  if (frame == 0 || frame == kSecondPoint) {
    world::PlaySE(se::kHeavyGun);
    aim = AimFrom(e.x + pointDx, e.y - 16.0f);
  }
  if (frame < kStreamFrames || (frame >= kSecondPoint && frame < kStreamsEnd)) ShootStream(e, pointDx, -16.0f, aim);
  if (frame == kStreamsEnd) {
    frame = 0;
    return true;
  }
  ++frame;
  return false;
}

void PlaceAtSide(CEnemy& e, float fromLeft, std::int8_t facing) {
  e.x = ViewX() + fromLeft;
  e.y = ViewY() + kSideHeight;
  e.direction = facing;
}

void SideToSide(CEnemy& e) {
  auto& step = e.phase;
  if (WeakNow(e)) return;
  if (e.stateTimer == 0) {
    step = kLeftFadeIn;
    e.counter = 0;
    e.counter2 = 0;
    e.timer2 = 0;
    e.SetAnimation(kAnimFloat);
    e.vx = 0.0f;
    e.vy = 0.0f;
    PlaceAtSide(e, kSideLeft, 1);
    e.work2 = 0;
    e.harmful = 0;
    e.shootable = 0;
  }
  switch (step) {
    case kLeftFadeIn:
      if (FadeIn(e)) step = kLeftStreams;
      break;
    case kLeftStreams:
      if (SideStreams(e)) {
        step = kLeftFadeOut;
        return;  // the frame that ends a firing step is not counted
      }
      break;
    case kLeftFadeOut:
      if (FadeOut(e, 0)) step = kToRight;
      break;
    case kToRight:
      PlaceAtSide(e, kSideRight, -1);
      step = kRightFadeIn;
      break;
    case kRightFadeIn:
      if (FadeIn(e)) {
        step = kRightStreams;
        e.timer2 = 0;
      }
      break;
    case kRightStreams:
      if (SideStreams(e)) {
        step = kRightFadeOut;
        return;
      }
      break;
    case kRightFadeOut:
      if (FadeOut(e, 0)) step = kDropDown;
      break;
    default:  // the invisible boss drops to the lower floor and fades in there
      e.SetAnimation(kAnimWalk);
      Enter(e, kTeleportDown);
      e.timer2 = 0;
      e.phase = 0;
      e.counter = 0;
      e.counter2 = 0;
      return;
  }
  ++e.stateTimer;
}

// The hover's two guns, 60 pixels either side and 160 up; the boss faces
// left, so the left gun's dx is +60.
struct Gun {
  float side;  // -1 left, +1 right
};
constexpr Gun kGuns[] = {{-1.0f}, {1.0f}};

float GunAim(const CEnemy& e, const Gun& g) { return AimFrom(e.x + g.side * kGunSide, e.y - kGunHeight); }

// Four rounds of jittered slow bullets from 32 pixels below each gun, then
// both guns aim exactly again.
void SlowVolley(CEnemy& e) {
  auto& leftAim = e.homeX;
  auto& rightAim = e.homeY;
  auto& speedStep = e.counter2;
  world::PlaySE(se::kHeavyGun);
  for (int round = 0; round < kSlowShotRounds; ++round) {
    leftAim = GunAim(e, kGuns[0]) + static_cast<float>(Roll(60) - 30);
    rightAim = GunAim(e, kGuns[1]) + static_cast<float>(Roll(60) - 30);
    speedStep = Roll(30);
    const float speed = 1.0f + 0.1f * static_cast<float>(speedStep);
    const float d = static_cast<float>(e.direction);
    ShootFan(e, 32, -kGunSide * d, -kSlowShotHeight, 5.0f, leftAim, 1, 0.0f, speed, 4, 45);
    ShootFan(e, 32, kGunSide * d, -kSlowShotHeight, 5.0f, rightAim, 1, 0.0f, speed, 4, 45);
  }
  leftAim = GunAim(e, kGuns[0]);
  rightAim = GunAim(e, kGuns[1]);
}

void FinalHover(CEnemy& e) {
  auto& step = e.phase;
  auto& clock = e.work1;
  auto& cycle = e.timer2;
  if (e.stateTimer == 0) {
    world::PlaySE(se::kShotDrifter);
    step = kLeaving;
    e.counter = 0;
    e.counter2 = 0;
    e.SetAnimation(boss::kAnimStand);
    clock = 0;
  }
  e.vx = 0.0f;
  if (step == kLeaving) {
    e.work2 = 1;
    if (FadeOut(e, 0)) {
      e.SetAnimation(kAnimFloat);
      e.x = ViewX() + kHoverX;
      e.y = ViewY() + kHoverY;
      step = kAppearing;
    }
  } else {
    ++clock;
    e.vy = SinDeg(kBobRate * static_cast<float>(clock)) * kBobSize;
    if (step == kAppearing) {
      e.work2 = 0;
      e.direction = -1;
      if (FadeIn(e)) {
        step = kFiring;
        cycle = 0;
      }
    } else {
      if (cycle == kVolleyAt) SlowVolley(e);
      if (cycle >= kVolleyAt && cycle <= kStreamsUntil) {
        ShootStream(e, -kGunSide, -kGunHeight, e.homeX);
        ShootStream(e, kGunSide, -kGunHeight, e.homeY);
      }
      if (cycle == kHoverCycle) {
        cycle = 0;
      } else {
        ++cycle;
      }
    }
  }
  ++e.stateTimer;
}

// The sixth stage boss.
void Behaviour106(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  --e.work3;
  e.aimAngle = AimAtPlayer(e);
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kWalkLower:
      WalkAWhile(e, 30, 75);
      break;
    case kWalkUpper:
      WalkAWhile(e, 60, 50);
      break;
    case kTeleportUp:
      TeleportUp(e);
      break;
    case kTeleportDown:
      TeleportDown(e);
      break;
    case kUpwardFans:
      WalkAndShow(e, false);
      break;
    case kSatellites:
      Satellites(e);
      break;
    case kRandomRings:
      WalkAndShow(e, true);
      break;
    case kSideToSide:
      SideToSide(e);
      break;
    case kFinalHover:
      FinalHover(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {106, Behaviour106, "the sixth stage boss, a walker that fades between two levels"},
};

}  // namespace

std::span<const BehaviourRow> Boss106Behaviours() { return kRows; }
