// Boss 112, the burrowing giant: hidden and harmless, it parks at one of two
// spots of the view and sends twelve smoking pieces across the floor, which
// settle in a block around it; when all twelve have settled it bursts out
// among them three times its size, the pieces flare up and vanish, and it
// attacks once (two rings, a waiting projectile, or a leap at the player),
// then sends out a ring and vanishes in smoke for the next wave. Types: 112.
//
// Fields: phase the wave's pattern (1-6) and 99 for the burst, the sub-step
// of states 11 and 15; work5 the pieces of the wave that have settled (each
// piece adds 1); counter2 the command the pieces and the projectile read
// (1: flare up, or launch); counter and homeX the row and speed a row-flying
// piece reads as it is born.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/castle_boss.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kOutInTheOpen = 11,
  kVanishing = 12,
  kTwoRings = 13,
  kWaitingProjectile = 14,
  kLeap = 15,
};

constexpr castle::DefeatStart kDefeat{&CEnemy::work4, 1, 11};

constexpr std::int16_t kAnimStand = 1;
constexpr std::int16_t kAnimRingsChosen = 2;
constexpr std::int16_t kAnimBurst = 6;  // also the leap's take-off
constexpr std::int16_t kAnimLanded = 7;
constexpr std::int16_t kAnimRings = 8;
constexpr std::int16_t kAnimCall = 9;
constexpr std::int16_t kAnimLaunch = 10;

// The entrance.
constexpr std::int32_t kEntranceFrames = 10;
constexpr std::int32_t kFirstWaveTimer = 61;  // the first wave skips the choice
constexpr std::int32_t kFirstPattern = 2;

// A wave.
constexpr std::int32_t kChooseAt = 60;
constexpr std::int32_t kWaveFrom = 121;
constexpr std::int32_t kBurst = 99;  // the phase of the burst
constexpr std::int32_t kPieces = 12;
constexpr std::int32_t kSpawnEvery = 30;
constexpr float kSpotHeight = 352.0f;  // the feet on the burrowing ground, from the view's top
constexpr std::int32_t kFlareAt = 10;  // the burst's timer2, which runs 2 a frame
constexpr std::int32_t kComeOutAt = 20;
constexpr float kGrownScale = 3.0f;

// One spawn of a wave: the piece leaves (dx, dy) from the boss; a row-flying
// piece (entry 32) is told its row and speed instead of dy.
struct PieceSpawn {
  float dx;
  float dy;
  std::int32_t row;
  std::int32_t speed;
};

// The six wave patterns: the spot (from the view's left edge) and facing,
// the piece sent, and its spawns at timer2 0, 30 ... 330.
struct WavePattern {
  float spot;
  std::int8_t direction;
  std::int32_t entry;
  bool exactlyTwelve;  // patterns 5 and 6 end on exactly 12 settled pieces
  PieceSpawn spawns[kPieces];
};

