// Boss 124, fought in two phases. In the first it waits invisible, harmless
// and unshootable in the middle of the view while its first form (type 245,
// first_form.cpp) fights and writes its hit points into the boss; the one
// gauge on the boss shows them. When the first form has put the boss in its
// place, the boss grows out of a blinking flash and fights on with the hit
// points left: a leap that rains bombs (type 247), then a wall dash that sets
// the bombs off or a stream of shots. Its defeat is the standard one, item 10.
//
// Fields: phase in state 0 the hand-over with the first form (0 waiting, 1
// the form asks for the gauge, 2 gauge attached, 3 the form has handed over);
// phase 10 marks the wall dash, which the bombs read; counter the bombs of
// the current leap; scale 0.5 at the hand-over, up to 1.1, settling at 1.0.
// Types: 124.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kFirstPhase = 0,
  kHandOver = 1,
  kLeap = 11,
  kDash = 12,
  kStream = 13,
};

constexpr castle::DefeatStart kDefeat{&CEnemy::work4, 1, 11};

constexpr const char* kSecondPhaseMusic = "data/BGM/boss08.ogg";

// The first phase.
constexpr float kWaitsFromViewLeft = 256.0f;
constexpr float kWaitsFromViewTop = 250.0f;
constexpr std::int32_t kFirstFormAt = 10;
constexpr std::int32_t kFormAsksForGauge = 1;
constexpr std::int32_t kGaugeAttached = 2;
constexpr std::int32_t kFormHandedOver = 3;

// The hand-over: grows blinking to 1.1, settles to 1.0, 60 frames.
constexpr float kGrowFrom = 0.5f;
constexpr float kGrowStep = 0.02f;
constexpr float kGrowTo = 1.1f;
constexpr float kSettleStep = 0.01f;
constexpr std::int32_t kHandOverEnd = 60;
constexpr std::int16_t kAnimGrowing = 10;
constexpr std::int16_t kAnimStand = 1;

// State 10.
constexpr std::int32_t kDecisionWait = 30;
constexpr std::int16_t kAnimLeap = 2;

// State 11.
constexpr float kLeapVy = -15.0f;
constexpr std::int32_t kHangAt = 30;
constexpr std::int32_t kOverPlayerAt = 55;
constexpr std::int32_t kFallFrom = 61;
constexpr float kFallGrowth = 1.0f;
constexpr std::int16_t kAnimOverPlayer = 9;
constexpr std::int16_t kAnimLanded = 3;
constexpr std::int32_t kBombsAfter = 30;  // bombs at 40, 50 ... 90
constexpr std::int32_t kBombsBefore = 100;
constexpr std::int32_t kBombEvery = 10;
constexpr float kBombsFromViewLeft = 64.0f;
constexpr std::uint32_t kBombSpan = 386;
constexpr float kBombsAbove = 360.0f;
constexpr std::int32_t kLeapEnd = 120;
constexpr std::int32_t kStreamChance = 50;

// State 12.
constexpr std::int32_t kDashAt = 45;
constexpr std::int32_t kDashing = 10;  // the phase the bombs look for
constexpr std::int32_t kRebounding = 2;
constexpr std::int32_t kLanded = 3;
constexpr float kDashSpeed = 10.0f;
constexpr float kReboundVx = -3.0f;
constexpr float kReboundVy = -6.0f;
constexpr std::int32_t kAfterDash = 30;
constexpr std::int16_t kAnimDash = 6;

// State 13.
constexpr std::int16_t kAnimStreamReady = 4;
constexpr std::int16_t kAnimStreamAim = 7;
constexpr std::int16_t kAnimStreamStart = 5;
constexpr std::int16_t kAnimStreaming = 8;
constexpr std::int32_t kStreamAimAt = 4;
constexpr std::int32_t kStreamAt = 60;
constexpr std::int32_t kStreamingAt = 65;
constexpr std::int32_t kStreamFrames = 120;
constexpr std::int32_t kStreamSoundEvery = 5;
constexpr std::int32_t kStreamEnd = 150;  // counted past this

