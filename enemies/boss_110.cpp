// Boss 110: a ground fighter without gauge or music of its own. It leaps and
// hangs in the air firing two rotating four-way crosses, fires them from the
// ground too, hops with shots, throws bubbles, rains bullets from the top of
// the view and releases six orbiting shots. Beaten, it is knocked back, calls
// the flying craft (object 237) and jumps up into it; only then do the
// player's input and the event objects come back. Types: 110.
//
// Fields: work2 the cross attacks' cooldown (0 at birth, so the first
// decision is a cross); work3 1 once beaten; phase the sub-step (3 in the
// departure tells the craft the boss has boarded); counter2/work4 the two
// crosses' angle offsets in the air (counter2/phase on the ground); counter
// the bubbles thrown (each bubble reads its throw number from it); work1 1
// past a hop's apex, so once the hop's shot is fired; homeX the falling
// bullet's random angle; timer2 sub-step frames.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kEntrance = 0,
  kDecision = 10,
  kAirCrosses = 11,
  kGroundCrosses = 12,
  kHopShots = 13,
  kHopBubbles = 14,
  kHopRain = 15,
  kOrbiters = 16,
  kDeparture = 18,
};

constexpr std::int16_t kAnimStand = 1;
constexpr std::int16_t kAnimEntrancePose = 2;
constexpr std::int16_t kAnimJump = 6;
constexpr std::int16_t kAnimCrouch = 7;
constexpr std::int16_t kAnimGroundCrossA = 8;
constexpr std::int16_t kAnimGroundCrossB = 9;
constexpr std::int16_t kAnimCast = 11;
constexpr std::int16_t kAnimKnockedBack = 12;
constexpr std::int16_t kAnimCallsCraft = 13;

// State 0.
constexpr std::int32_t kEntrancePoseAt = 60;
constexpr std::int32_t kEntranceFrames = 240;

// State 10.
constexpr std::int32_t kDecisionWait = 61;
constexpr std::int32_t kCrossCooldown = 600;
constexpr std::int32_t kAirCrossChance = 50;
constexpr boss::RollLink kHopLinks[] = {
    {25, kHopShots, kAnimStand},
    {33, kHopBubbles, kAnimStand},
    {50, kHopRain, kAnimStand},
};

// The crosses: four bullets 90 degrees apart, two crosses turning in
// opposite directions on a clock.
constexpr std::int32_t kFirstCrossPattern = 38;
constexpr std::int32_t kSecondCrossPattern = 39;
constexpr std::int32_t kCrossSound = se::kTimeStop;
struct CrossWindow {
  std::int32_t start;  // the sound and the offset's start value
  std::int32_t turnEnd;
  std::int32_t holdEnd;  // fires on at the last angle
};
constexpr std::int32_t kCrossRounds[] = {0, 100};  // the schedule runs twice, 100 frames apart
constexpr CrossWindow kFirstCross{50, 90, 94};
constexpr CrossWindow kSecondCross{90, 130, 134};

// State 11.
constexpr float kLeapBackVx = -1.5f;
constexpr float kLeapVy = -14.0f;
constexpr std::int32_t kHangFrames = 250;
constexpr std::int32_t kAirFirstStart = 30;
constexpr std::int32_t kAirSecondStart = -30;
constexpr std::int32_t kLandingFrames = 5;

// State 12.
constexpr std::int32_t kGroundPoseA = 45;
constexpr std::int32_t kGroundPoseB = 100;
constexpr std::int32_t kGroundCrossesEnd = 270;

// States 13-15: hops.
constexpr float kHopGravity = 0.25f;
constexpr float kApexBand = 0.4f;
constexpr std::int32_t kHopGroundFrames = 5;
constexpr std::int32_t kHopShotSound = se::kBombs;
constexpr std::int32_t kThrowSound = se::kShotDrifter;
constexpr std::int32_t kBubbles = 3;
constexpr std::int32_t kRainFrom = 45;

// State 16.
constexpr float kLeapForwardVx = 1.5f;
constexpr std::int32_t kOrbitersAt = 30;
constexpr std::int32_t kFirstOrbiter = 6;  // objects 206-211
constexpr std::int32_t kLastOrbiter = 11;
constexpr float kOrbiterHeight = 24.0f;

