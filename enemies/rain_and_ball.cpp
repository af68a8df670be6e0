// The rain makers and the bouncing ball that stages place in boss rooms.
// Types: 200 the patterned rain, 201 the scattered drops, 202 the bouncing
// ball. None of them has a boss skeleton; all three end at age 10000.
#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {
using namespace enemy_rules;

constexpr std::int32_t kLifetime = 10000;

// Every drop: bullet pattern 3 straight down from 50 pixels above the rain
// maker, damage 5, kind 0, no parent.
constexpr std::int32_t kDropPattern = 3;
constexpr float kDropRise = 50.0f;
constexpr float kDropAngle = 90.0f;
constexpr std::uint16_t kDropDamage = 5;
constexpr std::uint16_t kDropKind = 0;

void Drop(const CEnemy& e, float offset, float speed) {
  world::SpawnEnemyBullet(kDropPattern, e.x + offset, e.y - kDropRise, speed, kDropAngle, kDropDamage, kDropKind);
}

// A rain pattern of type 200: `steps` steps `interval` frames apart. The
// spread of step i rises by `unit` per step to the middle of each `period`
// and falls back again; a step whose spread is 0 drops once in the middle,
// the others a pair at -spread and +spread.
struct RainPattern {
  std::int32_t interval;
  float speed;
  std::int32_t steps;
  std::int32_t period;
  std::int32_t unit;
};
// States 1-4: one wide V, a narrower one, two diamonds, four small diamonds.
constexpr RainPattern kRainPatterns[] = {
    {5, 3.0f, 17, 16, 10},
    {7, 4.0f, 13, 12, 7},
    {7, 6.0f, 17, 8, 6},
    {5, 8.0f, 25, 6, 4},
};
constexpr std::int32_t kRainWait = 20;        // rolls once the count exceeds this
constexpr std::int32_t kRainChanceEach = 10;  // per cent for each of the four patterns

constexpr std::int32_t kScatterWait = 5;  // rolls once the count exceeds this
constexpr std::int32_t kScatterChance = 50;
constexpr std::uint32_t kScatterWidth = 512;
constexpr std::uint32_t kScatterSpeedDraw = 60;

// Type 202: the take-off speed of each bounce height, the fall and its cap.
constexpr float kBounceSpeeds[] = {-9.0f, -11.0f, -12.4f, -13.0f};
constexpr float kBallGravity = 0.3f;
constexpr float kBallMaxFall = 12.0f;
constexpr float kBallSpeed = 2.0f;
constexpr float kBallSpinPerFrame = 10.0f;
constexpr std::int32_t kOrphanFrames = 120;  // gone once the count exceeds this

// The patterned rain: every 21 frames it may jump to the player's x and let
// one of four patterns of drops fall.
void Behaviour200(CEnemy& e) {
  auto& roll = e.counter;     // the pattern roll, then the step being dropped
  auto& spread = e.counter2;  // the spread of that step
  if (e.age >= kLifetime) {
    e.Release();
    return;
  }
  if (e.state == 0) {
    if (e.stateTimer > kRainWait) {
      roll = Roll(100);
      const std::int32_t chosen = roll / kRainChanceEach + 1;
      if (chosen <= 4) {
        e.state = chosen;
        if (const auto player = world::Player()) e.x = player->x;
      }
      e.stateTimer = -1;  // counts again from 0
    }
  } else if (e.state >= 1 && e.state <= 4) {
    const RainPattern& rain = kRainPatterns[e.state - 1];
    if (e.stateTimer % rain.interval == 0) {
      const std::int32_t step = e.stateTimer / rain.interval;
      if (step < rain.steps) {
        roll = step;
        const std::int32_t j = step % rain.period;
        spread = rain.unit * (j < rain.period - j ? j : rain.period - j);
        if (spread == 0) {
          Drop(e, 0.0f, rain.speed);
        } else {
          Drop(e, static_cast<float>(-spread), rain.speed);
          Drop(e, static_cast<float>(spread), rain.speed);
        }
      } else if (step == rain.steps) {
        e.state = 0;
        e.stateTimer = -1;
      }
    }
  }
  e.stateTimer += 1;
}

// The scattered drops: every 7 frames, one time in two, a drop somewhere up
// to 511 pixels to its right.
void Behaviour201(CEnemy& e) {
  auto& offset = e.counter;
  auto& speedDraw = e.counter2;
  if (e.age >= kLifetime) {
    e.Release();
    return;
  }
  if (e.state == 0) {
    if (e.stateTimer > kScatterWait) {
      if (Roll(100) < kScatterChance) e.state = 1;
      e.stateTimer = -1;
    }
  } else if (e.state == 1) {
    offset = Roll(kScatterWidth);
    speedDraw = Roll(kScatterSpeedDraw);
    if (e.stateTimer > 0) {
      Drop(e, static_cast<float>(offset), static_cast<float>(speedDraw / 10 + 2));
      e.state = 0;
      e.stateTimer = -1;
    }
  }
  e.stateTimer += 1;
}

// The bouncing ball: spins and bounces off walls and floors; 121 frames
// after it has no parent it bursts.
void Behaviour202(CEnemy& e) {
  auto& bounceHeight = e.counter;  // 0-3
  auto& orphaned = e.stateTimer;   // frames without a parent
  e.angle = kBallSpinPerFrame * static_cast<float>(e.age);
  if (e.age >= kLifetime) {
    e.Release();
    return;
  }
  if (e.hp < 1 || orphaned > kOrphanFrames) {
    world::SpawnEffect(0, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  FlinchOnHit(e);
  if (!e.parent) orphaned += 1;
  if (e.age == 1) {
    e.vx = kBallSpeed * static_cast<float>(e.direction);
    // Chained fresh rolls: a quarter low, a quarter of the rest higher, and so on.
    if (Roll(100) < 25) {
      bounceHeight = 0;
    } else if (Roll(100) < 50) {
      bounceHeight = 1;
    } else {
      bounceHeight = Roll(100) >= 75 ? 3 : 2;
    }
  }
  if (e.HitWall()) e.vx = -e.vx;
  e.HitCeilingPush();
  if (e.LandOnFloor() != 0) {
    e.vy = kBounceSpeeds[bounceHeight];
  } else {
    e.vy += kBallGravity;
  }
  if (e.vy > kBallMaxFall) e.vy = kBallMaxFall;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {200, Behaviour200, "the patterned rain"},
    {201, Behaviour201, "the scattered drops"},
    {202, Behaviour202, "the bouncing ball"},
};
}  // namespace

std::span<const BehaviourRow> RainAndBallBehaviours() { return kRows; }