void ToDecision(CEnemy& e) { castle::EndAttack(e); }

// Waits for its first form: it asks for the gauge, then hands over.
void FirstPhase(CEnemy& e) {
  auto& handOver = e.phase;
  if (e.stateTimer == kFirstFormAt) {
    e.counter = e.counter2 = handOver = e.work5 = e.work2 = e.work3 = 0;
    world::PlayBGM(castle::kCastleBossMusic);
    e.SpawnChild(2, 45, e.x, e.y, -1);
  }
  if (handOver == kFormAsksForGauge) {
    handOver = kGaugeAttached;
    e.AttachBossGauge();  // its maximum is the hit points the form has just written
    e.GiveInputBack();
  }
  if (handOver == kFormHandedOver) {
    // A form that fell before it asked for the gauge never gave the
    // controls back: the boss does so now rather than fight a player
    // who cannot move.
    if (!e.HasBossGauge()) {
      e.AttachBossGauge();
      e.GiveInputBack();
    }
    handOver = e.stateTimer = e.timer2 = 0;
    e.state = kHandOver;
    e.scale = kGrowFrom;
    return;
  }
  ++e.stateTimer;
}

// Grows out of a blinking flash to 1.1, settles to 1.0 and fights.
void HandOver(CEnemy& e) {
  auto& frames = e.timer2;
  e.harmful = e.shootable = 0;
  if (e.stateTimer == 0) {
    world::PlayBGM(kSecondPhaseMusic);
    e.counter = e.counter2 = e.phase = e.work5 = 0;
    e.SetAnimation(kAnimGrowing);
    e.vx = e.vy = 0.0f;
  }
  if (e.phase == 0) {
    e.scale += kGrowStep;
    if (frames == 0) world::PlaySE(se::kSwell);
    if (frames % 4 == 0) e.alpha = 0;
    if (frames % 4 == 2) e.alpha = 255;
    if (e.scale >= kGrowTo) {
      e.scale = kGrowTo;
      e.phase = 1;
      frames = 0;
      e.SetAnimation(kAnimStand);
      e.alpha = 255;
      return;
    }
    ++frames;
  } else {
    if (e.scale > 1.0f) e.scale -= kSettleStep;
    if (frames == kHandOverEnd) {
      e.vx = e.vy = 0.0f;
      e.harmful = e.shootable = 1;
      ToDecision(e);
      return;
    }
    ++frames;
  }
  ++e.stateTimer;
}

void Decide(CEnemy& e) {
  e.vx = 0.0f;
  if (e.stateTimer > kDecisionWait) {
    e.SetAnimation(kAnimLeap);
    e.state = kLeap;
    e.stateTimer = e.timer2 = e.phase = e.counter = e.counter2 = 0;
    return;
  }
  ++e.stateTimer;
}

// Leaps out of sight, comes down over the player and rains six bombs.
void Leap(CEnemy& e) {
  auto& frames = e.timer2;
  auto& bombs = e.counter;
  e.vx = 0.0f;
  if (e.stateTimer == 0) {
    bombs = 0;
    world::PlaySE(se::kBossLeap);
    FacePlayer(e);
    e.vy = kLeapVy;
  }
  if (e.phase == 0) {
    ++frames;
    if (frames == kHangAt) e.vy = 0.0f;
    if (frames == kOverPlayerAt) {
      e.SetAnimation(kAnimOverPlayer);
      if (const auto player = world::Player()) e.x = player->x;
    }
    if (frames >= kFallFrom) {
      e.vy += kFallGrowth;
      if (e.LandOnFloor()) {
        e.phase = 1;
        e.SetAnimation(kAnimLanded);
        world::PlaySE(se::kExplosion);
        frames = 0;
        return;
      }
    }
  } else {
    if (frames > kBombsAfter && frames < kBombsBefore && frames % kBombEvery == 0) {
      e.SpawnChild(2, 47, ViewX() + kBombsFromViewLeft + static_cast<float>(Roll(kBombSpan)), e.y - kBombsAbove, 1);
      ++bombs;
    }
    if (frames == kLeapEnd) {
      ToDecision(e);
      e.state = Roll(100) < kStreamChance ? kStream : kDash;
      return;
    }
    ++frames;
  }
  ++e.stateTimer;
}