// State 18.
enum DepartureStep : std::int32_t { kKnockedBack = 0, kCalling = 1, kJumping = 2, kBoarded = 3 };
constexpr float kKnockBackVx = 2.0f;
constexpr float kKnockBackVy = -8.0f;
constexpr float kDepartureGravity = 0.35f;
constexpr std::int32_t kCraftMusicAt = 30;
constexpr std::int32_t kCraftAt = 60;
constexpr std::int32_t kStandAt = 188;
constexpr std::int32_t kBoardingJumpAt = 248;
constexpr float kBoardingVy = -16.5f;
constexpr float kVanishBelow = 120.0f;  // from the view's top, falling back
constexpr std::int32_t kGoneFrames = 248;
constexpr float kCraftBehind = 512.0f;
constexpr float kCraftAbove = 256.0f;
constexpr const char* kCraftMusic = "data/BGM/UFO.ogg";

float Dir(const CEnemy& e) { return static_cast<float>(e.direction); }

void FireCross(CEnemy& e, std::int32_t pattern, float centre) {
  ShootFan(e, pattern, 0.0f, -24.0f, 20.0f, centre, 4, 90.0f, 15.0f, 4, 0);
}

// One frame of the crosses' schedule at clock c. The first cross turns with
// `a` (centre 15 - 90d + d a), the second against it with `b`.
void CrossSchedule(CEnemy& e, std::int32_t c, std::int32_t& a, std::int32_t& b, std::int32_t aStart,
                   std::int32_t bStart) {
  const float base = 15.0f - 90.0f * Dir(e);
  for (const std::int32_t round : kCrossRounds) {
    const std::int32_t t = c - round;
    if (t == kFirstCross.start) {
      world::PlaySE(kCrossSound);
      a = aStart;
    }
    if (t > kFirstCross.start && t <= kFirstCross.holdEnd) {
      FireCross(e, kFirstCrossPattern, base + Dir(e) * static_cast<float>(a));
      if (t <= kFirstCross.turnEnd) ++a;
    }
    if (t == kSecondCross.start) {
      world::PlaySE(kCrossSound);
      b = bStart;
    }
    if (t > kSecondCross.start && t <= kSecondCross.holdEnd) {
      FireCross(e, kSecondCrossPattern, base - Dir(e) * static_cast<float>(b));
      if (t <= kSecondCross.turnEnd) ++b;
    }
  }
}

// Phase 2 of the leaps: down, 5 frames crouched, back to the decision.
void LandFromLeap(CEnemy& e, bool startsCooldown) {
  e.vy += kGravity;
  if (e.LandOnFloor() == 0) return;
  e.vy = 0.0f;
  ++e.timer2;
  if (e.timer2 < kLandingFrames) e.SetAnimation(kAnimCrouch);
  if (e.timer2 == kLandingFrames) {
    e.SetAnimation(kAnimStand);
    if (startsCooldown) e.work2 = kCrossCooldown;
    e.state = kDecision;
    e.stateTimer = e.timer2 = 0;
  }
}

// Phase 0 of the leaps: up until vy is exactly 0, then hang there.
void RiseToHang(CEnemy& e) {
  e.vy += kGravity;
  if (e.vy == 0.0f) {
    e.vx = 0.0f;
    e.SetAnimation(kAnimCast);
    e.phase = 1;
  }
}

void StartLeap(CEnemy& e, float vx) {
  e.timer2 = e.counter = e.counter2 = e.work4 = e.phase = 0;
  e.SetAnimation(kAnimJump);
  e.vx = vx;
  e.vy = kLeapVy;
}

// True on the frame the hang ends (the frame is not counted).
bool Hang(CEnemy& e) {
  if (e.timer2 == kHangFrames) {
    e.timer2 = 0;
    e.phase = 2;
    return true;
  }
  ++e.timer2;
  return false;
}

void Entrance(CEnemy& e) {
  e.HitWallStop();
  e.HitCeilingPush();
  if (e.stateTimer == 0) FacePlayer(e);
  if (e.stateTimer == kEntrancePoseAt) e.SetAnimation(kAnimEntrancePose);
  if (e.stateTimer == kEntranceFrames) {
    e.state = kDecision;
    e.stateTimer = 0;
    e.counter = 0;
    e.GiveInputBack();
  }
  ++e.stateTimer;
}

void Decide(CEnemy& e) {
  if (boss::DecisionWaiting(e, kDecisionWait)) return;
  if (e.work2 < 1) {
    if (Roll(100) < kAirCrossChance) {
      boss::StartAttack(e, kAirCrosses, kAnimJump);
    } else {
      boss::StartAttack(e, kGroundCrosses, kAnimStand);
    }
    return;
  }
  if (boss::TakeRolledLink(e, kHopLinks)) return;
  boss::StartAttack(e, kOrbiters, kAnimStand);
}

