// The first form of boss 124, type 245: a small boss that fights the first
// phase while boss 124 waits, invisible, in the middle of the view. Its hit
// points are the boss's: it writes them into the boss every frame, so the
// one gauge on the boss shows its damage. It fades in, hops into the arena
// and asks the boss for the gauge (the boss's phase := 1), then runs and
// shoots or makes shooting hops; from 100 hit points down bullets rain from
// the top of the view. At 140 or fewer it stops the music, falls, calls the
// hand-over marker 248, and 270 frames later puts the boss in its place
// (the boss's phase := 3) and goes.
// Types: 245.
#include <algorithm>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kEntrance = 0,
  kDecision = 10,
  kRunAndShoot = 11,
  kHops = 12,
  kFall = 20,
};

// What the boss's phase is told (boss_124.cpp).
constexpr std::int32_t kBossAttachGauge = 1;
constexpr std::int32_t kBossTakeOver = 3;

constexpr std::int16_t kFallsAtHp = 140;
constexpr std::int16_t kRainsAtHp = 100;
constexpr std::int32_t kRainEvery = 30;

// Animations.
constexpr std::int16_t kAnimAppear = 1;
constexpr std::int16_t kAnimStand = 2;
constexpr std::int16_t kAnimHop = 3;
constexpr std::int16_t kAnimRun = 4;
constexpr std::int16_t kAnimHopShot = 5;
constexpr std::int16_t kAnimRunShot = 6;
constexpr std::int16_t kAnimFall = 8;

// State 0.
constexpr std::int32_t kFadeStep = 2;
constexpr std::int32_t kWaitBeforeHop = 60;
constexpr float kEntranceHopVx = 4.0f;
constexpr float kEntranceHopVy = -7.5f;
constexpr std::int32_t kGaugeAfterLanding = 10;

// State 10.
constexpr std::int32_t kDecisionWait = 16;
constexpr std::int32_t kRetryFrom = 10;
constexpr std::int32_t kRunChance = 33;
constexpr std::int32_t kHopChance = 50;

// State 11.
constexpr float kRunSpeed = 2.5f;
constexpr std::int32_t kRunFrames = 160;
constexpr std::int32_t kRunShots[] = {40, 80, 120};
constexpr std::int32_t kRunPoseEnds[] = {50, 90, 130};  // back to running after each shot

// State 12.
constexpr float kHopVx = 1.5f;
constexpr float kHopVy = -10.0f;
constexpr float kHopGravity = 0.51f;
constexpr std::int32_t kHopsInAll = 3;
constexpr std::int32_t kGroundFrames = 10;
constexpr std::int32_t kSlowShotEvery = 19;
constexpr std::int32_t kQuickShotEvery = 15;

// State 20.
constexpr float kFallHopVy = -5.0f;
constexpr float kMarkerAbove = 480.0f;
constexpr std::int32_t kHandOverAfter = 270;

// One fast bullet straight ahead, `rise` pixels above the feet.
void ShootAhead(CEnemy& e, float rise) {
  ShootFan(e, 43, 0.0f, -rise, 20.0f, 90.0f - 90.0f * static_cast<float>(e.direction), 1, 0.0f, 7.0f, 4, 0);
  world::PlaySE(se::kShotPlain);
}

// A bullet appears somewhere along the top of the view and falls (kind 13).
void Rain(CEnemy& e) {
  const float dx = (ViewX() + 32.0f - e.x + static_cast<float>(Roll(448))) * static_cast<float>(e.direction);
  ShootFan(e, 13, dx, ViewY() + 64.0f - e.y, 0.0f, 0.0f, 1, 0.0f, 0.0f, 5, 13);
}

void StartFall(CEnemy& e) {
  world::StopBGM();
  e.harmful = e.shootable = 0;
  e.work3 = 1;
  e.stateTimer = e.timer2 = 0;
  e.vx = e.vy = 0.0f;
  e.counter = e.counter2 = e.phase = 0;
  e.SetAnimation(kAnimFall);
  e.state = kFall;
}

void Entrance(CEnemy& e, CEnemy& boss) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  switch (step) {
    case 0:
      // 2 a frame from its first update: 254, so fully visible, on the 127th,
      // after 128 levels from 0 (boss 120's fade is counted the same way).
      e.alpha = static_cast<std::uint8_t>(std::min(e.alpha + kFadeStep, 255));
      if (e.alpha >= 254) {
        e.alpha = 255;
        step = 1;
      }
      break;
    case 1:
      if (frames == kWaitBeforeHop) {
        step = 2;
        e.SetAnimation(kAnimHop);
        e.vx = kEntranceHopVx;
        e.vy = kEntranceHopVy;
        frames = 0;
        break;
      }
      ++frames;
      break;
    case 2:
      e.vy += kGravity;
      if (e.LandOnFloor()) {
        e.vx = e.vy = 0.0f;
        e.SetAnimation(kAnimStand);
        world::PlaySE(se::kLand);
        step = 3;
      }
      break;
    case 3:
      if (++frames == kGaugeAfterLanding) {
        boss.phase = kBossAttachGauge;
        e.stateTimer = frames = e.counter = step = 0;
        e.state = kDecision;
        e.harmful = e.shootable = 1;
      }
      break;
    default:
      break;
  }
}