// Dashes at 10 pixels a frame until a wall stops it, rebounds and lands.
void Dash(CEnemy& e) {
  auto& frames = e.timer2;
  if (e.stateTimer == 0) {
    e.vx = 0.0f;
    FacePlayer(e);
    e.SetAnimation(kAnimDash);
  }
  if (e.stateTimer == kDashAt) {
    e.phase = kDashing;
    FacePlayer(e);
    e.vx = kDashSpeed * static_cast<float>(e.direction);
  }
  if (e.phase == kDashing) {
    if (e.HitWallStop()) {
      world::PlaySE(se::kExplosion);
      e.vx = kReboundVx * static_cast<float>(e.direction);
      e.vy = kReboundVy;
      e.phase = kRebounding;
    }
  } else if (e.phase == kRebounding) {
    e.vy += kGravity;
    if (e.LandOnFloor()) {
      e.vx = e.vy = 0.0f;
      e.phase = kLanded;
      e.SetAnimation(kAnimStand);
      frames = 0;
      return;
    }
  } else if (e.phase == kLanded) {
    if (++frames > kAfterDash) {
      ToDecision(e);
      return;
    }
  }
  ++e.stateTimer;
}

// A stream of fast shots straight ahead for 120 frames, unshootable meanwhile.
void Stream(CEnemy& e) {
  auto& frames = e.timer2;
  e.vx = 0.0f;
  switch (e.stateTimer) {
    case 0:
      e.SetAnimation(kAnimStreamReady);
      FacePlayer(e);
      break;
    case kStreamAimAt:
      e.SetAnimation(kAnimStreamAim);
      break;
    case kStreamAt:
      e.phase = 1;
      FacePlayer(e);
      e.SetAnimation(kAnimStreamStart);
      break;
    case kStreamingAt:
      e.SetAnimation(kAnimStreaming);
      break;
    default:
      break;
  }
  if (e.phase == 1) {
    if (frames < kStreamFrames) {
      e.shootable = 0;
      if (frames % kStreamSoundEvery == 0) world::PlaySE(se::kShotBouncer);
      ShootFan(e, 49, 62.0f, -81.0f, 0.0f, 90.0f - 90.0f * static_cast<float>(e.direction), 1, 0.0f, 15.0f, 7, 9);
    } else {
      e.shootable = 1;
    }
    if (frames > kStreamEnd) {
      ToDecision(e);
      e.SetAnimation(kAnimStand);
      return;
    }
    ++frames;
  }
  ++e.stateTimer;
}

// The boss of two phases.
void Behaviour124(CEnemy& e) {
  if (e.age == 0) {
    e.x = ViewX() + kWaitsFromViewLeft;
    e.y = ViewY() + kWaitsFromViewTop;
    e.alpha = 0;
    e.counter = e.counter2 = e.phase = e.stateTimer = e.timer2 = 0;
    e.harmful = e.shootable = 0;
    e.TakeInput();
  }
  // While the first form fights, the hit points are the form's: its fall
  // and hand-over must run to the end even when one blow took them below 1,
  // or the hand-over would land in the middle of the defeat.
  if (e.state != kFirstPhase && castle::StartDefeatIfDown(e, kDefeat)) return;
  castle::HitAndAim(e);
  switch (e.state) {
    case kFirstPhase:
      FirstPhase(e);
      break;
    case kHandOver:
      HandOver(e);
      break;
    case castle::kDecisionState:
      Decide(e);
      break;
    case kLeap:
      Leap(e);
      break;
    case kDash:
      Dash(e);
      break;
    case kStream:
      Stream(e);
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
    {124, Behaviour124, "the boss of two phases, which takes over from its first form"},
};

}  // namespace

std::span<const BehaviourRow> Boss124Behaviours() { return kRows; }