// State 11: a leap back, two crosses from the top of it, down again.
void AirCrosses(CEnemy& e) {
  if (e.stateTimer == 0) StartLeap(e, kLeapBackVx * Dir(e));
  e.HitWallStop();
  switch (e.phase) {
    case 0:
      RiseToHang(e);
      break;
    case 1: {
      auto& firstOffset = e.counter2;
      auto& secondOffset = e.work4;
      CrossSchedule(e, e.timer2, firstOffset, secondOffset, kAirFirstStart, kAirSecondStart);
      if (Hang(e)) return;
      break;
    }
    default:
      LandFromLeap(e, true);
      break;
  }
  ++e.stateTimer;
}

// State 12: the crosses from the ground.
void GroundCrosses(CEnemy& e) {
  if (e.stateTimer == kGroundPoseA) e.SetAnimation(kAnimGroundCrossA);
  if (e.stateTimer == kGroundPoseB) e.SetAnimation(kAnimGroundCrossB);
  auto& firstOffset = e.counter2;
  auto& secondOffset = e.phase;
  CrossSchedule(e, e.stateTimer, firstOffset, secondOffset, 0, 0);
  if (e.stateTimer > kGroundCrossesEnd) {
    e.SetAnimation(kAnimStand);
    e.work2 = kCrossCooldown;
    e.state = kDecision;
    e.stateTimer = -1;  // 0 after this frame's count
    firstOffset = secondOffset = 0;
  }
  ++e.stateTimer;
}

// The hop's shots, one routine per hop.
void HopShots(CEnemy& e) {
  auto& pastApex = e.work1;
  if (pastApex != 0 || !(e.vy > -kApexBand && e.vy < kApexBand)) return;
  pastApex = 1;
  world::PlaySE(kHopShotSound);
  e.SetAnimation(kAnimCast);
  const float ahead = 90.0f - 90.0f * Dir(e);
  ShootFan(e, 40, 0.0f, -24.0f, 5.0f, ahead, 1, 0.0f, 2.4f, 5, 8);
  ShootFan(e, 40, 0.0f, -24.0f, 10.0f, ahead, 1, 0.0f, 4.8f, 5, 8);
}

void HopBubbles(CEnemy& e) {
  auto& pastApex = e.work1;
  auto& bubblesThrown = e.counter;  // the bubble reads its throw number from it
  if (pastApex == 0 && e.vy > -kApexBand && e.vy < kApexBand) {
    pastApex = 1;
    e.SetAnimation(kAnimCast);
    world::PlaySE(kThrowSound);
  }
  if (pastApex == 1 && bubblesThrown < kBubbles) {
    ++bubblesThrown;
    e.SpawnChild(2, 12, e.x, e.y, e.direction);
  }
}

// A bullet from a random place on the view's top edge, falling at 46-135 degrees.
void HopRain(CEnemy& e) {
  if (e.stateTimer == kRainFrom) world::PlaySE(kThrowSound);
  if (e.stateTimer <= kRainFrom) return;
  e.SetAnimation(kAnimCast);
  auto& fallOffset = e.homeX;
  fallOffset = static_cast<float>(Roll(90));
  const float dx = Dir(e) * (ViewX() - e.x + 32.0f + static_cast<float>(Roll(448)));
  ShootFan(e, 42, dx, ViewY() - e.y, 0.0f, 135.0f - fallOffset, 1, 0.0f, 2.0f, 5, 49);
}

struct Hop {
  float awayVx, towardVx;  // times d; the first when a roll is at or above `roll`
  std::int32_t roll;
  float vy;
  void (*shot)(CEnemy&);
};
constexpr Hop kHops[] = {
    {-2.0f, -1.0f, 25, -7.5f, HopShots},    // 13
    {-1.0f, 1.0f, 50, -10.0f, HopBubbles},  // 14
    {1.5f, -1.5f, 50, -11.0f, HopRain},     // 15
};

// States 13-15: a hop with its shot, 6 grounded frames, back to the decision.
void Hopping(CEnemy& e, const Hop& hop) {
  if (e.stateTimer == 0) {
    e.timer2 = e.counter = e.counter2 = e.phase = e.work1 = 0;
    e.SetAnimation(kAnimJump);
    FacePlayer(e);
    e.vx = (Roll(100) >= hop.roll ? hop.awayVx : hop.towardVx) * Dir(e);
    e.vy = hop.vy;
  }
  if (e.HitWall()) e.vx = -e.vx;
  hop.shot(e);
  if (e.LandOnFloor() != 0) {
    if (e.timer2 > kHopGroundFrames) {
      e.SetAnimation(kAnimStand);
      e.state = kDecision;
      e.stateTimer = e.timer2 = e.phase = 0;
      return;
    }
    e.SetAnimation(kAnimCrouch);
    e.vx = e.vy = 0.0f;
    ++e.timer2;
  }
  e.vy += kHopGravity;
  ++e.stateTimer;
}

