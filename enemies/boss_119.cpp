// Boss 119, the gunner walking in from the right: it walks in, fights facing
// left, and keeps up a background fire (a hopping minion or a lobbed shot
// once a second). It picks closing three-way fans, sweeping fans, rings of
// thirty, or a marker followed by a bouncing ball; at four falling hit-point
// thresholds it drops a weight on the player. Types: 119.
//
// Fields: work2 the minions alive (each lowers it as it dies), work3 the
// thresholds used, homeX the fans' spread or centre, homeY the frozen aim,
// counter the rings fired or the ball's side, phase the entrance's step.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kClosingFans = 11,
  kSweepingFans = 12,
  kRings = 13,
  kMarkerAndBall = 14,
  kWeight = 15,
};

constexpr castle::DefeatStart kDefeat{&CEnemy::work4, 1, 7};

constexpr std::int16_t kAnimWalk = 1;
constexpr std::int16_t kAnimHalt = 2;
constexpr std::int16_t kAnimStand = 3;
constexpr std::int16_t kAnimFans = 4;
constexpr std::int16_t kAnimSweep = 5;  // also the rings
constexpr std::int16_t kAnimThrow = 6;  // the ball and the weight

constexpr std::int8_t kFacing = -1;  // it always faces left

// The first frame and the entrance.
constexpr float kStartsRightBy = 128.0f;
constexpr std::int32_t kWalkFrom = 61;
constexpr float kWalkSpeed = -1.0f;
constexpr float kStopsLeftOf = 416.0f;  // from the view's left edge
constexpr std::int32_t kHaltFrames = 60;

// The background fire.
constexpr std::int32_t kFirePeriod = 60;
constexpr std::int32_t kFireAfterAge = 240;
constexpr std::int32_t kMinionChance = 25;
constexpr std::int32_t kMostMinions = 3;

// The decision.
constexpr std::int32_t kDecisionWait = 30;
constexpr std::int16_t kThresholds[] = {210, 140, 70, 35};

// Every fan leaves 22 pixels in front and 5 up, 5 pixels out.
constexpr float kFanDx = 22.0f;
constexpr float kFanDy = -5.0f;
constexpr float kFanRadius = 5.0f;

void EndAttack(CEnemy& e) {
  e.SetAnimation(kAnimStand);
  castle::EndAttack(e);
}

// Once a second from age 300: a hopping minion in front (while fewer than
// three live) or a shot lobbed steeply up to fall back in front.
void BackgroundFire(CEnemy& e) {
  if (e.age % kFirePeriod != 0 || e.age <= kFireAfterAge || e.hp <= 0) return;
  const std::int32_t r1 = Roll(210);
  const std::int32_t r2 = Roll(96);
  const std::int32_t r3 = Roll(20);
  if (Roll(100) < kMinionChance && e.work2 < kMostMinions) {
    e.SpawnChild(3, 21, e.x - 160.0f - static_cast<float>(r1), e.y + 32.0f - static_cast<float>(r2), 1);
    e.work2 += 1;
  } else {
    // Angles -89 to -70 are not mirrored: the shot leans back toward the boss.
    ShootFan(e, 0, 192.0f + static_cast<float>(r1), 32.0f - static_cast<float>(r2), 5.0f,
             -70.0f - static_cast<float>(r3), 1, 0.0f, 10.0f, 4, 46);
  }
}

// State 0: still for 60 frames, walks in until 416 pixels from the view's
// left edge, halts 60 frames, then the gauge and the fight.
void Entrance(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    e.direction = kFacing;
    e.SetAnimation(kAnimWalk);
    e.harmful = e.shootable = 0;
    world::PlayBGM(castle::kCastleBossMusic);
  }
  switch (step) {
    case 0:
      if (e.stateTimer < kWalkFrom) break;
      e.vx = kWalkSpeed;
      if (e.x - ViewX() < kStopsLeftOf) {
        e.vx = 0.0f;
        e.SetAnimation(kAnimHalt);
        step = 1;
      }
      break;
    default:
      if (++e.timer2 != kHaltFrames) break;
      castle::EndEntrance(e);
      e.harmful = e.shootable = 1;
      e.work2 = 0;  // minions called in so far are forgotten
      e.SetAnimation(kAnimStand);
      step = 0;
      return;
  }
  ++e.stateTimer;
}

void StartAttack(CEnemy& e, std::int32_t state, std::int16_t animation) {
  e.SetAnimation(animation);
  e.state = state;
  e.stateTimer = e.timer2 = e.counter = e.counter2 = e.phase = 0;
}

// State 10: after 30 frames, a threshold not yet used drops the weight;
// otherwise fresh rolls, the rings taken when none fires.
void Decide(CEnemy& e) {
  auto& thresholdsUsed = e.work3;
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    e.direction = kFacing;
    e.SetAnimation(kAnimStand);
  }
  if (e.stateTimer <= kDecisionWait) {
    ++e.stateTimer;
    return;
  }
  if (thresholdsUsed < 4 && e.hp < kThresholds[thresholdsUsed]) {
    ++thresholdsUsed;
    StartAttack(e, kWeight, kAnimThrow);
  } else if (Roll(100) < 25) {
    StartAttack(e, kClosingFans, kAnimFans);
  } else if (Roll(100) < 33) {
    StartAttack(e, kSweepingFans, kAnimSweep);
  } else if (Roll(100) >= 50) {
    StartAttack(e, kMarkerAndBall, kAnimThrow);
  } else {
    StartAttack(e, kRings, kAnimSweep);
  }
}

