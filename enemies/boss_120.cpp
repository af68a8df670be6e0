// Boss 120, the hovering giant, and its second form 121: one fight. Boss 120
// fades in before a darkened background, sways, launches shard launchers,
// fires aimed shots from its head and sprays shots from points all over its
// body. Beaten, it shudders and explodes for a second and boss 121 takes its
// place at the same spot, swaying on from the same age with a fresh gauge;
// 121 throws bouncing balls, fans and an arc of shots, and its own defeat
// under the white flash ends the fight with clear item 12.
// Types: 120, 121.
//
// Fields: timer2 the attack clock (attacks end at a fixed value of it);
// counter 120's age at its change, which 121 takes as its own age, and the
// white level of 121's defeat; work2 1 after 121's arc attack, which cannot
// come again until another attack clears it; work3 the defeat flag (2).
#include <cmath>
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/angles.h"

namespace {

using namespace enemy_rules;

// A state's frame either goes on to the animation step or ends without it.
constexpr bool kAnimate = true;
constexpr bool kFrameEnds = false;

enum GiantState : std::int32_t { kShardLaunchers = 11, kHeadShots = 12, kBodySpray = 14 };
enum SecondFormState : std::int32_t { kBalls = 11, kBackFan = 12, kArc = 13, kHeadFan = 14 };

// Both forms hand their music on (121 stops it) and clear work1 at the defeat.
constexpr castle::DefeatStart kGiantDefeat{&CEnemy::work3, 2, 4, false, &CEnemy::work1};
constexpr castle::DefeatStart kSecondFormDefeat{&CEnemy::work3, 2, 4, true, &CEnemy::work1};

constexpr std::int16_t kAnimEntrance = 1;
constexpr std::int16_t kAnimFighting = 2;

constexpr std::int32_t kDecisionWait = 16;
// The last link skips the attack's first-frame reset: timer2 runs on.
constexpr std::int32_t kNoResetTimer = 10;

// Overlay parts: 256 and 257 on both forms, 258 on the second only.
constexpr std::int32_t kCrownPart = 56;
constexpr std::int32_t kOverlayPart = 57;
constexpr std::int32_t kSecondFormPart = 58;

// The entrance: black behind the fading boss, then a pause before the gauge.
constexpr std::int32_t kFadeStep = 5;
constexpr std::int32_t kFadedIn = 250;
constexpr std::int32_t kGaugeAfter = 60;
constexpr std::int32_t kBackgroundDepth = 2;  // just over the back map layer
enum EntranceStep : std::int32_t { kFadingIn = 0, kWaiting = 1 };

// State 11 of both forms: three volleys, at timer2 0, 45 and 90.
constexpr bool ThreeVolleys(std::int32_t t) { return t % 45 == 0 && t < 100; }

// 120's shots from points of its body (state 14), one every third frame,
// each point at its slot of the 33-frame cycle (timer2 % 33).
struct BodyPoint {
  std::int32_t slot;
  float dx, dy;
};
constexpr BodyPoint kBodyPoints[] = {
    {0, -90.0f, -290.0f}, {0, -40.0f, -283.0f},  {3, 106.0f, -240.0f},   {6, 94.0f, -210.0f},
    {9, 63.0f, -193.0f},  {12, -85.0f, -193.0f}, {15, -122.0f, -193.0f}, {18, -76.0f, -172.0f},
    {21, 48.0f, -124.0f}, {24, 8.0f, -82.0f},    {27, -122.0f, -53.0f},  {30, 0.0f, -10.0f},
};
constexpr std::int32_t kBodyCycle = 33;
constexpr std::int32_t kBodySprayFirst = 45;
constexpr std::int32_t kBodySprayLast = 219;

// 121's arc: six single shots over its head, each at its own speed.
constexpr float kArcAngles[] = {-40.0f, -60.0f, -80.0f, -100.0f, -120.0f, -140.0f};
// 121's head fan aims from this high above its feet.
constexpr float kHeadHeight = 274.0f;

// The change and the second form's defeat: big explosions over the body.
constexpr std::int32_t kBodyExplosionHalfWidth = 192;
constexpr std::int32_t kBodyExplosionHeight = 256;
constexpr std::int32_t kChangeExplosionEvery = 15;
constexpr std::int32_t kSecondFormAt = 60;
constexpr std::int32_t kSecondFormIndex = 21;  // bank 1: boss 121
constexpr std::int32_t kRisingObject = 38;     // bank 2: object 238
constexpr float kRisingObjectHeight = 222.0f;
constexpr std::int32_t kWreckExplosionEvery = 7;
constexpr std::int32_t kWhiteFrom = 61;
constexpr std::int32_t kWhiteTop = 255;
constexpr std::int32_t kFlashAt = 350;
constexpr std::int32_t kItemAfter = 60;
constexpr float kItemHeight = 256.0f;
enum WreckStep : std::int32_t { kBurning = 0, kWhiteFalling = 1, kAfterWhite = 2 };

// The aim at the player's middle from `height` pixels above the feet.
float AimFrom(const CEnemy& e, float height) {
  const auto player = world::Player();
  if (!player) return 0.0f;
  const float dy = player->y - static_cast<float>(player->height / 2) - (e.y - height);
  return angles::DegreesFromRadians(std::atan2(dy, player->x - e.x), angles::kAimPi);
}

// States 10-14 of both forms: a bob of 360 frames and a drift of half a pixel
// a frame that changes sides every 360 frames.
void Sway(CEnemy& e) {
  const float age = static_cast<float>(e.age);
  e.vy = SinDeg(age) * 0.5f;
  e.vx = SinDeg((age + 90.0f) * 0.5f) > 0.0f ? 0.5f : -0.5f;
}

// State 10's wait; true while it still runs (the frame is counted).
bool DecisionWaiting(CEnemy& e) {
  Sway(e);
  if (e.stateTimer >= kDecisionWait) return false;
  ++e.stateTimer;
  return true;
}

void StartAttack(CEnemy& e, std::int32_t state) {
  e.state = state;
  e.stateTimer = e.phase = e.counter = e.counter2 = 0;
}

// The last link: the state without its first-frame reset.
void StartAttackKeepingTimer(CEnemy& e, std::int32_t state) {
  e.state = state;
  e.stateTimer = kNoResetTimer;
}

// An attack: the state, the timer2 at which it ends and what it fires.
struct Attack {
  std::int32_t state;
  std::int32_t end;
  void (*fire)(CEnemy&);
  bool blocksItself = false;  // 121's arc: work2 := 1 when it ends
};

// One attack frame of either form: the first frame (stateTimer 0) clears
// timer2 and phase; the state fires by timer2; at the end the boss goes back
// to the decision with every counter cleared, else both timers count.
void AttackFrame(CEnemy& e, const Attack& a) {
  Sway(e);
  if (e.stateTimer == 0) e.timer2 = e.phase = 0;
  a.fire(e);
  if (e.timer2 >= a.end) {
    castle::EndAttack(e);
    if (a.blocksItself) e.work2 = 1;
    return;
  }
  ++e.timer2;
  ++e.stateTimer;
}

// Runs a frame of the state's attack; other states only animate.
void RunAttack(CEnemy& e, std::span<const Attack> attacks) {
  for (const Attack& a : attacks) {
    if (a.state == e.state) AttackFrame(e, a);
  }
}

// --- boss 120 ---

void GiantFirstFrame(CEnemy& e) {
  e.TakeInput();
  e.alpha = 0;
}

bool GiantEntrance(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  if (e.stateTimer == 0) {
    e.SetAnimation(kAnimEntrance);
    e.harmful = e.shootable = 0;
    e.counter = e.counter2 = step = e.stateTimer = frames = 0;
    e.SpawnChild(2, kCrownPart, e.x, e.y, e.direction);
    e.SpawnChild(2, kOverlayPart, e.x, e.y, e.direction);
  }
  switch (step) {
    case kFadingIn: {
      if (frames == 0) world::PlayBGM(castle::kCastleBossMusic);
      world::SetFlash(255, 0, 0, 0, kBackgroundDepth);
      const std::int32_t a = e.alpha + kFadeStep;
      e.alpha = static_cast<std::uint8_t>(a > 255 ? 255 : a);
      ++frames;
      if (a >= kFadedIn) {
        e.alpha = 255;
        step = kWaiting;
        frames = 0;
        return kAnimate;  // this frame is not counted
      }
      break;
    }
    case kWaiting:
      if (++frames == kGaugeAfter) {
        e.AttachBossGauge();
        e.GiveInputBack();
        e.work2 = 0;
        e.SetAnimation(kAnimFighting);
        e.state = castle::kDecisionState;
        e.stateTimer = 0;  // timer2 stays at 60: a first body spray is shorter
        e.harmful = e.shootable = 1;
      }
      break;
    default:
      break;
  }
  ++e.stateTimer;
  return kAnimate;
}

void GiantDecide(CEnemy& e) {
  if (DecisionWaiting(e)) return;
  if (Roll(100) < 33) {
    StartAttack(e, kShardLaunchers);
  } else if (Roll(100) < 50) {
    StartAttack(e, kHeadShots);
  } else {
    StartAttackKeepingTimer(e, kBodySpray);
  }
}

// Three shard launchers (254), 80 pixels behind and 120 up.
void LaunchShards(CEnemy& e) {
  if (ThreeVolleys(e.timer2)) e.SpawnChild(2, 54, e.x - 80.0f * Facing(e), e.y - 120.0f, e.direction);
}

// Four aimed shots from the head (90 pixels behind, 240 up).
void FireHeadShots(CEnemy& e) {
  const std::int32_t t = e.timer2;
  if (t % 40 != 0 || t < 61 || t > 239) return;
  world::PlaySE(se::kShotBouncer);
  ShootFan(e, 40, -90.0f, -240.0f, 0.0f, e.aimAngle, 1, 0.0f, 3.0f, 6, 54);
}

// One shot every third frame from the next point of the body, straight ahead
// within 10 degrees.
void SprayFromBody(CEnemy& e) {
  const std::int32_t t = e.timer2;
  if (t < kBodySprayFirst || t > kBodySprayLast || t % 3 != 0) return;
  for (const BodyPoint& p : kBodyPoints) {
    if (p.slot != t % kBodyCycle) continue;
    world::PlaySE(se::kBossShot);
    const float angle = 90.0f - 90.0f * Facing(e) + static_cast<float>(Roll(20) - 10);
    ShootFan(e, 29, p.dx, p.dy, 20.0f, angle, 1, 0.0f, 3.0f, 6, 0);
  }
}

constexpr Attack kGiantAttacks[] = {
    {kShardLaunchers, 150, LaunchShards},
    {kHeadShots, 250, FireHeadShots},
    {kBodySpray, 250, SprayFromBody},
};

// State 20: shudders and explodes, and at 60 frames boss 121 takes its place.
bool GiantChange(CEnemy& e) {
  auto& frames = e.timer2;
  if (e.stateTimer == 0) {
    e.harmful = e.shootable = 0;
    frames = e.phase = 0;
    e.vy = 0.0f;
    e.counter = e.age;  // the second form sways on from here
  }
  castle::Shudder(e);
  ++frames;
  if (frames % kChangeExplosionEvery == 0) castle::Explode(e, kBodyExplosionHalfWidth, kBodyExplosionHeight);
  if (frames == kSecondFormAt) {
    e.SpawnChild(1, kSecondFormIndex, e.x, e.y, e.direction);
    e.alpha = 0;
  }
  if (frames == kSecondFormAt + 1) {
    e.Release();
    return kFrameEnds;
  }
  ++e.stateTimer;
  return kAnimate;
}

// The hovering giant, first form of the fight.
void Behaviour120(CEnemy& e) {
  if (e.age == 0) GiantFirstFrame(e);
  // A giant beaten before its entrance gave the input back would hand the
  // fight to its second form with the player unable to act.
  const bool entering = e.state == castle::kEntranceState;
  if (castle::StartDefeatIfDown(e, kGiantDefeat) && entering) e.GiveInputBack();
  castle::HitAndAim(e);
  bool animate = kAnimate;
  switch (e.state) {
    case castle::kEntranceState:
      animate = GiantEntrance(e);
      break;
    case castle::kDecisionState:
      GiantDecide(e);
      break;
    case castle::kDefeatState:
      animate = GiantChange(e);
      break;
    default:
      RunAttack(e, kGiantAttacks);
      break;
  }
  if (animate) e.Animate();
}

// --- boss 121 ---

void SecondFormFirstFrame(CEnemy& e) {
  if (e.parent) e.age = e.parent->counter;
  for (const std::int32_t part : {kCrownPart, kOverlayPart, kSecondFormPart})
    e.SpawnChild(2, part, e.x, e.y, e.direction);
  e.AttachBossGauge();
}

// Two frames, then the fight: born harmful and shootable, nothing to enter.
void SecondFormStart(CEnemy& e) {
  if (e.stateTimer == 1) {
    e.counter = e.counter2 = e.phase = e.stateTimer = e.timer2 = e.work2 = 0;
    e.SetAnimation(kAnimFighting);
    e.state = castle::kDecisionState;
    e.harmful = e.shootable = 1;
  }
  ++e.stateTimer;
}

void SecondFormDecide(CEnemy& e) {
  auto& arcUsed = e.work2;
  if (DecisionWaiting(e)) return;
  if (Roll(100) < 25 && e.x - ViewX() > 400.0f) {
    arcUsed = 0;
    StartAttack(e, kBalls);
  } else if (Roll(100) < 33) {
    arcUsed = 0;
    StartAttack(e, kBackFan);
  } else if (arcUsed < 1 && Roll(100) < 50) {
    StartAttack(e, kArc);
  } else {
    arcUsed = 0;
    StartAttackKeepingTimer(e, kHeadFan);
  }
}

// Three bouncing balls (255), 176 pixels in front and 154 up.
void ThrowBalls(CEnemy& e) {
  if (!ThreeVolleys(e.timer2)) return;
  e.SpawnChild(2, 55, e.x + 176.0f * Facing(e), e.y - 154.0f, e.direction);
  world::PlaySE(se::kShotBouncer);
}

// Six bullets of kind 55 down and backward.
void FireBackFan(CEnemy& e) {
  if (e.timer2 != 30) return;
  world::PlaySE(se::kTimeStop);
  ShootFan(e, 48, -80.0f, -120.0f, 0.0f, 130.0f, 6, 10.0f, 3.0f, 6, 55);
}

// An arc of six shots over the head, each at its own speed from 3.0 to 7.9.
void FireArc(CEnemy& e) {
  if (e.timer2 != 30) return;
  world::PlaySE(se::kShotBlast);
  for (const float a : kArcAngles) {
    const float speed = 3.0f + static_cast<float>(Roll(50)) * 0.1f;
    ShootFan(e, 40, 0.0f, 0.0f, 135.0f, a, 1, 0.0f, speed, 6, 56);
  }
}

// A slow 7-way fan from the head at the player.
void FireHeadFan(CEnemy& e) {
  if (e.timer2 != 30) return;
  world::PlaySE(se::kShotBlast);
  e.aimAngle = AimFrom(e, kHeadHeight);
  ShootFan(e, 8, 0.0f, -kHeadHeight, 0.0f, e.aimAngle, 7, 15.0f, 2.0f, 6, 0);
}

constexpr Attack kSecondFormAttacks[] = {
    {kBalls, 150, ThrowBalls},
    {kBackFan, 90, FireBackFan},
    {kArc, 180, FireArc, true},
    {kHeadFan, 90, FireHeadFan},
};

// State 20: the wreck sinks, shudders, tilts and explodes under a rising
// white that holds at full; the flash, the white falls, and 60 frames after
// it is gone the clear item 12 appears high above.
bool SecondFormDefeat(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  auto& white = e.counter;
  if (e.stateTimer == 0) {
    e.TakeInput();
    e.harmful = e.shootable = 0;
    frames = step = white = 0;
    e.vy = 0.1f;
    e.SpawnChild(2, kRisingObject, e.x, e.y - kRisingObjectHeight, e.direction);
  }
  castle::Shudder(e);
  e.angle -= 0.05f;
  switch (step) {
    case kBurning:
      ++frames;
      if (frames % kWreckExplosionEvery == 0) castle::Explode(e, kBodyExplosionHalfWidth, kBodyExplosionHeight);
      if (frames >= kWhiteFrom) {
        white = white < kWhiteTop - 1 ? white + 1 : kWhiteTop;
        castle::PaintWhite(white);
      }
      if (frames != kFlashAt) break;
      world::PlaySE(se::kBossFlash);
      e.alpha = 0;
      step = kWhiteFalling;
      [[fallthrough]];  // the white starts falling in the same frame
    case kWhiteFalling:
      if (castle::LowerWhite(white)) {
        step = kAfterWhite;
        frames = 0;
      }
      break;
    case kAfterWhite:
      if (++frames == kItemAfter) {
        world::DropItem(castle::kItemClearedShort, e.x, e.y - kItemHeight);
        e.GiveInputBack();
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

// The hovering giant's second form, which ends the fight.
void Behaviour121(CEnemy& e) {
  if (e.age == 0) SecondFormFirstFrame(e);
  castle::StartDefeatIfDown(e, kSecondFormDefeat);  // state 20 runs in this same update
  castle::HitAndAim(e);
  bool animate = kAnimate;
  switch (e.state) {
    case castle::kEntranceState:
      SecondFormStart(e);
      break;
    case castle::kDecisionState:
      SecondFormDecide(e);
      break;
    case castle::kDefeatState:
      animate = SecondFormDefeat(e);
      break;
    default:
      RunAttack(e, kSecondFormAttacks);
      break;
  }
  if (animate) e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {120, Behaviour120, "the hovering giant, which turns into its second form when beaten"},
    {121, Behaviour121, "the hovering giant's second form, which ends the fight"},
};

}  // namespace

std::span<const BehaviourRow> Boss120Behaviours() { return kRows; }
