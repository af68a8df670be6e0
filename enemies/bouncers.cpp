// Bouncers, the bomb and pinned parts: small boss objects with one rule each.
// Types: 235 boss 119's bouncing ball, 236 boss 119's sinking weight, 238 the
// object rising out of boss 121's wreck, 239 and 246 the part pinned to its
// boss (boss 122's), 242 the jointed arm's two-frame flash, 247 boss 124's
// bomb. None of them heeds its hit points.
//
// What they read from their boss: 239 and 246 its place, facing and counter
// (the height the part sits at; 0 takes it away); 247 its x and phase (10
// while the boss dashes).
#include <cmath>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

// Type 235.
constexpr float kBallSpeed = 10.0f;
constexpr float kBallGravity = 0.3f;
constexpr std::int32_t kBallLife = 240;

// Type 236.
constexpr float kWeightGravity = 0.35f;
constexpr float kSinkSpeed = 0.5f;
constexpr std::int32_t kSunkenLife = 1200;  // frames lived before a sunken weight goes

// Type 238.
constexpr float kRiseSpeed = -1.0f;
constexpr std::int32_t kRiseFrames = 241;

// Type 247.
constexpr float kBombGravity = 0.5f;
constexpr std::int32_t kBombFuse = 301;
constexpr float kBombTriggerReach = 24.0f;
constexpr std::int32_t kBossDashing = 10;  // the boss's phase while it dashes
constexpr float kBlastRise = 32.0f;

enum WeightStep : std::int32_t { kWeightFalling = 0, kWeightSinking = 1 };
enum BombStep : std::int32_t { kBombFalling = 0, kBombResting = 1, kBombTriggered = 2 };

// Boss 119's ball: flies along at 10 pixels a frame, bouncing on floors
// without loss and passing through walls, for 240 frames.
void Behaviour235(CEnemy& e) {
  auto& lived = e.stateTimer;
  if (e.age == 0) {
    e.vx = kBallSpeed * static_cast<float>(e.direction);
    e.vy = 0.0f;
  }
  e.vy += kBallGravity;
  if (e.ProbeFloor() != 0) {
    e.vy = -e.vy;  // a fall turns into a rise of the same speed
    world::PlaySE(se::kBombBounce);
  }
  if (e.age == kBallLife) {
    e.Release();
    return;
  }
  ++lived;
  e.Animate();
}

// Boss 119's weight: falls onto a floor, then sinks slowly through it.
void Behaviour236(CEnemy& e) {
  auto& step = e.phase;
  auto& lived = e.stateTimer;
  if (e.age == 0) {
    e.vx = e.vy = 0.0f;
    e.counter = step = kWeightFalling;
  }
  if (step == kWeightFalling) {
    e.vy += kWeightGravity;
    if (e.ProbeFloor() != 0) {
      step = kWeightSinking;
      e.vy = kSinkSpeed;
      world::PlaySE(se::kApexBurst);
    }
  }
  if (step == kWeightSinking && lived > kSunkenLife) {
    e.Release();
    return;
  }
  ++lived;
  e.Animate();
}

// The object rising 1 pixel a frame out of boss 121's wreck for 241 frames.
void Behaviour238(CEnemy& e) {
  auto& lived = e.stateTimer;
  if (e.age == 0) {
    e.vx = 0.0f;
    e.vy = kRiseSpeed;
    e.counter = e.phase = 0;
  }
  if (lived >= kRiseFrames) {
    e.Release();
    return;
  }
  ++lived;
  e.Animate();
}

// A part pinned to its boss at the height the boss holds in its counter; the
// boss takes it away by setting 0. Types 239 and 246 behave alike.
void PinnedPart(CEnemy& e) {
  const CEnemy* boss = e.parent;
  if (!boss) {
    e.Release();
    return;
  }
  e.direction = boss->direction;
  e.x = boss->x;
  e.y = boss->y - static_cast<float>(boss->counter);
  if (boss->counter == 0) {
    e.Release();
    return;
  }
  ++e.stateTimer;
  e.Animate();
}

// The part on boss 122.
void Behaviour239(CEnemy& e) { PinnedPart(e); }
// The same part, for a stage to place.
void Behaviour246(CEnemy& e) { PinnedPart(e); }

// The jointed arm's flash: lives two updates.
void Behaviour242(CEnemy& e) {
  if (e.stateTimer == 1) {
    e.Release();
    return;
  }
  ++e.stateTimer;
  e.Animate();
}

void BombBlast(CEnemy& e) { world::SpawnEffect(0, e.x, e.y - kBlastRise, e.direction); }

// Boss 124's bomb: falls, rests harmless, and goes off when the dashing boss
// passes within 24 pixels or after 301 frames.
void Behaviour247(CEnemy& e) {
  auto& step = e.phase;
  auto& lived = e.stateTimer;
  if (lived == 0) {
    world::PlaySE(se::kBombFalls);
    e.vx = e.vy = 0.0f;
  }
  const CEnemy* boss = e.parent;
  if (!boss) {
    BombBlast(e);
    e.Release();
    return;
  }
  if (step == kBombFalling) {
    e.vy += kBombGravity;
    if (e.LandOnFloor() != 0) {
      e.harmful = 0;  // a resting bomb does not hurt by touch
      e.vy = 0.0f;
      step = kBombResting;
    }
  } else if (step == kBombResting) {
    if (boss->phase == kBossDashing && std::fabs(e.x - boss->x) < kBombTriggerReach) step = kBombTriggered;
  }
  if (step != kBombTriggered && lived < kBombFuse) {
    ++lived;
    e.Animate();
    return;
  }
  BombBlast(e);
  if (step == kBombTriggered) world::PlaySE(se::kBombSet);
  e.Release();
}

constexpr BehaviourRow kRows[] = {
    {235, Behaviour235, "boss 119's bouncing ball"},
    {236, Behaviour236, "boss 119's sinking weight"},
    {238, Behaviour238, "the object rising out of boss 121's wreck"},
    {239, Behaviour239, "the part pinned to boss 122"},
    {242, Behaviour242, "the jointed arm's two-frame flash"},
    {246, Behaviour246, "a pinned part a stage may place"},
    {247, Behaviour247, "boss 124's bomb"},
};

}  // namespace

std::span<const BehaviourRow> BouncerBehaviours() { return kRows; }