// State 16: a leap forward, six orbiting shots from the top of it.
void Orbiters(CEnemy& e) {
  if (e.stateTimer == 0) StartLeap(e, kLeapForwardVx * Dir(e));
  e.HitWallStop();
  switch (e.phase) {
    case 0:
      RiseToHang(e);
      break;
    case 1:
      if (e.timer2 == kOrbitersAt) {
        world::PlaySE(kThrowSound);
        for (std::int32_t i = kFirstOrbiter; i <= kLastOrbiter; ++i)
          e.SpawnChild(2, i, e.x, e.y - kOrbiterHeight, e.direction);
      }
      if (Hang(e)) return;
      break;
    default:
      LandFromLeap(e, false);
      break;
  }
  ++e.stateTimer;
}

// State 18: knocked back, lands, calls the craft, jumps into it and is gone.
void Departure(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) {
    e.timer2 = e.counter = e.counter2 = e.work4 = step = 0;
    e.SetAnimation(kAnimKnockedBack);
  }
  if (e.HitWall()) e.vx = -e.vx;
  switch (step) {
    case kKnockedBack:
      e.vy += kDepartureGravity;
      if (e.LandOnFloor() != 0) {
        e.vx = e.vy = 0.0f;
        e.SetAnimation(kAnimStand);
        step = kCalling;
        e.timer2 = 0;
      }
      break;
    case kCalling:
      if (e.timer2 == kCraftMusicAt) {
        e.direction = -1;
        e.SetAnimation(kAnimCallsCraft);
        world::PlayBGM(kCraftMusic);
      }
      if (e.timer2 == kCraftAt) e.SpawnChild(2, 37, e.x - kCraftBehind, e.y - kCraftAbove, e.direction);
      if (e.timer2 == kStandAt) e.SetAnimation(kAnimStand);
      if (e.timer2 == kBoardingJumpAt) {
        e.SetAnimation(kAnimJump);
        e.vy = kBoardingVy;
        step = kJumping;
        e.timer2 = 0;
        return;
      }
      ++e.timer2;
      break;
    case kJumping:
      e.vy += kDepartureGravity;
      if (e.vy > 0.0f && e.y - ViewY() > kVanishBelow) {
        e.timer2 = 0;
        e.alpha = 0;
        e.vx = e.vy = 0.0f;
        step = kBoarded;
      }
      break;
    default:
      if (++e.timer2 == kGoneFrames) {
        e.GiveInputBack();
        world::SetEventObjectsEnabled(1);
        world::StopBGM();
        e.Release();
      }
      return;
  }
  ++e.stateTimer;
}

// Beaten: knocked up and to the right, and the departure begins this frame.
void StartDeparture(CEnemy& e) {
  world::StopBGM();
  e.TakeInput();
  e.harmful = e.shootable = 0;
  e.vx = kKnockBackVx;
  e.vy = kKnockBackVy;
  FacePlayer(e);
  e.counter = e.counter2 = e.work4 = e.phase = e.stateTimer = e.timer2 = e.work1 = 0;
  e.state = kDeparture;
  e.work3 = 1;
}

// The boss that leaves in the flying craft.
void Behaviour110(CEnemy& e) {
  auto& beaten = e.work3;
  auto& crossCooldown = e.work2;
  if (e.age == 0) {
    e.TakeInput();
    world::SetEventObjectsEnabled(0);
    e.stateTimer = 0;
    beaten = 0;
  }
  if (e.hp < 1 && beaten == 0) StartDeparture(e);
  if (e.hit) e.invincible = kBossInvincibility;
  --crossCooldown;
  switch (e.state) {
    case kEntrance:
      Entrance(e);
      break;
    case kDecision:
      Decide(e);
      break;
    case kAirCrosses:
      AirCrosses(e);
      break;
    case kGroundCrosses:
      GroundCrosses(e);
      break;
    case kHopShots:
    case kHopBubbles:
    case kHopRain:
      Hopping(e, kHops[e.state - kHopShots]);
      break;
    case kOrbiters:
      Orbiters(e);
      break;
    case kDeparture:
      Departure(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {110, Behaviour110, "the boss that leaves in the flying craft"},
};

}  // namespace

std::span<const BehaviourRow> Boss110Behaviours() { return kRows; }
