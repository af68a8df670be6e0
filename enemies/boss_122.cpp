// Boss 122, the teleporting sorcerer: descends into the view, raises its
// companion part out of itself and lowers it again, then fades out and
// reappears at a random spot of the view before every attack: a sweeping
// cross with one arm on its heading that turns after the player, bursts up
// and down, slow bursts along the diagonals. Beaten, it rocks and explodes,
// drifts off the right edge burning and the screen flashes white; it drops
// nothing but gives back the event objects it took away when it appeared.
// Types: 122.
//
// Fields: phase the entrance's step, the teleport's step in state 10, 1 while
// an attack fires and 2 on its last frame, the defeat's step (-1 to 2);
// counter the height of the companion part above the feet (0 removes it);
// homeX the heading of the sweeping cross; counter2 the cross's whole-degree
// distance from the aim, and the white level of the defeat; work1 frames past
// the view's right edge in the defeat; work3 the defeat flag.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

constexpr bool kAnimate = true;
constexpr bool kFrameEnds = false;

enum State : std::int32_t { kSweepingCross = 11, kUpAndDownBursts = 12, kSlowBurst = 13 };

constexpr castle::DefeatStart kDefeat{&CEnemy::work3, 1, 1};

constexpr float kStartAbove = 128.0f;  // above the spot the stage gives

// The entrance: descends, raises the companion part and lowers it again.
enum EntranceStep : std::int32_t { kDescending = 0, kRaising = 1, kPosing = 2, kLowering = 3 };
constexpr std::int32_t kDescentFrom = 10;
constexpr float kDescentSpeed = 2.0f;
constexpr float kDescentTo = 192.0f;  // feet below the view's top
constexpr std::int32_t kCompanionPart = 39;
constexpr std::int32_t kPartRaised = 60;
constexpr std::int32_t kPartShowing = 10;  // above this the raised pose shows
constexpr std::int32_t kPoseFrames = 90;

// State 10: the teleport, then the choice.
enum TeleportStep : std::int32_t { kFadingOut = 0, kFadingIn = 1, kChoosing = 2 };
constexpr std::int32_t kVanishFrom = 10;
constexpr std::int32_t kFadeOutStep = 10;
constexpr std::int32_t kAwayFrames = 30;
constexpr std::int32_t kFadeInStep = 10;
constexpr std::int32_t kFadedIn = 245;
constexpr std::int32_t kChooseAfter = 20;
constexpr float kSpotLeft = 64.0f;  // x from the view's left edge: 64 + Random % 384
constexpr std::uint32_t kSpotWidth = 384;
constexpr float kSpotTop = 128.0f;  // feet from the view's top: 128 + Random % 160
constexpr std::uint32_t kSpotHeight = 160;

// Attacks: phase 1 while firing, 2 on the frame that goes back.
enum AttackStep : std::int32_t { kFiring = 1, kReturning = 2 };
constexpr std::int32_t kCrossFrom = 50;
constexpr std::int32_t kCrossTurnsFrom = 90;
constexpr std::int32_t kCrossLast = 189;
constexpr float kCrossTurn = 0.5f;

// The defeat.
enum DefeatStep : std::int32_t { kRocking = -1, kDrifting = 0, kWhiteFalling = 1, kAfterWhite = 2 };
constexpr std::int16_t kAnimWreck = 5;
constexpr std::int32_t kRockingFrames = 180;
constexpr std::int32_t kSmallExplosionEvery = 7;
constexpr std::int32_t kSmallExplosionEffect = 0;
constexpr std::int32_t kExplosionHalfWidth = 80;
constexpr std::int32_t kExplosionHeight = 96;
constexpr std::int32_t kBurningExplosionEvery = 15;
constexpr float kDriftSpeed = 5.0f;
constexpr float kDriftSlowing = 0.35f;
constexpr float kViewWidth = 512.0f;
constexpr std::int32_t kFlashAfter = 120;  // frames past the right edge
constexpr std::int32_t kWhiteStep = 30;
constexpr std::int32_t kWhiteJumps = 224;  // from here straight to 255
constexpr std::int32_t kItemlessEndAfter = 60;

void FirstFrame(CEnemy& e) {
  e.TakeInput();
  world::SetEventObjectsEnabled(0);
  e.y -= kStartAbove;
  e.counter = e.phase = e.stateTimer = e.timer2 = 0;
}

