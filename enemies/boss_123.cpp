// Boss 123, the walking giant with the jointed arm: it lies dormant until the
// player comes near, rumbles, sinks out of sight and rises with its arm
// (jointed_arm.cpp) and a back part. It never turns and floats by its own
// velocity, without gravity or tile tests. After every two attacks it steps
// to the other side with a stomp; its attacks are an arm slam, an arm sweep
// that throws, twin sweeping beams and, once weak, a long quake. Its defeat
// ends under a white that covers the display too, with item 13.
//
// Fields: work3 the arm's command (jointed_arm.cpp; the hand writes 3 back
// when its slam is over); work2 the pace (3 at birth, one step toward +-1 per
// attack; at 1 the boss steps left, at -1 right); counter2 its standing
// height; work1 frames after an attack's work; homeX/homeY the quake's
// shaking phase and its growth (the defeat's explosion offsets later).
// Types: 123.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kSlam = 11,
  kSweep = 12,
  kStepLeft = 13,
  kStepRight = 14,
  kBeams = 15,
  kQuake = 16,
};

// The arm's commands the boss gives (jointed_arm.cpp).
enum ArmCommand : std::int32_t {
  kArmIdle = 0,
  kArmRaise = 1,
  kArmSlam = 2,
  kArmSlamOver = 3,
  kArmSweep = 4,
  kArmSweepOver = 5,
  kArmQuakeRise = 6,
  kArmQuakeDrop = 7,
  kArmQuakeSettle = 8,
};

constexpr castle::DefeatStart kDefeat{&CEnemy::work4, 1, castle::kKeepAnimation, true, &CEnemy::work3};

// The pace: two attacks, then a step.
constexpr std::int32_t kPaceAtBirth = 3;
constexpr std::int32_t kPaceStepLeft = 1;
constexpr std::int32_t kPaceStepRight = -1;

// The entrance.
constexpr float kWakeWithin = 128.0f;  // the player this close to its left (or anywhere right)
constexpr float kLightRumble = 2.0f;
constexpr std::int32_t kLightRumbleFrames = 120;  // counted past this
constexpr std::int32_t kHeavyRumbleFrames = 240;
constexpr std::int32_t kRumbleSoundEvery = 10;
constexpr float kSinkDepth = 340.0f;
constexpr float kRiseSpeed = -1.0f;
constexpr std::int32_t kRiseFrames = 288;
constexpr float kShoulderBehind = 100.0f;
constexpr float kArmHeight = 200.0f;
constexpr float kHandAhead = 80.0f;
constexpr std::int16_t kAnimWaking = 0;
constexpr std::int16_t kAnimStanding = 2;

// The decision.
constexpr std::int32_t kDecisionWait = 15;  // decides once stateTimer has passed this
constexpr std::int16_t kQuakeBelowHp = 140;
constexpr std::int32_t kQuakeEvery = 1080;
constexpr std::int32_t kSlamChance = 33;
constexpr float kPlayerHighAbove = 192.0f;  // feet this near the view's top: the player is high
constexpr std::int32_t kSweepChanceHigh = 75;
constexpr std::int32_t kSweepChanceLow = 50;

// State 11.
constexpr std::int32_t kSlamAfter = 100;
constexpr float kSlamRise = -0.2f;
constexpr float kSlamDrop = 2.0f;
constexpr std::int32_t kAfterSlam = 60;  // frames counted past this after the hand is done

// State 12.
constexpr std::int32_t kSweepFrames = 240;  // counted past this
constexpr std::int32_t kAfterSweep = 90;

// States 13 and 14.
constexpr float kStepLift = -0.2f;
constexpr float kStepSpeed = 1.0f;
constexpr std::int32_t kStepStride = 60;
constexpr float kStepFall = 1.0f;
constexpr float kStompShake = 5.0f;
constexpr std::int32_t kStepSoundEvery = 5;
constexpr std::int32_t kStepFrames = 120;

// State 15.
constexpr std::int32_t kBeamFrames = 60;
constexpr float kBeamFrom = 110.0f;
constexpr float kBeamTurn = 1.2f;
constexpr std::int32_t kBeamMarkEvery = 5;  // every fifth pair is of the marked kind
constexpr std::uint16_t kBeamMarkedKind = 50;
constexpr std::uint16_t kBeamKind = 1;
constexpr std::int32_t kAfterBeams = 90;

// State 16.
constexpr float kQuakePhaseStart = 20.0f;
constexpr float kQuakeGrowth = 0.05f;
constexpr std::int32_t kQuakeQuickens = 240;
constexpr float kQuakeJolt = 20.0f;
constexpr std::int32_t kQuakeFirstStep = 300;  // counted past this
constexpr float kQuakeSecondGrowth = 0.5f;
constexpr std::int32_t kQuakeSecondStep = 180;
constexpr std::int32_t kQuakeLastStep = 91;