// State 11: three-way fans every 4 frames at the aim frozen at 31, their
// spread closing a degree a frame from 90 to at least 15.
void ClosingFans(CEnemy& e) {
  auto& spread = e.homeX;
  auto& aim = e.homeY;
  if (e.stateTimer > 180) {
    EndAttack(e);
    return;
  }
  if (e.stateTimer == 0) spread = 90.0f;
  if (e.stateTimer == 31) aim = e.aimAngle;
  if (e.stateTimer >= 31 && e.stateTimer <= 119) {
    spread -= 1.0f;
    if (spread < 15.0f) spread = 15.0f;
    if (e.stateTimer % 4 == 0) {
      world::PlaySE(se::kBossShot);
      ShootFan(e, 29, kFanDx, kFanDy, kFanRadius, aim, 3, spread, 10.0f, 4, 0);
    }
  }
  ++e.stateTimer;
}

// State 12: three- and four-way fans in turn every 10 frames, their centre
// turning 4 degrees a frame from 31 to 299.
void SweepingFans(CEnemy& e) {
  auto& centre = e.homeX;
  if (e.stateTimer == 361) {
    EndAttack(e);
    return;
  }
  if (e.stateTimer == 0) centre = 0.0f;
  if (e.stateTimer >= 31 && e.stateTimer <= 299) centre += 4.0f;
  if (e.stateTimer % 20 == 0) {
    ShootFan(e, 8, kFanDx, kFanDy, kFanRadius, centre, 3, 15.0f, 4.0f, 4, 0);
    world::PlaySE(se::kGunFire);
  } else if (e.stateTimer % 20 == 10) {
    ShootFan(e, 36, kFanDx, kFanDy, kFanRadius, centre, 4, 15.0f, 4.0f, 4, 0);
    world::PlaySE(se::kGunFire);
  }
  ++e.stateTimer;
}

// State 13: three rings of thirty at 50, 75 and 100, each turned at random.
void Rings(CEnemy& e) {
  auto& centre = e.homeX;
  auto& fired = e.counter;
  if (e.stateTimer > 150) {
    EndAttack(e);
    return;
  }
  if (e.stateTimer == 0) centre = 0.0f;
  if (e.stateTimer % 25 == 0 && e.stateTimer >= 31 && fired < 3) {
    ++fired;
    centre = static_cast<float>(Roll(360));
    ShootFan(e, 37, kFanDx, kFanDy, kFanRadius, centre, 30, 12.0f, 15.0f, 5, 32);
    world::PlaySE(se::kGunFire);
  }
  ++e.stateTimer;
}

// State 14: a pulsing marker 96 pixels in from one side of the view, then a
// ball bouncing in from that side.
void MarkerAndBall(CEnemy& e) {
  auto& side = e.counter;  // 0 left, 1 right
  if (e.stateTimer > 120) {
    EndAttack(e);
    return;
  }
  if (e.stateTimer == 0) {
    side = Roll(100) >= 50 ? 0 : 1;
    const float fromView = side == 0 ? 96.0f : 416.0f;
    ShootFan(e, 55, e.x - ViewX() - fromView, 92.0f, 0.0f, 0.0f, 1, 0.0f, 0.0f, 0, 59);
  }
  if (e.stateTimer == 90) {
    if (side == 0) {
      e.SpawnChild(2, 35, e.x - 512.0f, e.y + 128.0f, 1);
    } else {
      e.SpawnChild(2, 35, e.x + 128.0f, e.y + 128.0f, -1);
    }
  }
  ++e.stateTimer;
}

// State 15: a weight dropped from the top of the view onto the player's x.
void DropWeight(CEnemy& e) {
  if (e.stateTimer > 60) {
    EndAttack(e);
    return;
  }
  if (e.stateTimer == 30) {
    if (const auto player = world::Player()) e.SpawnChild(2, 36, player->x, ViewY(), 1);
  }
  ++e.stateTimer;
}

// The gunner walking in from the right.
void Behaviour119(CEnemy& e) {
  if (e.age == 0) {
    e.work2 = 0;
    e.TakeInput();
    e.x += kStartsRightBy;
  }
  if (castle::StartDefeatIfDown(e, kDefeat)) return;
  BackgroundFire(e);
  castle::HitAndAim(e);
  switch (e.state) {
    case castle::kEntranceState:
      Entrance(e);
      break;
    case castle::kDecisionState:
      Decide(e);
      break;
    case kClosingFans:
      ClosingFans(e);
      break;
    case kSweepingFans:
      SweepingFans(e);
      break;
    case kRings:
      Rings(e);
      break;
    case kMarkerAndBall:
      MarkerAndBall(e);
      break;
    case kWeight:
      DropWeight(e);
      break;
    case castle::kDefeatState:
      castle::StandardDefeat(e, castle::kItemCleared);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {119, Behaviour119, "boss 119, the gunner walking in from the right"},
};

}  // namespace

std::span<const BehaviourRow> Boss119Behaviours() { return kRows; }