bool Entrance(CEnemy& e) {
  auto& step = e.phase;
  auto& partHeight = e.counter;
  if (e.stateTimer == 0) {
    e.harmful = e.shootable = 0;
    e.SetAnimation(1);
  }
  if (e.stateTimer == kDescentFrom) {
    e.vy = kDescentSpeed;
    world::PlayBGM(castle::kTitleMusic);
    e.SetAnimation(1);
  }
  switch (step) {
    case kDescending:
      if (e.y - ViewY() > kDescentTo) {
        step = kRaising;
        e.vy = 0.0f;
      }
      break;
    case kRaising:
      if (partHeight == 0) {
        e.SpawnChild(2, kCompanionPart, e.x, e.y, e.direction);
        e.SetAnimation(2);
      }
      if (partHeight > kPartShowing) e.SetAnimation(3);
      if (partHeight >= kPartRaised) {
        e.SetAnimation(4);
        step = kPosing;
        e.timer2 = 0;
      }
      ++partHeight;
      break;
    case kPosing:
      if (e.timer2 > kPoseFrames) {
        e.timer2 = 0;
        step = kLowering;
        e.SetAnimation(3);
        return kFrameEnds;
      }
      ++e.timer2;
      break;
    case kLowering:
      if (partHeight > 0) {
        if (partHeight == kPartShowing) e.SetAnimation(2);
        if (--partHeight == 0) e.SetAnimation(1);
        break;
      }
      castle::EndEntrance(e);
      e.harmful = e.shootable = 1;
      e.work2 = 0;
      step = 0;
      return kFrameEnds;
    default:
      break;
  }
  ++e.stateTimer;
  return kAnimate;
}

// States 10-13: a slow bob in place.
void Bob(CEnemy& e) {
  e.vx = 0.0f;
  e.vy = SinDeg(static_cast<float>(e.age)) * 0.5f;
}

void StartAttack(CEnemy& e, std::int32_t state) {
  e.state = state;
  e.stateTimer = e.timer2 = e.counter = e.counter2 = e.phase = 0;
}

// State 10: fades out (harmless and unshootable from timer2 10), appears at
// a random spot of the view, fades in, and 21 frames later picks an attack.
bool TeleportAndChoose(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  Bob(e);
  if (e.stateTimer == 0) step = frames = 0;
  switch (step) {
    case kFadingOut:
      ++frames;
      if (frames == kVanishFrom) {
        world::PlaySE(se::kShotDrifter);
        e.harmful = e.shootable = 0;
      }
      if (frames <= kVanishFrom) break;
      if (e.alpha >= kFadeOutStep + 1) {
        e.alpha = static_cast<std::uint8_t>(e.alpha - kFadeOutStep);
        break;
      }
      e.alpha = 0;
      e.x = ViewX() + kSpotLeft + static_cast<float>(Roll(kSpotWidth));
      e.y = ViewY() + kSpotTop + static_cast<float>(Roll(kSpotHeight));
      step = kFadingIn;
      frames = 0;
      break;
    case kFadingIn: {
      if (++frames <= kAwayFrames) break;
      const std::int32_t a = e.alpha + kFadeInStep;
      e.alpha = static_cast<std::uint8_t>(a > 255 ? 255 : a);
      if (a >= kFadedIn) {
        e.alpha = 255;
        e.harmful = e.shootable = 1;
        step = kChoosing;
        frames = 0;
      }
      break;
    }
    case kChoosing:
      if (++frames <= kChooseAfter) break;
      if (Roll(100) < 33) {
        StartAttack(e, kSweepingCross);
      } else if (Roll(100) < 50) {
        StartAttack(e, kUpAndDownBursts);
      } else {
        StartAttack(e, kSlowBurst);
      }
      return kFrameEnds;
    default:
      break;
  }
  ++e.stateTimer;
  return kAnimate;
}

// A cross of four fast bullets, one arm along the heading (the fan of four
// 90 degrees apart centred 45 past it).
void FireCross(CEnemy& e) { ShootFan(e, 49, 0.0f, -48.0f, 20.0f, e.homeX + 45.0f, 4, 90.0f, 15.0f, 4, 0); }

// From 50 the cross fires every frame; from 90 it turns after the player at
// half a degree a frame, and stops turning within a degree of the aim.
void SweepCross(CEnemy& e) {
  auto& heading = e.homeX;
  auto& offAim = e.counter2;
  const std::int32_t t = e.timer2;
  if (t == kCrossFrom) {
    heading = e.aimAngle;
    world::PlaySE(se::kChargeShot);
  }
  if (t >= kCrossTurnsFrom && t <= kCrossLast) {
    offAim = HomingDifference(heading, e.aimAngle);
    if (offAim > 1) heading -= kCrossTurn;
    if (offAim < -1) heading += kCrossTurn;
  }
  if (t >= kCrossFrom && t <= kCrossLast) FireCross(e);
}

// One bullet of kind 51 up and one down (the pair 180 degrees apart centred
// on 0), four times.
void BurstUpAndDown(CEnemy& e) {
  const std::int32_t t = e.timer2;
  if (t != 2 && t != 6 && t != 10 && t != 14) return;
  ShootFan(e, 45, 0.0f, -48.0f, 20.0f, 0.0f, 2, 180.0f, 8.0f, 6, 51);
  world::PlaySE(se::kShotBouncer);
}

// Four slow bullets of kind 53 along the diagonals (four 90 degrees apart
// centred on 0).
void BurstSlowly(CEnemy& e) {
  if (e.timer2 != 2) return;
  world::PlaySE(se::kShotHoming);
  ShootFan(e, 39, 0.0f, -48.0f, 20.0f, 0.0f, 4, 90.0f, 4.0f, 6, 53);
}

struct Attack {
  std::int32_t end;  // the timer2 that ends the firing
  bool clearsTimer2;
  void (*fire)(CEnemy&);
};