// The defeat.
constexpr std::int32_t kStandStill = 180;
constexpr std::int32_t kBurnUntil = 420;
constexpr std::int32_t kBurnExplosionEvery = 15;
constexpr std::int32_t kDriftExplosionEvery = 10;
constexpr std::int32_t kExplosionHalfWidth = 100;
constexpr std::int32_t kExplosionHeight = 392;
constexpr float kDriftVx = 0.25f;
constexpr float kDriftVy = 0.1f;
constexpr float kDriftTilt = 0.02f;
constexpr std::int32_t kFlashSoundAt = 90;
constexpr std::int32_t kItemAt = 210;
constexpr float kItemAbove = 256.0f;

enum DefeatStep : std::int32_t { kBurning = -1, kDrifting = 0, kWhite = 1 };

// Every attack moves the pace one step toward +-1.
void PaceStep(CEnemy& e) {
  auto& pace = e.work2;
  if (pace > 1) {
    --pace;
  } else if (pace < -1) {
    ++pace;
  }
}

void StartAttack(CEnemy& e, std::int32_t state) {
  PaceStep(e);
  e.state = state;
  e.stateTimer = e.counter = e.counter2 = e.phase = 0;
}

void EndAttack(CEnemy& e) {
  castle::EndAttack(e);
  e.work1 = 0;
  e.work3 = kArmIdle;
  e.vx = e.vy = 0.0f;
}

// Step 1 of an attack: timer2 cleared and the standing height kept, so that
// the boss comes back down to it.
void BeginFromStanding(CEnemy& e) {
  e.timer2 = 0;
  e.phase = 1;
  e.counter2 = static_cast<std::int32_t>(e.y);
}

// Keeps the boss from sinking below its standing height.
void HoldAtStandingHeight(CEnemy& e) {
  const float standing = static_cast<float>(e.counter2);
  if (e.y > standing) {
    e.y = standing;
    e.vy = 0.0f;
  }
}

void Entrance(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  if (e.stateTimer == 0) e.counter = e.counter2 = step = e.work5 = e.work3 = 0;
  switch (step) {
    case 0: {
      const auto player = world::Player();
      if (player && e.x - player->x < kWakeWithin) {
        step = 1;
        e.SetAnimation(kAnimWaking);
        frames = 0;
      }
      break;
    }
    case 1:
      castle::Shudder(e, kLightRumble);
      e.TakeInput();
      if (++frames > kLightRumbleFrames) {
        step = 2;
        frames = 0;
        e.GiveInputBack();
      }
      break;
    case 2:
      castle::Shudder(e);
      if (frames % kRumbleSoundEvery == 0) world::PlaySE(se::kExplosion);
      if (++frames > kHeavyRumbleFrames) {
        step = 3;
        frames = 0;
      }
      break;
    case 3: {
      castle::Shudder(e);
      const float d = static_cast<float>(e.direction);
      if (frames == 0) {
        e.SpawnChild(2, 40, e.x - kShoulderBehind * d, e.y - kArmHeight, e.direction);
        e.SpawnChildBehind(2, 41, e.x + kHandAhead * d, e.y - kArmHeight, e.direction);
        e.SpawnChildBehind(2, 49, e.x, e.y, e.direction);
        world::PlayBGM(castle::kTitleMusic);
        e.SetAnimation(kAnimStanding);
        e.y += kSinkDepth;
        e.vy = kRiseSpeed;
      }
      if (frames == kRiseFrames) {
        e.vx = e.vy = 0.0f;
        e.harmful = e.shootable = 1;
        castle::EndEntrance(e, false);  // the input came back after the first rumble
        e.counter = e.counter2 = step = 0;
        return;
      }
      ++frames;
      break;
    }
    default:
      break;
  }
  ++e.stateTimer;
}

void Decide(CEnemy& e) {
  e.vx = 0.0f;
  e.work3 = kArmIdle;
  if (e.stateTimer <= kDecisionWait) {
    ++e.stateTimer;
    return;
  }
  if (e.work2 == kPaceStepLeft || e.work2 == kPaceStepRight) {
    e.state = e.work2 == kPaceStepLeft ? kStepLeft : kStepRight;
    e.stateTimer = e.timer2 = e.counter = e.counter2 = e.phase = 0;
    return;
  }
  if (e.hp < kQuakeBelowHp && e.age >= kQuakeEvery + 1) {
    e.age %= kQuakeEvery;
    StartAttack(e, kQuake);
    return;
  }
  if (Roll(100) < kSlamChance) {
    StartAttack(e, kSlam);
    e.work3 = kArmRaise;
    return;
  }
  const auto player = world::Player();
  const bool high = player && player->y - ViewY() < kPlayerHighAbove;
  if (Roll(100) < (high ? kSweepChanceHigh : kSweepChanceLow)) {
    StartAttack(e, kSweep);
  } else {
    StartAttack(e, kBeams);
  }
  e.timer2 = 0;
}

