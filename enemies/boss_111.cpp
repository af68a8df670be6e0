// Boss 111, the hovering phantom: it hovers half-transparent in the middle of
// the view, out of reach, while platforms drift in from all four edges every
// 90 frames. From time to time it turns solid (only then can it be hit or
// touch the player) and puts out a glowing part and an aimed flier; in
// between it sends out two orbiting turrets, has them fire, and sends them
// away. Types: 111.
//
// Fields: work3 the solid phase's cooldown (0 at birth: the first decision
// turns solid); work2 the turrets still alive (each turret lowers it as it
// goes); counter2 the turrets' command (0 hold, 1 fire, 2 leave); phase the
// solid phase's step, watched by the glowing part; work4 the defeat flag.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/math_tables.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kEntrance = castle::kEntranceState,
  kDecision = castle::kDecisionState,
  kSolid = 11,
  kTurretsOut = 12,
  kTurretsFire = 13,
  kTurretsLeave = 14,
  kDefeat = castle::kDefeatState,
};

constexpr castle::DefeatStart kDefeatStart{&CEnemy::work4, 1, 3};

constexpr std::int16_t kAnimHover = 1;
constexpr std::int16_t kAnimSolid = 2;

constexpr std::uint8_t kHoverAlpha = 128;
constexpr std::uint8_t kSolidAlpha = 255;

// Platforms: a wave of four every 90 frames, the first at age 180.
constexpr std::int32_t kWaveEvery = 90;
struct PlatformEntry {
  std::int32_t index;  // bank 2: platforms 224-227
  // Place from the view's top-left corner for wave n.
  float (*x)(std::int32_t n);
  float (*y)(std::int32_t n);
};
constexpr PlatformEntry kWave[] = {
    {27, [](std::int32_t n) { return static_cast<float>(128 * n % 576); }, [](std::int32_t) { return 0.0f; }},
    {26, [](std::int32_t n) { return static_cast<float>(544 - (128 * n + 32) % 576); },
     [](std::int32_t) { return 544.0f; }},
    {24, [](std::int32_t) { return -64.0f; }, [](std::int32_t n) { return static_cast<float>(128 * n % 544); }},
    {25, [](std::int32_t) { return 576.0f; },
     [](std::int32_t n) { return static_cast<float>(512 - (128 * n + 64) % 544); }},
};

// State 0.
constexpr float kMiddle = 256.0f;  // from the view's left edge
constexpr std::int32_t kGaugeAt = 45;
constexpr std::int32_t kFadeFrom = 61;
constexpr std::uint8_t kFadeInStep = 2;
constexpr std::int32_t kFirstWait = -60;

// State 10.
constexpr std::int32_t kDecideAfter = 15;
constexpr std::int32_t kFireChance = 33;
constexpr std::int32_t kRetryTimer = 10;

// State 11.
enum SolidStep : std::int32_t { kFadingIn = 0, kLit = 1, kFlierOut = 2, kFadingOut = 3 };
constexpr std::uint8_t kSolidFade = 5;
constexpr std::uint8_t kSolidFrom = 250;
constexpr float kPartHeight = 42.0f;
constexpr std::int32_t kPartSound = se::kShotCrawlers;
constexpr std::int32_t kFlierAt = 120;
constexpr std::int32_t kFlierSound = se::kRingBurst;
constexpr std::int32_t kSolidEndsAfter = 150;
constexpr std::int32_t kSolidCooldown = 600;

// States 12-14.
constexpr std::int32_t kTurretsOutFrames = 120;
constexpr std::int32_t kTurretsFireFrames = 400;
constexpr std::int32_t kTurretsLeaveFrames = 150;
enum TurretCommand : std::int32_t { kHold = 0, kFire = 1, kLeave = 2 };

void PlatformWave(CEnemy& e) {
  if (e.age <= kWaveEvery || e.age % kWaveEvery != 0) return;
  const std::int32_t n = e.age / kWaveEvery;
  for (const PlatformEntry& p : kWave) e.SpawnChildBehind(2, p.index, ViewX() + p.x(n), ViewY() + p.y(n), 1);
}

// States 10-14: bobbing in place, facing the player.
void Hover(CEnemy& e) {
  FacePlayer(e);
  e.vx = 0.0f;
  e.vy = SinDeg(static_cast<float>(2 * e.age));
}

void Entrance(CEnemy& e) {
  if (e.stateTimer == 0) {
    e.harmful = e.shootable = 0;
    e.x = ViewX() + kMiddle;
  }
  if (e.stateTimer == kGaugeAt) {
    world::PlayBGM(castle::kCastleBossMusic);
    e.AttachBossGauge();
    e.GiveInputBack();
    e.work2 = 0;
    e.SetAnimation(kAnimHover);
  }
  if (e.stateTimer >= kFadeFrom) {
    const std::int32_t alpha = e.alpha + kFadeInStep;
    e.alpha = static_cast<std::uint8_t>(alpha >= kHoverAlpha ? kHoverAlpha : alpha);
    if (alpha >= kHoverAlpha) {
      e.stateTimer = kFirstWait;
      e.state = kDecision;
    }
  }
  ++e.stateTimer;
}

