// Boss objects that shape the arena: the drifting platforms of the hovering
// phantom, the smoking pieces and waiting projectile of the burrowing giant,
// and the flying craft that carries boss 110 away. They ignore their hit
// points. Types: 224-227 platforms, 230-233 smoking pieces, 234 the waiting
// projectile, 237 the flying craft.
//
// What they read from their parent: the platforms its hp (they stop once it
// is beaten); the pieces its counter2 (1 ignites them) and, for 232, its
// homeX (speed) and counter (level) at age 0; 234 its counter2 (1 launches);
// the craft its phase (3 = the boss has boarded). Each piece adds 1 to its
// parent's work5 when it starts smoking.
#include <climits>
#include <cmath>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/math_tables.h"

namespace {

using namespace enemy_rules;

// Platforms 224-227.
constexpr float kPlatformSpeed = 1.0f;
constexpr float kBeyondLeft = -64.0f;  // the bounds, from the view's left/top edge
constexpr float kBeyondRight = 576.0f;
constexpr float kBeyondTop = 0.0f;
constexpr float kBeyondBottom = 544.0f;

// Smoking pieces 230-233.
constexpr std::int32_t kIgniteEffect = 22;
constexpr std::int32_t kPuffEffect = 23;
constexpr float kSmokeHeight = 10.0f;
constexpr std::int32_t kPuffEvery = 10;
constexpr std::int32_t kPuffSpread = 40;
constexpr float kPuffCentreX = 20.0f;
constexpr float kPuffCentreY = 30.0f;
constexpr std::int32_t kIgnite = 1;  // the parent's counter2

enum PiecePhase : std::int32_t { kFlying = 0, kSmoking = 1 };

// 230, 233.
constexpr float kThrowSpeed = 8.0f;
constexpr std::int32_t kThrowFrames = 64;

// 231.
constexpr float kFloorRow = 352.0f;  // from the view's top
constexpr float kHopSpeed = 2.0f;
constexpr float kHopFirstVy = -6.0f;
constexpr float kHopGravity = 0.2f;
constexpr float kHopPivotY = -24.0f;
constexpr std::int32_t kSquashFrames = 5;
constexpr std::int32_t kAirborneFrames = 256;

// 232.
constexpr float kCrossing = 512.0f;
constexpr float kRiseSpeed = -8.0f;
constexpr float kLevelStep = 48.0f;

// 234.
enum ProjectilePhase : std::int32_t { kFalling = 1, kWaiting = 2, kLaunched = 3, kGlanced = 4 };
constexpr float kProjectileScale = 2.0f;
constexpr float kWaitRow = 230.0f;  // from the view's top
constexpr float kLaunchSpeed = 9.0f;
constexpr std::int32_t kLaunch = 1;  // the parent's counter2
constexpr std::int32_t kGlanceSound = se::kShotBouncer;
constexpr std::int32_t kProjectileLife = 180;

// 237.
enum CraftPhase : std::int32_t { kArriving = 0, kHovering = 1, kLeaving = 2 };
constexpr float kCraftSpeed = 4.0f;
constexpr std::int32_t kArrivalFrames = 128;
constexpr std::int32_t kBoarded = 3;  // the parent's phase
constexpr std::int32_t kLeavingFrames = 248;

// --- platforms ---

struct PlatformRule {
  float vx, vy;  // while the boss fights
  // Still inside its bound, measured from the view's edges.
  bool (*inside)(float fromLeft, float fromTop);
};

constexpr PlatformRule kPlatforms[] = {
    {kPlatformSpeed, 0.0f, [](float fromLeft, float) { return fromLeft <= kBeyondRight; }},  // 224
    {-kPlatformSpeed, 0.0f, [](float fromLeft, float) { return fromLeft >= kBeyondLeft; }},  // 225
    {0.0f, -kPlatformSpeed, [](float, float fromTop) { return fromTop >= kBeyondTop; }},     // 226
    {0.0f, kPlatformSpeed, [](float, float fromTop) { return fromTop <= kBeyondBottom; }},   // 227
};

void DriftingPlatform(CEnemy& e, const PlatformRule& rule) {
  if (e.age == 0) e.direction = 1;
  if (!rule.inside(e.x - ViewX(), e.y - ViewY())) {
    e.Release();
    return;
  }
  // It stops once its boss is beaten or gone, and still carries (at speed 0).
  const bool bossFights = e.parent && e.parent->hp >= 1;
  e.vx = bossFights ? rule.vx : 0.0f;
  e.vy = bossFights ? rule.vy : 0.0f;
  CarryPlayer(e);
  e.Animate();
}

// The platform that drifts right, in from the left edge.
void Behaviour224(CEnemy& e) { DriftingPlatform(e, kPlatforms[0]); }
// The platform that drifts left, in from the right edge.
void Behaviour225(CEnemy& e) { DriftingPlatform(e, kPlatforms[1]); }
// The platform that rises, in from below the bottom edge.
void Behaviour226(CEnemy& e) { DriftingPlatform(e, kPlatforms[2]); }
// The platform that sinks, in from the top edge.
void Behaviour227(CEnemy& e) { DriftingPlatform(e, kPlatforms[3]); }

// --- smoking pieces ---

// The piece vanishes into a smoking spot and its boss counts it.
void StartSmoking(CEnemy& e) {
  e.vx = e.vy = 0.0f;
  e.phase = kSmoking;
  e.alpha = 0;
  world::SpawnEffect(kIgniteEffect, e.x, e.y - kSmokeHeight, e.direction);
  if (e.parent) ++e.parent->work5;
}

// A puff every 10 frames; the boss's signal is seen only on those frames.
// True when the piece was ignited (and released).
bool Smoke(CEnemy& e) {
  if (e.age % kPuffEvery != 0) return false;
  e.homeX = static_cast<float>(Roll(kPuffSpread));
  e.homeY = static_cast<float>(Roll(kPuffSpread));
  world::SpawnEffect(kPuffEffect, e.x + e.homeX - kPuffCentreX, e.y + e.homeY - kPuffCentreY, e.direction);
  if (e.parent->counter2 != kIgnite) return false;
  world::SpawnEffect(kIgniteEffect, e.x, e.y - kSmokeHeight, e.direction);
  e.Release();
  return true;
}

// The piece thrown straight ahead that smokes 512 pixels away.
void Behaviour230(CEnemy& e) {
  if (e.age == 0) {
    e.vx = kThrowSpeed * static_cast<float>(e.direction);
    e.vy = 0.0f;
    e.phase = kFlying;
  }
  // A piece whose boss is gone does nothing more.
  if (e.parent) {
    if (e.phase == kFlying) {
      if (e.age == kThrowFrames) StartSmoking(e);
    } else if (Smoke(e)) {
      return;
    }
  }
  e.Animate();
}

// The piece that hops along the floor row and smokes after 256 airborne frames.
void Behaviour231(CEnemy& e) {
  auto& grounded = e.timer2;
  auto& airborne = e.work1;
  auto& landingVy = e.homeX;
  const float fromTop = e.y - ViewY();
  if (e.age == 0) {
    e.vx = kHopSpeed * static_cast<float>(e.direction);
    e.vy = 0.0f;
    e.phase = grounded = airborne = 0;
    if (fromTop == kFloorRow) e.vy = kHopFirstVy;
  }
  if (e.phase == kFlying) {
    e.pivotX = 0.0f;
    e.pivotY = kHopPivotY;
    e.vy += kHopGravity;
    if (fromTop >= kFloorRow) {
      if (grounded == 0) {
        landingVy = e.vy;
        e.vx = 0.0f;
      }
      ++grounded;
      e.vy = 0.0f;
      if (grounded < kSquashFrames) e.SetAnimation(1);
      if (grounded == kSquashFrames) {
        e.SetAnimation(0);
        e.vy = -landingVy;  // back up with the speed it landed with
        grounded = 0;
        e.vx = kHopSpeed * static_cast<float>(e.direction);
      }
    } else {
      ++airborne;
    }
    if (e.parent && airborne == kAirborneFrames) StartSmoking(e);
  } else if (e.parent && Smoke(e)) {
    return;
  }
  e.Animate();
}

// The frames a piece flies to cross 512 pixels at the boss's speed. A speed
// of 0 (a boss that never chose one) would make the count endless: it is
// held at the largest count instead of an undefined conversion.
std::int32_t CrossingFrames(float speed) {
  const float frames = kCrossing / speed;
  if (!(std::fabs(frames) < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<std::int32_t>(frames);
}

// The piece that flies 512 pixels at the boss's speed, then rises to the
// row of its level and smokes.
void Behaviour232(CEnemy& e) {
  auto& flightFrames = e.counter2;
  auto& level = e.counter;
  if (!e.parent) {  // its speed and level come from the boss
    e.Animate();
    return;
  }
  if (e.age == 0) {
    e.vx = static_cast<float>(e.direction) * e.parent->homeX;
    flightFrames = CrossingFrames(e.parent->homeX);
    e.vy = 0.0f;
    e.phase = kFlying;
    level = e.parent->counter;
  }
  if (e.phase == kFlying) {
    if (e.age >= flightFrames) {
      if (level != 0) {
        e.SetAnimation(1);
        e.vx = 0.0f;
        e.vy = kRiseSpeed;
      }
      if (level == 0 || e.y - ViewY() <= kFloorRow - kLevelStep * static_cast<float>(level)) StartSmoking(e);
    }
  } else {
    e.vy = 0.0f;
    if (Smoke(e)) return;
  }
  e.Animate();
}

// The projectile that falls to a waiting row, launches at the player on the
// boss's signal, glances off the floor once and ends at age 180.
void Behaviour234(CEnemy& e) {
  if (e.age == 0) {
    e.vx = e.vy = 0.0f;
    e.phase = kFalling;
    e.scale = kProjectileScale;
  }
  if (e.parent) {
    switch (e.phase) {
      case kFalling:
        e.vx = 0.0f;
        e.vy += kGravity;
        if (e.y > ViewY() + kWaitRow) {
          e.y = ViewY() + kWaitRow;
          e.phase = kWaiting;
          e.vy = 0.0f;
        }
        break;
      case kWaiting:
        if (e.parent->counter2 == kLaunch) {
          e.phase = kLaunched;
          e.aimAngle = AimAtPlayer(e);
          e.vx = CosDeg(e.aimAngle) * kLaunchSpeed;
          e.vy = SinDeg(e.aimAngle) * kLaunchSpeed;
        }
        break;
      case kLaunched:
        if (e.ProbeFloor() != 0) {
          world::PlaySE(kGlanceSound);
          e.vy = -e.vy;
          e.phase = kGlanced;
        }
        break;
      default:
        break;
    }
  }
  if (e.age == kProjectileLife) {
    e.Release();
    return;
  }
  e.Animate();
}

// The flying craft: flies 512 pixels right, hovers above its boss and
// leaves once the boss has boarded, gone 249 frames later.
void Behaviour237(CEnemy& e) {
  auto& step = e.phase;
  if (e.age == 0) {
    e.vx = kCraftSpeed;
    e.vy = 0.0f;
    e.counter = step = e.stateTimer = e.timer2 = 0;
  }
  switch (step) {
    case kArriving:
      if (e.stateTimer == kArrivalFrames) {
        e.vx = e.vy = 0.0f;
        step = kHovering;
      }
      break;
    case kHovering:
      if (e.parent && e.parent->phase == kBoarded) {
        e.vx = kCraftSpeed;
        step = kLeaving;
        e.timer2 = 0;
      }
      break;
    case kLeaving:
      if (++e.timer2 > kLeavingFrames) {
        e.Release();
        return;
      }
      break;
    default:
      break;
  }
  ++e.stateTimer;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {224, Behaviour224, "a boss platform drifting right"},
    {225, Behaviour225, "a boss platform drifting left"},
    {226, Behaviour226, "a boss platform rising"},
    {227, Behaviour227, "a boss platform sinking"},
    {230, Behaviour230, "a thrown piece that smokes"},
    {231, Behaviour231, "a hopping piece that smokes"},
    {232, Behaviour232, "a flying piece that rises to its level and smokes"},
    {233, Behaviour230, "a thrown piece that smokes"},
    {234, Behaviour234, "a projectile waiting for its launch"},
    {237, Behaviour237, "the flying craft"},
};

}  // namespace

std::span<const BehaviourRow> BossPlatformBehaviours() { return kRows; }