// Waits 16 frames, then runs (33%), hops (a fresh 50%) or tries again 6
// frames later.
void Decide(CEnemy& e) {
  FacePlayer(e);
  e.vx = e.vy = 0.0f;
  if (e.stateTimer < kDecisionWait) ++e.stateTimer;
  if (e.stateTimer < kDecisionWait) return;
  if (Roll(100) < kRunChance) {
    e.state = kRunAndShoot;
  } else if (Roll(100) < kHopChance) {
    e.state = kHops;
  } else {
    e.stateTimer = kRetryFrom;
    return;
  }
  e.stateTimer = e.timer2 = 0;
  e.SetAnimation(kAnimRun);
}

// Runs for 160 frames, turning at walls, and shoots at 40, 80 and 120.
void RunAndShoot(CEnemy& e) {
  if (e.stateTimer == 0) FacePlayer(e);
  if (e.HitWallStop()) e.direction = static_cast<std::int8_t>(-e.direction);
  e.vx = kRunSpeed * static_cast<float>(e.direction);
  for (const std::int32_t at : kRunShots) {
    if (e.stateTimer != at) continue;
    e.SetAnimation(kAnimRunShot);
    ShootAhead(e, 24.0f);
  }
  for (const std::int32_t at : kRunPoseEnds) {
    if (e.stateTimer == at) e.SetAnimation(kAnimRun);
  }
  if (e.stateTimer == kRunFrames) {
    e.SetAnimation(kAnimStand);
    e.state = kDecision;
    e.timer2 = e.stateTimer = 0;
    return;
  }
  ++e.stateTimer;
}

void Hop(CEnemy& e) {
  e.SetAnimation(kAnimHop);
  e.vx = kHopVx * static_cast<float>(e.direction);
  e.vy = kHopVy;
  e.phase = 1;
  e.counter2 = Roll(100) >= 50 ? kSlowShotEvery : kQuickShotEvery;
}

// Three hops, shooting ahead every 15 or 19 frames in the air, 11 frames on
// the ground between them.
void Hops(CEnemy& e) {
  auto& frames = e.timer2;
  auto& landings = e.counter;
  auto& shotEvery = e.counter2;
  if (e.HitWallStop()) {
    e.direction = static_cast<std::int8_t>(-e.direction);
    e.vx = -e.vx;
  }
  if (e.stateTimer == 0) {
    landings = 0;
    Hop(e);  // leaves the way it faced before turning to the player
    FacePlayer(e);
    ++frames;
  }
  if (e.phase == 2) {
    if (landings >= kHopsInAll) {
      e.SetAnimation(kAnimStand);
      e.state = kDecision;
      frames = e.stateTimer = 0;
      return;
    }
    if (frames == kGroundFrames) {
      Hop(e);
      frames = 0;
    }
    ++frames;
  }
  if (e.phase == 1) {
    e.vy += kHopGravity;
    if (e.LandOnFloor()) {
      e.vx = e.vy = 0.0f;
      ++landings;
      e.phase = 2;
      frames = 0;
      e.SetAnimation(kAnimStand);
      FacePlayer(e);
      return;
    }
    if (frames % shotEvery == 0) {
      e.SetAnimation(kAnimHopShot);
      ShootAhead(e, 20.0f);
    }
    ++frames;
  }
  ++e.stateTimer;
}

// Hops up, lands, calls the marker and hands over to the boss 270 frames later.
void FallAndHandOver(CEnemy& e, CEnemy& boss) {
  auto& frames = e.timer2;
  if (e.stateTimer == 0) {
    FacePlayer(e);
    e.vy = kFallHopVy;
  }
  if (e.phase == 0) {
    e.vy += kGravity;
    if (e.HitWall()) e.vx = -e.vx;
    if (e.LandOnFloor()) {
      e.vx = e.vy = 0.0f;
      e.SetAnimation(kAnimStand);
      e.phase = 1;
    }
  }
  if (e.phase != 1) {
    ++e.stateTimer;
    return;
  }
  if (frames == 0) e.SpawnChild(2, 48, e.x, e.y - kMarkerAbove, 1);
  if (frames == kHandOverAfter) {
    boss.x = e.x;
    boss.y = e.y;
    boss.direction = e.direction;
    boss.alpha = 255;
    boss.phase = kBossTakeOver;
    e.Release();
    return;
  }
  ++frames;
  ++e.stateTimer;
}

// The first form of boss 124.
void Behaviour245(CEnemy& e) {
  CEnemy* boss = e.parent;
  if (!boss) {  // nothing to report to: its boss is gone
    e.Release();
    return;
  }
  if (e.age == 0) {
    e.alpha = 0;
    e.SetAnimation(kAnimAppear);
    e.harmful = e.shootable = 0;
  }
  if (e.hp <= kFallsAtHp && e.work3 == 0) StartFall(e);
  boss->hp = e.hp;
  if (e.hit) e.invincible = kBossInvincibility;
  if (e.hp <= kRainsAtHp && e.age % kRainEvery == 0) Rain(e);
  e.aimAngle = AimAtPlayer(e);
  switch (e.state) {
    case kEntrance:
      Entrance(e, *boss);
      break;
    case kDecision:
      Decide(e);
      break;
    case kRunAndShoot:
      RunAndShoot(e);
      break;
    case kHops:
      Hops(e);
      break;
    case kFall:
      FallAndHandOver(e, *boss);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {245, Behaviour245, "the first form of boss 124, which fights its first phase"},
};

}  // namespace

std::span<const BehaviourRow> FirstFormBehaviours() { return kRows; }