void StartSolid(CEnemy& e) {
  e.SetAnimation(kAnimSolid);
  e.state = kSolid;
  e.stateTimer = e.phase = e.counter = e.counter2 = 0;
}

void Decide(CEnemy& e) {
  if (e.stateTimer > kDecideAfter) {
    const auto& cooldown = e.work3;
    const auto& turrets = e.work2;
    if (cooldown < 1) {
      StartSolid(e);
      return;
    }
    if (turrets < 1) {
      e.SetAnimation(kAnimHover);
      e.state = kTurretsOut;
      e.stateTimer = 0;
      return;
    }
    if (Roll(100) < kFireChance) {
      e.SetAnimation(kAnimHover);
      e.state = kTurretsFire;
      e.stateTimer = 0;
      return;
    }
    e.stateTimer = kRetryTimer;  // and counted: the next test 6 frames later
  }
  ++e.stateTimer;
}

// State 11: fades in to solid, lights the part, sends the flier, fades out.
void Solid(CEnemy& e) {
  auto& step = e.phase;
  switch (step) {
    case kFadingIn: {
      const std::int32_t alpha = e.alpha + kSolidFade;
      e.alpha = static_cast<std::uint8_t>(alpha > 255 ? 255 : alpha);
      if (alpha >= kSolidFrom) {
        e.alpha = kSolidAlpha;
        e.harmful = e.shootable = 1;
        step = kLit;
        e.stateTimer = 0;
        e.SpawnChild(2, 60, e.x, e.y - kPartHeight, 1);
        world::PlaySE(kPartSound);
      }
      break;
    }
    case kLit:
      if (e.stateTimer == kFlierAt) {
        step = kFlierOut;
        e.SpawnChild(2, 61, e.x, e.y - kPartHeight, 1);
        world::PlaySE(kFlierSound);
      }
      break;
    case kFlierOut:
      if (e.stateTimer > kSolidEndsAfter) {
        step = kFadingOut;
        e.stateTimer = 0;
        e.SetAnimation(kAnimHover);
      }
      break;
    default: {
      e.harmful = e.shootable = 0;
      const std::int32_t alpha = e.alpha - kSolidFade;
      e.alpha = static_cast<std::uint8_t>(alpha < kHoverAlpha ? kHoverAlpha : alpha);
      if (alpha <= kHoverAlpha) {
        castle::EndAttack(e);
        e.work3 = kSolidCooldown;
        return;
      }
      break;
    }
  }
  ++e.stateTimer;
}

// States 12-14: one command to the turrets, held for a while.
void TurretStep(CEnemy& e, std::int32_t frames, void (*atStart)(CEnemy&), void (*atEnd)(CEnemy&)) {
  if (e.stateTimer == 0) atStart(e);
  if (e.stateTimer == frames) {
    atEnd(e);
    return;
  }
  ++e.stateTimer;
}

void TurretsOut(CEnemy& e) {
  TurretStep(
      e, kTurretsOutFrames,
      [](CEnemy& b) {
        b.SpawnChild(2, 28, b.x, b.y, b.direction);
        b.SpawnChild(2, 29, b.x, b.y, b.direction);
        b.work2 = 2;
      },
      [](CEnemy& b) { castle::EndAttack(b); });
}

void TurretsFire(CEnemy& e) {
  TurretStep(
      e, kTurretsFireFrames, [](CEnemy& b) { b.counter2 = kFire; },
      [](CEnemy& b) {
        b.counter = b.counter2 = b.phase = 0;
        b.state = kTurretsLeave;
        b.stateTimer = 0;
      });
}

// The solid phase follows at once, whatever its cooldown.
void TurretsLeave(CEnemy& e) {
  TurretStep(
      e, kTurretsLeaveFrames, [](CEnemy& b) { b.counter2 = kLeave; }, StartSolid);
}

// The hovering phantom.
void Behaviour111(CEnemy& e) {
  if (e.age == 0) {
    e.TakeInput();
    e.alpha = 0;
  }
  if (castle::StartDefeatIfDown(e, kDefeatStart)) return;
  if (e.hp >= 1) PlatformWave(e);
  castle::HitAndAim(e);
  --e.work3;
  if (e.state >= kDecision && e.state <= kTurretsLeave) Hover(e);
  switch (e.state) {
    case kEntrance:
      Entrance(e);
      break;
    case kDecision:
      Decide(e);
      break;
    case kSolid:
      Solid(e);
      break;
    case kTurretsOut:
      TurretsOut(e);
      break;
    case kTurretsFire:
      TurretsFire(e);
      break;
    case kTurretsLeave:
      TurretsLeave(e);
      break;
    case kDefeat:
      castle::StandardDefeat(e, castle::kItemCleared);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {111, Behaviour111, "the hovering phantom, solid only at times"},
};

}  // namespace

std::span<const BehaviourRow> Boss111Behaviours() { return kRows; }