// Rises a little while the hand goes up, drops back as it slams, and waits
// 61 frames after the hand reports its slam over.
void Slam(CEnemy& e) {
  auto& frames = e.timer2;
  auto& after = e.work1;
  if (e.phase == 0) {
    e.work3 = kArmRaise;
    BeginFromStanding(e);
    e.vy = kSlamRise;
  }
  if (e.phase == 1) {  // from the first frame on, as in the other attacks
    if (frames == kSlamAfter) {
      e.vy = kSlamDrop;
      e.work3 = kArmSlam;
      e.phase = 2;
    }
    ++frames;
  }
  HoldAtStandingHeight(e);
  if (e.work3 == kArmSlamOver && ++after > kAfterSlam) {
    EndAttack(e);
    return;
  }
  ++e.stateTimer;
}

void Sweep(CEnemy& e) {
  auto& frames = e.timer2;
  auto& after = e.work1;
  if (e.stateTimer == 0) {
    e.work3 = kArmSweep;
    BeginFromStanding(e);
  }
  if (e.phase == 1) {
    if (frames > kSweepFrames) e.phase = 2;
    ++frames;
  } else if (e.phase == 2) {
    e.work3 = kArmSweepOver;
    if (++after > kAfterSweep) {
      EndAttack(e);
      return;
    }
  }
  ++e.stateTimer;
}

// A step aside: lifts 12 pixels while moving 60, comes down with a stomp,
// and rains one shot a frame from high on its body.
void Step(CEnemy& e, float side) {
  auto& frames = e.timer2;
  if (e.phase == 0) {
    BeginFromStanding(e);
    e.vy = kStepLift;
    e.vx = kStepSpeed * side;
  }
  if (e.phase == 1) {
    if (frames == kStepStride) {
      e.vx = 0.0f;
      e.vy = kStepFall;
      e.phase = 2;
    }
    ++frames;
  } else if (e.phase == 2 && e.y > static_cast<float>(e.counter2)) {
    world::SetShake(kStompShake);
    world::PlaySE(se::kExplosion);
    e.vy = 0.0f;
    e.y = static_cast<float>(e.counter2);
  }
  if (e.stateTimer % kStepSoundEvery == 0) world::PlaySE(se::kBossShot);
  ShootFan(e, 29, 30.0f, -290.0f, 0.0f, static_cast<float>(Roll(360)), 1, 0.0f, 2.5f, 5, 0);
  if (e.stateTimer == kStepFrames) {
    EndAttack(e);
    e.work2 = side < 0.0f ? -kPaceAtBirth : kPaceAtBirth;
    return;
  }
  ++e.stateTimer;
}

// Two beams from the shoulders sweep from 110 to 181 degrees in 60 frames.
void Beams(CEnemy& e) {
  auto& frames = e.timer2;
  auto& after = e.work1;
  if (e.stateTimer == 0) {
    e.work3 = kArmIdle;
    BeginFromStanding(e);
  }
  if (e.phase == 1) {
    if (frames == 0) world::PlaySE(se::kChargeShot);
    if (frames < kBeamFrames) {
      const float a = kBeamFrom + kBeamTurn * static_cast<float>(frames);
      const std::uint16_t kind = frames % kBeamMarkEvery == 0 ? kBeamMarkedKind : kBeamKind;
      ShootFan(e, 44, -25.0f, -250.0f, 0.0f, a, 1, 0.0f, 15.0f, 0, kind);
      ShootFan(e, 44, 70.0f, -250.0f, 0.0f, a, 1, 0.0f, 15.0f, 0, kind);
    }
    if (frames == kBeamFrames) e.phase = 2;
    ++frames;
  } else if (e.phase == 2 && ++after > kAfterBeams) {
    EndAttack(e);
    return;
  }
  ++e.stateTimer;
}

void SpawnQuakeFlash(CEnemy& e) {
  e.SpawnChild(2, 52, e.x, e.y, e.direction);
  world::PlaySE(se::kPulse);
}

// The flashing parts come once a second, twice from 120, four times from 240.
bool QuakeFlashDue(std::int32_t frames) {
  const std::int32_t inSecond = frames % 60;
  return inSecond == 1 || (frames >= 120 && inSecond == 31) || (frames >= 240 && (inSecond == 16 || inSecond == 46));
}