constexpr WavePattern kPatterns[] = {
    {128.0f,
     1,
     30,
     false,
     {{448, -80, 0, 0},
      {448, 16, 0, 0},
      {448, -128, 0, 0},
      {448, -32, 0, 0},
      {512, -128, 0, 0},
      {512, -32, 0, 0},
      {576, -128, 0, 0},
      {512, 16, 0, 0},
      {512, -80, 0, 0},
      {576, 16, 0, 0},
      {576, -32, 0, 0},
      {576, -80, 0, 0}}},
    {384.0f,
     -1,
     30,
     false,
     {{-448, -80, 0, 0},
      {-576, -32, 0, 0},
      {-576, -128, 0, 0},
      {-448, -32, 0, 0},
      {-512, 16, 0, 0},
      {-576, -80, 0, 0},
      {-448, 16, 0, 0},
      {-512, -80, 0, 0},
      {-448, -128, 0, 0},
      {-576, 16, 0, 0},
      {-512, -128, 0, 0},
      {-512, -32, 0, 0}}},
    {128.0f,
     1,
     32,
     false,
     {{448, 0, 0, 6},
      {512, 0, 0, 7},
      {576, 0, 0, 5},
      {448, 0, 1, 6},
      {512, 0, 1, 6},
      {576, 0, 1, 7},
      {448, 0, 2, 5},
      {512, 0, 2, 6},
      {576, 0, 2, 7},
      {448, 0, 3, 5},
      {512, 0, 3, 6},
      {576, 0, 3, 6}}},
    {384.0f,
     -1,
     32,
     false,
     {{-448, 0, 0, 7},
      {-512, 0, 0, 5},
      {-576, 0, 0, 5},
      {-448, 0, 1, 7},
      {-512, 0, 1, 5},
      {-576, 0, 1, 4},
      {-448, 0, 2, 7},
      {-512, 0, 2, 6},
      {-576, 0, 2, 5},
      {-448, 0, 3, 7},
      {-512, 0, 3, 5},
      {-576, 0, 3, 6}}},
    {128.0f,
     1,
     31,
     true,
     {{448, -144, 0, 0},
      {448, 0, 0, 0},
      {448, -48, 0, 0},
      {512, 0, 0, 0},
      {512, -48, 0, 0},
      {448, -96, 0, 0},
      {512, -144, 0, 0},
      {512, -96, 0, 0},
      {576, -48, 0, 0},
      {576, 0, 0, 0},
      {576, -144, 0, 0},
      {576, -96, 0, 0}}},
    {384.0f,
     -1,
     31,
     true,
     {{-448, -144, 0, 0},
      {-512, -48, 0, 0},
      {-576, 0, 0, 0},
      {-576, -96, 0, 0},
      {-448, 0, 0, 0},
      {-576, -144, 0, 0},
      {-512, 0, 0, 0},
      {-512, -96, 0, 0},
      {-576, -48, 0, 0},
      {-448, -48, 0, 0},
      {-512, -144, 0, 0},
      {-448, -96, 0, 0}}},
};
constexpr std::int32_t kRowFlyingEntry = 32;

// State 11.
constexpr float kHopVy = -4.0f;
constexpr float kHopGravity = 0.2f;
constexpr std::int32_t kLandedFrames = 20;
constexpr std::int32_t kStandFrames = 30;

// State 15.
constexpr std::int32_t kLeapAt = 20;
constexpr float kLeapFrames = 80.0f;
constexpr float kLeapVy = -5.0f;
constexpr float kLeapGravity = 0.125f;
constexpr std::int32_t kLeapRestFrames = 20;

// State 12.
constexpr std::int32_t kVanishAt = 30;
constexpr std::int32_t kNextWaveAt = 120;
constexpr std::int32_t kSmokePuffs = 12;
constexpr std::int32_t kSmokeEffect = 23;

void Hide(CEnemy& e) {
  e.harmful = e.shootable = 0;
  e.alpha = 0;
}

// Back to state 10, where the next wave starts.
void Vanished(CEnemy& e) {
  e.counter = e.counter2 = e.phase = 0;
  e.state = castle::kDecisionState;
  e.work5 = 0;
  e.stateTimer = e.timer2 = 0;
}

// Into state 12 after an attack.
void StartVanishing(CEnemy& e) {
  e.counter = e.counter2 = e.phase = 0;
  e.state = kVanishing;
  e.stateTimer = 0;
}

// State 0: unseen for 10 frames at the middle of the view, then the music,
// the gauge, and the first wave (always pattern 2) 60 frames later.
// False when the frame ends without its animation step.
bool Entrance(CEnemy& e) {
  if (e.stateTimer == 0) {
    Hide(e);
    e.x = ViewX() + 256.0f;
  }
  if (e.stateTimer != kEntranceFrames) {
    ++e.stateTimer;
    return true;
  }
  world::PlayBGM(castle::kCastleBossMusic);
  castle::EndEntrance(e);
  e.work2 = 0;
  e.SetAnimation(kAnimStand);
  e.stateTimer = kFirstWaveTimer;
  e.phase = kFirstPattern;
  return false;
}

// Two fresh rolls pick the spot pair, a third the side.
std::int32_t ChoosePattern() {
  std::int32_t pair = 2;
  if (Roll(100) < 33) {
    pair = 0;
  } else if (Roll(100) < 33) {
    pair = 1;
  }
  return 2 * pair + (Roll(100) >= 50 ? 2 : 1);
}