// One attack frame: starts firing on its first frame, fires by timer2 and at
// the end marks the frame that goes back; on that next frame, state 10 from
// stateTimer 1.
bool AttackFrame(CEnemy& e, const Attack& a) {
  auto& step = e.phase;
  Bob(e);
  if (step == 0) {
    step = kFiring;
    e.stateTimer = 0;
    if (a.clearsTimer2) e.timer2 = 0;
  }
  if (step == kFiring) {
    a.fire(e);
    if (e.timer2 >= a.end) {
      e.timer2 = 0;
      step = kReturning;
      return kFrameEnds;
    }
    ++e.timer2;
  } else if (step == kReturning) {
    e.state = castle::kDecisionState;
    e.stateTimer = e.counter = e.counter2 = step = 0;
  }
  ++e.stateTimer;
  return kAnimate;
}

constexpr Attack kCross{250, false, SweepCross};
constexpr Attack kUpAndDown{90, true, BurstUpAndDown};
constexpr Attack kSlow{120, true, BurstSlowly};

// The defeat's small explosion: sound 12 and effect 0 at a random spot.
void SmallExplosion(CEnemy& e) {
  world::PlaySE(se::kShotHit);
  e.homeX = static_cast<float>(Roll(2 * kExplosionHalfWidth));
  e.homeY = static_cast<float>(Roll(kExplosionHeight));
  world::SpawnEffect(kSmallExplosionEffect, e.x + static_cast<float>(kExplosionHalfWidth) - e.homeX, e.y - e.homeY,
                     e.direction);
}

// State 20: rocks in place among small explosions for 180 frames, then
// drifts right burning; 120 frames after it has passed the view's right
// edge, the flash, the white jumps to full and falls, and 60 frames later
// the input and the event objects come back. No item.
bool Defeat(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  auto& white = e.counter2;
  auto& pastEdge = e.work1;
  if (e.stateTimer == 0) {
    e.SetAnimation(kAnimWreck);
    e.TakeInput();
    e.harmful = e.shootable = 0;
    frames = white = 0;
    e.vx = e.vy = 0.0f;
    step = kRocking;
  }
  switch (step) {
    case kRocking:
      e.angle = SinDeg(30.0f * static_cast<float>(e.age)) * 10.0f;
      castle::Shudder(e);
      ++frames;
      if (frames % kSmallExplosionEvery == 0) SmallExplosion(e);
      if (frames > kRockingFrames) {
        frames = 0;
        step = kDrifting;
        e.vx = kDriftSpeed;
        e.vy = 0.1f;
        e.angle = -10.0f;
        world::SpawnEffect(castle::kExplosionEffect, e.x + static_cast<float>(kExplosionHalfWidth) - e.homeX,
                           e.y - e.homeY, e.direction);
        world::PlaySE(se::kExplosion);
      }
      break;
    case kDrifting:
      ++frames;
      e.angle -= 0.1f;
      e.vx = e.vx > 1.0f ? e.vx - kDriftSlowing : 1.0f;
      if (frames % kBurningExplosionEvery == 0) castle::Explode(e, kExplosionHalfWidth, kExplosionHeight);
      if (e.x - ViewX() <= kViewWidth) break;
      if (pastEdge == kFlashAfter) world::PlaySE(se::kBossFlash);
      if (++pastEdge <= kFlashAfter) break;
      e.vx = e.vy = 0.0f;
      if (white < kWhiteJumps) {
        white += kWhiteStep;
        break;
      }
      white = 255;
      castle::PaintWhite(white);
      step = kWhiteFalling;
      frames = 0;
      break;
    case kWhiteFalling:
      if (castle::LowerWhite(white)) {
        step = kAfterWhite;
        frames = 0;
      }
      break;
    case kAfterWhite:
      if (++frames == kItemlessEndAfter) {
        e.GiveInputBack();
        world::SetEventObjectsEnabled(1);
        e.Release();
        return kFrameEnds;
      }
      break;
    default:
      break;
  }
  ++e.stateTimer;
  return kAnimate;
}

// The teleporting sorcerer.
void Behaviour122(CEnemy& e) {
  if (e.age == 0) FirstFrame(e);
  if (castle::StartDefeatIfDown(e, kDefeat)) return;
  castle::HitAndAim(e);
  bool animate = kAnimate;
  switch (e.state) {
    case castle::kEntranceState:
      animate = Entrance(e);
      break;
    case castle::kDecisionState:
      animate = TeleportAndChoose(e);
      break;
    case kSweepingCross:
      animate = AttackFrame(e, kCross);
      break;
    case kUpAndDownBursts:
      animate = AttackFrame(e, kUpAndDown);
      break;
    case kSlowBurst:
      animate = AttackFrame(e, kSlow);
      break;
    case castle::kDefeatState:
      animate = Defeat(e);
      break;
    default:
      break;
  }
  if (animate) e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {122, Behaviour122, "the teleporting sorcerer, which drifts away burning when beaten"},
};

}  // namespace

std::span<const BehaviourRow> Boss122Behaviours() { return kRows; }