// Shakes ever faster with its arm raised, dashes a part out, then settles.
void Quake(CEnemy& e) {
  auto& frames = e.timer2;
  auto& shake = e.homeX;
  auto& growth = e.homeY;
  if (e.stateTimer == 0) {
    e.work3 = kArmQuakeRise;
    BeginFromStanding(e);
    shake = kQuakePhaseStart;
    growth = 0.0f;
    e.SpawnChild(2, 50, e.x, e.y, e.direction);
  }
  switch (e.phase) {
    case 1:
      e.vy = SinDeg(shake + 270.0f);
      shake += growth;
      growth += kQuakeGrowth;
      if (frames == kQuakeQuickens) growth += kQuakeJolt;
      if (QuakeFlashDue(frames)) SpawnQuakeFlash(e);
      if (frames > kQuakeFirstStep) {
        e.phase = 2;
        frames = 0;
        return;
      }
      ++frames;
      break;
    case 2:
      e.vy = 2.0f * SinDeg(shake);
      shake += growth;
      growth += kQuakeSecondGrowth;
      e.work3 = kArmQuakeDrop;
      if (frames == 0) {
        e.SpawnChild(2, 51, e.x, e.y, e.direction);
        world::PlaySE(se::kBossFlash);
      }
      if (frames == kQuakeSecondStep) {
        e.phase = 3;
        frames = 0;
        return;
      }
      ++frames;
      break;
    case 3:
      e.work3 = kArmQuakeSettle;
      e.vy = 1.0f;
      if (e.y + 1.0f > static_cast<float>(e.counter2)) {
        e.y = static_cast<float>(e.counter2);
        e.vy = 0.0f;
      }
      if (frames >= kQuakeLastStep) {
        EndAttack(e);
        return;
      }
      ++frames;
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

// Stands, burns with a shudder, then drifts and tilts under a white that
// rises over the display too and is held until the item drops.
void Defeat(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.timer2;
  auto& white = e.counter2;
  if (e.stateTimer == 0) {
    world::StopBGM();
    e.TakeInput();
    e.harmful = e.shootable = 0;
    step = kBurning;
    white = 0;
  }
  switch (step) {
    case kBurning:
      if (frames == kBurnUntil) {
        frames = 0;
        castle::Explode(e, kExplosionHalfWidth, kExplosionHeight);
        step = kDrifting;
        return;
      }
      if (frames < kStandStill) {
        e.vx = e.vy = 0.0f;
      } else {
        castle::Shudder(e);
        if (frames % kBurnExplosionEvery == 0) castle::Explode(e, kExplosionHalfWidth, kExplosionHeight);
      }
      ++frames;
      break;
    case kDrifting:
      e.vx = kDriftVx;
      e.vy = kDriftVy;
      e.angle += kDriftTilt;
      ++frames;
      if (frames % kDriftExplosionEvery == 0) castle::Explode(e, kExplosionHalfWidth, kExplosionHeight);
      if (white < 255) {
        ++white;
        castle::PaintWhite(white, castle::kFlashDepthOverDisplay);
      }
      if (white >= 255) {
        step = kWhite;
        frames = 0;
      }
      break;
    case kWhite:
      if (frames == kFlashSoundAt) world::PlaySE(se::kBossFlash);
      castle::PaintWhite(255, castle::kFlashDepthOverDisplay);
      if (++frames == kItemAt) {
        world::DropItem(castle::kItemClearedNoWarp, e.x, e.y - kItemAbove);
        e.GiveInputBack();
        e.Release();
        return;
      }
      break;
    default:
      break;
  }
  ++e.stateTimer;
}

// The walking giant with the jointed arm.
void Behaviour123(CEnemy& e) {
  if (e.age == 0) {
    e.counter = e.counter2 = e.phase = e.stateTimer = e.timer2 = 0;
    e.harmful = e.shootable = 0;
    e.work2 = kPaceAtBirth;
  }
  if (castle::StartDefeatIfDown(e, kDefeat)) return;
  castle::HitAndAim(e);
  switch (e.state) {
    case castle::kEntranceState:
      Entrance(e);
      break;
    case castle::kDecisionState:
      Decide(e);
      break;
    case kSlam:
      Slam(e);
      break;
    case kSweep:
      Sweep(e);
      break;
    case kStepLeft:
      Step(e, -1.0f);
      break;
    case kStepRight:
      Step(e, 1.0f);
      break;
    case kBeams:
      Beams(e);
      break;
    case kQuake:
      Quake(e);
      break;
    case castle::kDefeatState:
      Defeat(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {123, Behaviour123, "the walking giant with the jointed arm"},
};

}  // namespace

std::span<const BehaviourRow> Boss123Behaviours() { return kRows; }