// One frame of a wave's pattern: the boss sits on its spot, sends the piece
// the schedule names for this frame, and starts the burst once all twelve
// have settled.
void PatternStep(CEnemy& e, const WavePattern& p) {
  auto& settled = e.work5;
  e.direction = p.direction;
  e.x = ViewX() + p.spot;
  e.y = ViewY() + kSpotHeight;
  // The schedule has twelve rows; timer2 runs on until the pieces settle.
  if (e.timer2 % kSpawnEvery == 0 && e.timer2 / kSpawnEvery < kPieces) {
    const PieceSpawn& s = p.spawns[e.timer2 / kSpawnEvery];
    if (p.entry == kRowFlyingEntry) {
      e.counter = s.row;
      e.homeX = static_cast<float>(s.speed);
    }
    e.SpawnChild(2, p.entry, e.x + s.dx, e.y + s.dy, static_cast<std::int8_t>(-p.direction));
  }
  if (p.exactlyTwelve ? settled == kPieces : settled >= kPieces) {
    e.phase = kBurst;
    settled = 0;
    e.timer2 = 0;
  }
}

// State 10, a wave. False when the frame ends without its animation step.
bool Wave(CEnemy& e) {
  auto& pattern = e.phase;
  auto& command = e.counter2;
  e.vx = e.vy = 0.0f;
  if (e.stateTimer == 0) {
    e.counter = command = pattern = 0;
    Hide(e);
    e.work5 = 0;
    e.timer2 = 0;
  }
  if (e.stateTimer == kChooseAt) pattern = ChoosePattern();
  if (e.stateTimer >= kWaveFrom) {
    if (pattern >= 1 && pattern <= 6) PatternStep(e, kPatterns[pattern - 1]);
    ++e.timer2;
  }
  // The burst counts two a frame, from the very frame it starts, so that it
  // meets its events at 10 and 20.
  if (pattern == kBurst) {
    ++e.timer2;
    if (e.timer2 == kFlareAt) command = 1;
    if (e.timer2 == kComeOutAt) {
      FacePlayer(e);
      e.work2 = 0;
      e.alpha = 255;
      e.SetAnimation(kAnimBurst);
      e.harmful = e.shootable = 1;
      e.stateTimer = e.timer2 = pattern = 0;
      e.scale = kGrownScale;
      e.state = kOutInTheOpen;
      world::PlaySE(se::kBurrow);
      return true;
    }
  }
  ++e.stateTimer;
  return true;
}

void StartAttack(CEnemy& e, std::int32_t state, std::int16_t animation) {
  e.SetAnimation(animation);
  e.state = state;
  e.stateTimer = e.phase = e.counter = e.counter2 = 0;
}

// State 11: a hop up out of the ground, 20 frames crouched, 30 standing,
// then one attack by fresh rolls.
void OutInTheOpen(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) {
    e.vx = 0.0f;
    e.vy = kHopVy;
    e.timer2 = step = 0;
  }
  if (step == 0) {
    e.vy += kHopGravity;
    if (e.LandOnFloor() != 0) {
      ++e.timer2;
      e.vy = 0.0f;
      if (e.timer2 < kLandedFrames) {
        e.SetAnimation(kAnimLanded);
      } else {
        e.SetAnimation(kAnimStand);
        e.timer2 = 0;
        step = 1;
      }
    }
  } else if (++e.timer2 > kStandFrames) {
    if (Roll(100) < 33) {
      StartAttack(e, kTwoRings, kAnimRingsChosen);
    } else if (Roll(100) >= 50) {
      StartAttack(e, kLeap, kAnimStand);
    } else {
      StartAttack(e, kWaitingProjectile, kAnimStand);
    }
    return;
  }
  ++e.stateTimer;
}

// State 13: a fast and a slow ring of sixteen from in front of its head.
void TwoRings(CEnemy& e) {
  e.vx = 0.0f;
  if (e.stateTimer == 0) e.SetAnimation(kAnimRings);
  if (e.stateTimer == 10) {
    ShootFan(e, 12, 70.0f, -55.0f, 30.0f, 11.5f, 16, 22.5f, 5.0f, 5, 0);
    ShootFan(e, 8, 70.0f, -55.0f, 30.0f, 5.75f, 16, 22.5f, 2.5f, 5, 0);
    world::PlaySE(se::kShotBouncer);
  }
  if (e.stateTimer == 60) {
    StartVanishing(e);
    return;
  }
  ++e.stateTimer;
}

// State 14: a projectile called in high above its back, launched at the
// player 40 frames later.
void WaitingProjectile(CEnemy& e) {
  auto& command = e.counter2;
  e.vx = 0.0f;
  if (e.stateTimer == 0) e.SetAnimation(kAnimCall);
  if (e.stateTimer == 10) {
    e.SpawnChild(2, 34, e.x - 64.0f * static_cast<float>(e.direction), e.y - 312.0f, e.direction);
  }
  if (e.stateTimer == 50) {
    command = 1;
    e.SetAnimation(kAnimLaunch);
    world::PlaySE(se::kLaunch);
  }
  if (e.stateTimer == 100) {
    e.SetAnimation(kAnimStand);
    StartVanishing(e);
    return;
  }
  ++e.stateTimer;
}

// State 15: an 80-frame leap that ends at the player's x, unless a wall
// stops it on the way.
void Leap(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) {
    step = 0;
    e.work5 = 0;
  }
  switch (step) {
    case 0:
      if (e.stateTimer != kLeapAt) break;
      e.SetAnimation(kAnimBurst);
      if (const auto player = world::Player()) e.vx = (player->x - e.x) / kLeapFrames;
      e.vy = kLeapVy;
      e.direction = e.vx > 0.0f ? 1 : -1;
      step = 1;
      break;
    case 1:
      e.vy += kLeapGravity;
      e.HitWallStop();
      if (e.LandOnFloor() != 0) {
        e.SetAnimation(kAnimLanded);
        world::PlaySE(se::kExplosion);
        e.timer2 = 0;
        e.vx = e.vy = 0.0f;
        step = 2;
      }
      break;
    default:
      if (++e.timer2 > kLeapRestFrames) {
        e.SetAnimation(kAnimStand);
        StartVanishing(e);
        e.timer2 = 0;
        return;
      }
      break;
  }
  ++e.stateTimer;
}

// State 12: a ring of twelve, twelve puffs of smoke and the boss gone from
// sight at 30; the next wave at 120.
void Vanishing(CEnemy& e) {
  e.vx = e.vy = 0.0f;
  if (e.stateTimer == kVanishAt) {
    world::PlaySE(se::kBurrow);
    e.harmful = e.shootable = 0;
    ShootFan(e, 35, 0.0f, -96.0f, 60.0f, 0.0f, 12, 30.0f, 5.0f, 7, 47);
    for (std::int32_t i = 0; i < kSmokePuffs; ++i) {
      e.homeX = static_cast<float>(Roll(156));
      e.homeY = static_cast<float>(Roll(192));
      world::SpawnEffect(kSmokeEffect, e.x + e.homeX - 64.0f, e.y - e.homeY - 10.0f, e.direction);
    }
    e.alpha = 0;
  }
  if (e.stateTimer == kNextWaveAt) {
    Vanished(e);
    return;
  }
  ++e.stateTimer;
}

// The burrowing giant.
void Behaviour112(CEnemy& e) {
  if (e.age == 0) {
    e.TakeInput();
    e.alpha = 0;
  }
  if (castle::StartDefeatIfDown(e, kDefeat)) return;
  castle::HitAndAim(e);
  bool animates = true;
  switch (e.state) {
    case castle::kEntranceState:
      animates = Entrance(e);
      break;
    case castle::kDecisionState:
      animates = Wave(e);
      break;
    case kOutInTheOpen:
      OutInTheOpen(e);
      break;
    case kVanishing:
      Vanishing(e);
      break;
    case kTwoRings:
      TwoRings(e);
      break;
    case kWaitingProjectile:
      WaitingProjectile(e);
      break;
    case kLeap:
      Leap(e);
      break;
    case castle::kDefeatState:
      castle::StandardDefeat(e, castle::kItemCleared);
      break;
    default:
      break;
  }
  if (animates) e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {112, Behaviour112, "boss 112, the burrowing giant"},
};

}  // namespace

std::span<const BehaviourRow> Boss112Behaviours() { return kRows; }
