// Walkers and runners: ground enemies that walk, run and jump along floors,
// turning at walls and ledges. Types: 313 the pouncing beast and 352 its
// half-seen twin that leaps in, the runners 305, 306 and 307, the pogo gunner
// 308, the hop-and-shoot gunner 309, the patroller 29, the hatching pod 346
// with its hatchlings 23, and the tall walker 336 that breaks into four
// falling pieces 337.
#include <cmath>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {
using namespace enemy_rules;

// The phased walkers count frames in their step in stateTimer and a second
// count (how long to stand, run or wait) in timer2; both restart with a step.
void SetStep(CEnemy& e, std::int32_t phase) {
  e.phase = phase;
  e.stateTimer = 0;
  e.timer2 = 0;
}

// Which side of the enemy the player stands on (x > player.x, x < player.x).
// Without a player neither holds.
bool PlayerIsLeft(const CEnemy& e) {
  const auto player = world::Player();
  return player && e.x > player->x;
}
bool PlayerIsRight(const CEnemy& e) {
  const auto player = world::Player();
  return player && e.x < player->x;
}

// A speed that depends on which side the player is.
struct SideSpeed {
  float playerLeft;
  float playerRight;
};
float Pick(const CEnemy& e, SideSpeed s) { return PlayerIsLeft(e) ? s.playerLeft : s.playerRight; }
float Dir(const CEnemy& e) { return static_cast<float>(e.direction); }
void TurnRound(CEnemy& e) { e.direction = static_cast<std::int8_t>(-e.direction); }

// --- the pouncing beast (313, 352) ---

enum BeastStep : std::int32_t { kBeastStand = 0, kBeastRun, kBeastLeap, kBeastSkid, kBeastWallHop, kBeastEntry };

constexpr std::int32_t kBeastStandLimit = 15;  // stands 16 frames
constexpr std::int32_t kBeastRunLimit = 20;    // runs at most 21 frames
constexpr SideSpeed kBeastRunSpeed{4.0f, 8.0f};
constexpr SideSpeed kBeastLeapSpeed{5.0f, 10.0f};
constexpr SideSpeed kBeastSkidSpeed{3.0f, 5.0f};
constexpr float kBeastLeapRise = -6.0f;
constexpr float kBeastLeapGravity = 0.35f;
constexpr std::int32_t kBeastLeapFallFrame = 10;  // animation 3 from here
constexpr float kBeastSkidFriction = 0.5f;        // moving right
constexpr float kBeastSkidFrictionLeft = 0.35f;   // moving left
constexpr std::int32_t kBeastSkidLimit = 10;
constexpr float kBeastHopRise = -6.5f;
constexpr float kBeastHopSpeed = 4.0f;
constexpr std::int32_t kBeastHopCounter = 4;
constexpr std::int32_t kBeastShortSkidStart = 5;  // the skid after a hop or the entry lasts 6 frames
constexpr std::uint8_t kBeastEntryAlpha = 128;
constexpr float kBeastEntryRise = -7.5f;

// Lands from a hop or the entry into a short skid.
void BeastLandIntoSkid(CEnemy& e, float skidSpeed) {
  e.stateTimer = kBeastShortSkidStart;
  e.SetAnimation(4);
  e.vx = skidSpeed;
  e.phase = kBeastSkid;
}

// One step of the beast; false when the frame ends at once (no count, no animation).
bool BeastStepFrame(CEnemy& e) {
  auto& stepFrames = e.stateTimer;
  auto& count = e.timer2;
  auto& leapSpeed = e.counter;
  switch (e.phase) {
    case kBeastStand:
      if (stepFrames == 0) {
        e.SetAnimation(0);
        FacePlayer(e);
      }
      if (count > kBeastStandLimit) {
        SetStep(e, kBeastRun);
        FacePlayer(e);
        return false;
      }
      e.vx = 0.0f;
      ++count;
      return true;
    case kBeastRun:
      if (stepFrames == 0) {
        e.SetAnimation(1);
        FacePlayer(e);
        e.vx = Pick(e, kBeastRunSpeed) * Dir(e);
      }
      if (e.HitWallStop()) {
        SetStep(e, kBeastWallHop);
        return false;
      }
      if (count <= kBeastRunLimit && e.IsFullySupported()) {
        ++count;
        return true;
      }
      // Running left it has already passed a player on its right: skid now.
      SetStep(e, e.direction == -1 && PlayerIsRight(e) ? kBeastSkid : kBeastLeap);
      return false;
    case kBeastLeap:
      if (e.HitCeilingPush()) e.vy = 0.0f;
      if (stepFrames == 0) {
        e.SetAnimation(2);
        e.vy = kBeastLeapRise;
        leapSpeed = static_cast<std::int32_t>(Pick(e, kBeastLeapSpeed));
      }
      e.vx = static_cast<float>(leapSpeed) * Dir(e);
      if (e.HitWall()) {
        TurnRound(e);
        e.vx = -e.vx;
      }
      if (stepFrames == kBeastLeapFallFrame) e.SetAnimation(3);
      e.vy += kBeastLeapGravity;
      if (e.LandOnFloor() != 0) {
        stepFrames = 0;
        e.phase = kBeastSkid;
        return false;
      }
      return true;
    case kBeastSkid:
      if (stepFrames == 0) {
        e.SetAnimation(4);
        e.vx = Pick(e, kBeastSkidSpeed) * Dir(e);
      }
      if (e.vx > 0.0f) {
        e.vx = std::fmax(e.vx - kBeastSkidFriction, 0.0f);
      } else if (e.vx < 0.0f) {
        e.vx = std::fmin(e.vx + kBeastSkidFrictionLeft, 0.0f);
      }
      if (e.HitWall() || !e.IsFullySupported()) e.vx = 0.0f;  // stops at a wall or a ledge's edge
      if (stepFrames > kBeastSkidLimit) {
        SetStep(e, kBeastStand);
        return false;
      }
      return true;
    case kBeastWallHop:
      if (e.HitCeilingPush()) e.vy = 0.0f;
      if (stepFrames == 0) {
        e.SetAnimation(2);
        e.vy = kBeastHopRise;
        leapSpeed = kBeastHopCounter;
      }
      e.vx = kBeastHopSpeed * Dir(e);
      e.vy += kGravity;
      if (e.LandOnFloor() != 0) BeastLandIntoSkid(e, Pick(e, kBeastSkidSpeed) * Dir(e));
      e.HitWallStop();
      return true;
    case kBeastEntry:
      if (e.HitCeilingPush()) e.vy = 0.0f;
      e.vy += kGravity;
      if (e.LandOnFloor() != 0) BeastLandIntoSkid(e, 0.0f);
      e.HitWallStop();
      return true;
    default:
      return true;
  }
}

void BeastFrame(CEnemy& e) {
  if (!BeastStepFrame(e)) return;
  ++e.stateTimer;
  e.Animate();
}

// The pouncing beast: stands, charges, leaps at ledges and hops at walls.
void Behaviour313(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    SetStep(e, kBeastRun);
    e.counter = 0;
    FacePlayer(e);
  }
  BeastFrame(e);
}

// The half-seen beast: leaps in and skids, then behaves as 313.
void Behaviour352(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    FacePlayer(e);
    e.alpha = kBeastEntryAlpha;
    e.SetAnimation(2);
    e.vx = Dir(e);
    e.vy = kBeastEntryRise;
    e.stateTimer = 1;
    e.timer2 = 0;
    e.phase = kBeastEntry;
    e.counter = 0;
  }
  BeastFrame(e);
}

// --- the runners (305, 306, 307) ---

enum RunnerStep : std::int32_t { kRunnerStand = 0, kRunnerRun, kRunnerFall, kRunnerJump };

struct RunnerRules {
  float speed;              // pixels a frame running, falling and jumping
  std::int32_t standLimit;  // the stand ends once timer2 exceeds it
  std::int32_t runLimit;    // the run ends once timer2 exceeds it ...
  std::int32_t afterRun;    // ... in this step
  bool turnsAtLedges;       // else it falls off them
  float jumpRise;
  std::int32_t afterJump;
  bool fires;  // three shots straight ahead while standing
};
constexpr RunnerRules kRunner305{3.0f, 45, 90, kRunnerStand, false, 0.0f, kRunnerStand, true};
constexpr RunnerRules kRunner306{3.0f, 30, 30, kRunnerJump, false, -10.0f, kRunnerStand, false};
constexpr RunnerRules kRunner307{2.0f, 0, 30, kRunnerJump, true, -12.5f, kRunnerRun, false};
constexpr std::int32_t kRunnerShotFrame = 30;
constexpr float kRunnerShotSpeeds[] = {4.0f, 4.5f, 5.0f};

bool RunnerStepFrame(CEnemy& e, const RunnerRules& rules) {
  auto& stepFrames = e.stateTimer;
  auto& count = e.timer2;
  switch (e.phase) {
    case kRunnerStand:
      if (stepFrames == 0) {
        e.SetAnimation(0);
        FacePlayer(e);
      }
      if (rules.fires && count == kRunnerShotFrame && e.IsOnScreen()) {
        for (float speed : kRunnerShotSpeeds) {
          ShootFan(e, 0, 10.0f, -24.0f, 0.0f, 90.0f - Dir(e) * 90.0f, 1, 0.0f, speed, 4, 0);
        }
      }
      if (count > rules.standLimit) {
        SetStep(e, kRunnerRun);
        FacePlayer(e);
        return false;
      }
      e.vx = 0.0f;
      ++count;
      return true;
    case kRunnerRun:
      if (stepFrames == 0) e.SetAnimation(1);
      if (e.HitWall()) TurnRound(e);
      e.vx = rules.speed * Dir(e);
      if (e.LandOnFloor() == 0) {
        if (!rules.turnsAtLedges) {
          e.phase = kRunnerFall;  // the run's count goes on after the landing
          stepFrames = 0;
          return false;
        }
        TurnRound(e);
        e.vx = -e.vx;
      }
      if (count > rules.runLimit) {
        SetStep(e, rules.afterRun);
        return false;
      }
      ++count;
      return true;
    case kRunnerFall:
      if (e.HitWall()) TurnRound(e);
      if (stepFrames == 0) e.SetAnimation(2);
      e.vy += kGravity;  // no cap
      e.vx = rules.speed * Dir(e);
      if (e.LandOnFloor() != 0) {
        stepFrames = 0;
        e.phase = kRunnerRun;
        return false;
      }
      return true;
    case kRunnerJump:
      if (e.HitWall()) TurnRound(e);
      if (e.HitCeilingPush()) e.vy = 0.0f;
      if (stepFrames == 0) {
        e.SetAnimation(2);
        e.vy = rules.jumpRise;
      }
      e.vy += kGravity;
      e.vx = rules.speed * Dir(e);
      if (e.LandOnFloor() != 0) {
        stepFrames = 0;
        e.phase = rules.afterJump;
        return false;
      }
      return true;
    default:
      return true;
  }
}

void RunnerFrame(CEnemy& e, const RunnerRules& rules) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  if (e.age == 0) {
    SetStep(e, kRunnerRun);
    FacePlayer(e);
  }
  if (!RunnerStepFrame(e, rules)) return;
  ++e.stateTimer;
  e.Animate();
}

// The runner that runs 91 frames and stands to fire three shots straight ahead.
void Behaviour305(CEnemy& e) { RunnerFrame(e, kRunner305); }
// The runner that stands, runs, jumps and stands again.
void Behaviour306(CEnemy& e) { RunnerFrame(e, kRunner306); }
// The walker that turns at walls and ledges and jumps every 31 frames.
void Behaviour307(CEnemy& e) { RunnerFrame(e, kRunner307); }

// --- the jumping gunners (308, 309) ---

constexpr std::int32_t kPogoStandLimit = 10;
constexpr float kPogoRise = -11.0f;
constexpr std::int32_t kPogoShotLock = 2;  // fires at the top of every second jump
constexpr float kPogoShotSpeed = 6.0f;

// The pogo gunner: jumps straight up and fires at the top of every second jump.
void Behaviour308(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  auto& stepFrames = e.stateTimer;
  auto& count = e.timer2;
  auto& shotLock = e.counter;
  if (e.age == 0) {
    SetStep(e, 1);
    shotLock = 0;
    FacePlayer(e);
  }
  if (e.phase == 0) {
    if (stepFrames == 0) {
      e.SetAnimation(0);
      FacePlayer(e);
    }
    if (count > kPogoStandLimit) {
      SetStep(e, 1);
      return;
    }
    e.vx = 0.0f;
    ++count;
  } else if (e.phase == 1) {
    if (e.HitCeilingPush()) e.vy = 0.0f;
    if (stepFrames == 0) {
      e.SetAnimation(2);
      e.vy = kPogoRise;
    }
    if (e.vy == 0.0f && shotLock == 0) {  // the top of the jump
      shotLock = kPogoShotLock;
      e.aimAngle = AimAtPlayer(e);
      ShootFan(e, 0, 10.0f, -24.0f, 0.0f, e.aimAngle, 1, 0.0f, kPogoShotSpeed, 4, 0);
    }
    e.vy += kGravity;
    if (e.LandOnFloor() != 0) {
      stepFrames = 0;
      e.phase = 0;
      if (shotLock > 0) --shotLock;
      return;
    }
  }
  ++stepFrames;
  e.Animate();
}

constexpr std::int32_t kHopperPause = 5;  // waits 6 frames between jumps
constexpr std::int32_t kHopsInSeries = 3;
constexpr std::int32_t kHopShotFrames[] = {30, 60, 90};
constexpr std::int32_t kHopSeriesEnd = 120;
constexpr float kHopRise = -10.0f;
constexpr float kHopSpeed = 2.0f;
constexpr float kHopShotSpeed = 5.0f;

// The hop-and-shoot gunner: three jumps toward the player, then three aimed shots.
void Behaviour309(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  auto& stepFrames = e.stateTimer;
  auto& count = e.timer2;
  auto& jumps = e.counter;
  if (e.age == 0) {
    SetStep(e, 3);
    jumps = 0;
    FacePlayer(e);
  }
  if (e.phase == 0) {
    if (stepFrames == 0) {
      e.SetAnimation(0);
      FacePlayer(e);
    }
    if (count > kHopperPause && jumps < kHopsInSeries) {
      SetStep(e, 3);
      return;
    }
    for (std::int32_t at : kHopShotFrames) {
      if (count == at) {
        e.aimAngle = AimAtPlayer(e);
        ShootFan(e, 0, 10.0f, -24.0f, 0.0f, e.aimAngle, 1, 0.0f, kHopShotSpeed, 4, 0);
      }
    }
    if (count == kHopSeriesEnd) {
      // Back into the jump step without a take-off: it lands at once and
      // starts a new series on the next frame.
      e.phase = 3;
      jumps = 0;
    }
    e.vx = 0.0f;
    ++count;
  } else if (e.phase == 3) {
    if (e.HitWall()) TurnRound(e);
    if (e.HitCeilingPush()) e.vy = 0.0f;
    if (stepFrames == 0) {
      e.SetAnimation(2);
      e.vy = kHopRise;
      ++jumps;
      FacePlayer(e);
    }
    e.vy += kGravity;
    e.vx = kHopSpeed * Dir(e);
    if (e.LandOnFloor() != 0) {
      stepFrames = 0;
      e.phase = 0;
      return;
    }
  }
  ++stepFrames;
  e.Animate();
}

// --- the patroller (29) ---

constexpr float kPatrolSpeed = 1.5f;
constexpr float kDashSpeed = 6.0f;
constexpr float kDashHeight = 8.0f;  // the player within this many pixels of its feet' height

float PatrolVelocity(const CEnemy& e) {
  const auto player = world::Player();
  const bool level = player && std::fabs(player->y - e.y) < kDashHeight;
  return (level ? kDashSpeed : kPatrolSpeed) * Dir(e);
}

// The patroller: walks the floor it stands on, dashing when the player is at its height.
void Behaviour029(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  auto& wasSupported = e.counter;
  if (e.age == 0) wasSupported = 0;
  e.vx = PatrolVelocity(e);
  if (e.HitWallStop()) TurnRound(e);
  e.HitCeilingPush();
  if (e.IsFullySupported()) {
    wasSupported = 1;
  } else if (wasSupported == 1) {
    TurnRound(e);  // at a ledge
    wasSupported = 0;
  }
  e.vx = PatrolVelocity(e);
  e.Animate();
}

// --- the hatching pod (346) and its hatchlings (23) ---

constexpr float kPodPulse = 0.05f;
constexpr float kPodSway = 1.5f;
constexpr float kPodSink = 1.0f;
constexpr float kPodEffectRise = 36.0f;
constexpr float kPodReach = 256.0f;  // gone without hatching farther out than this
constexpr std::int32_t kHatchlingIndex = 23;

// Effect, four hatchlings scattering two each way, and the pod is gone.
void Hatch(CEnemy& e) {
  world::SpawnEffect(0, e.x, e.y - kPodEffectRise, e.direction);
  for (int k = 1; k <= 4; ++k) {
    e.childParam = static_cast<float>(k);
    e.SpawnChild(0, kHatchlingIndex, e.x, e.y, e.direction);
  }
  e.Release();
}

// The hatching pod: pulses, sways and sinks until it meets a floor or a wall.
void Behaviour346(CEnemy& e) {
  FlinchOnHit(e);
  if (e.age == 0) FacePlayer(e);
  e.scale = 1.0f + SinDeg(static_cast<float>(e.age * 4)) * kPodPulse;
  e.vx = SinDeg(static_cast<float>(e.age * 2)) * kPodSway;
  e.vy = kPodSink;
  if (e.hp > 0 && e.LandOnFloor() == 0 && !e.HitWallStop()) {
    if (e.IsNearScreen(kPodReach)) {
      e.Animate();
    } else {
      e.Release();
    }
    return;
  }
  Hatch(e);  // also when destroyed
}

// A launch handed down in childParam (1 to 4); any other value launches nothing.
struct Launch {
  std::int8_t direction;
  float speed;
  float rise;
};
constexpr Launch kHatchlingLaunches[] = {{1, 1.0f, -8.0f}, {-1, 1.0f, -8.0f}, {1, 3.0f, -6.5f}, {-1, 3.0f, -6.5f}};

template <typename T, std::size_t N>
const T* LaunchFor(float code, const T (&table)[N]) {
  for (std::size_t k = 0; k < N; ++k)
    if (code == static_cast<float>(k + 1)) return &table[k];
  return nullptr;
}

constexpr std::int32_t kHatchlingLedgeCount = 3;

// The hatchling: flies out of its pod, then walks, turning once when it walks off a ledge.
void Behaviour023(CEnemy& e) {
  if (StandardDeathIfDown(e)) return;
  FlinchOnHit(e);
  auto& offFloor = e.counter;
  auto& launched = e.counter2;
  if (e.age == 0) {
    launched = 1;
    if (const Launch* launch = LaunchFor(e.childParam, kHatchlingLaunches)) {
      e.direction = launch->direction;
      e.vy = launch->rise;
      e.vx = launch->speed * Dir(e);
    }
  }
  Fall(e);
  e.HitCeilingPush();
  if (e.LandOnFloor() != 0) {
    offFloor = 0;
    launched = 0;
  } else if (offFloor != 0) {
    if (offFloor < kHatchlingLedgeCount) ++offFloor;
  } else if (launched == 0) {
    TurnRound(e);  // walked off a ledge
    offFloor = 1;
  }
  if (e.HitWallStop()) TurnRound(e);
  if (launched == 0) e.vx = Dir(e);
  e.Animate();
}

// --- the tall walker (336) and its pieces (337) ---

constexpr float kTallWalkerSpeed = 0.5f;
constexpr float kTallWalkerTop = 83.0f;                        // its death effect and drop
constexpr float kPieceRises[] = {0.0f, 28.0f, 56.0f, 112.0f};  // piece k above its feet
struct PieceLaunch {
  float speed;
  float rise;
};
constexpr PieceLaunch kPieceLaunches[] = {{2.0f, -4.0f}, {2.5f, -5.0f}, {3.5f, -6.0f}, {4.5f, -7.0f}};
constexpr std::int32_t kPieceIndex = 37;
constexpr std::int32_t kPieceLinger = 60;  // gone once its count since landing passes this
constexpr float kPieceEffectRise = 16.0f;

// The tall walker: paces slowly between walls and ledges and breaks apart when destroyed.
void Behaviour336(CEnemy& e) {
  if (e.hp <= 0) {
    world::SpawnEffect(0, e.x, e.y - kTallWalkerTop, e.direction);
    world::DropItem(-1, e.x, e.y - kTallWalkerTop);
    for (int k = 1; k <= 4; ++k) {
      e.childParam = static_cast<float>(k);
      e.SpawnChild(3, kPieceIndex, e.x, e.y - kPieceRises[k - 1], e.direction);
    }
    e.Release();
    return;
  }
  FlinchOnHit(e);
  if (e.age == 0) FacePlayer(e);
  if (e.HitWallStop()) TurnRound(e);
  if (e.LandOnFloor() == 0) TurnRound(e);
  e.vx = kTallWalkerSpeed * Dir(e);
  e.Animate();
}

// A falling piece of the tall walker: thrown out, lands, and fades a second later. Its hit points mean nothing.
void Behaviour337(CEnemy& e) {
  FlinchOnHit(e);
  auto& landed = e.counter;
  auto& sinceLanding = e.counter2;
  if (e.age == 0) {
    if (const PieceLaunch* launch = LaunchFor(e.childParam, kPieceLaunches)) {
      e.vx = launch->speed * Dir(e);
      e.vy = launch->rise;
    }
    landed = 0;
    sinceLanding = 0;
  }
  e.vy += kGravity;  // no cap
  if (e.HitWall()) e.vx = -e.vx;
  if (e.HitCeilingPush()) e.vy = 0.0f;
  if (e.LandOnFloor() != 0) {
    e.vx = 0.0f;
    e.vy = 0.0f;
    landed = 1;
  }
  if (landed == 1 && ++sinceLanding > kPieceLinger) {
    world::SpawnEffect(0, e.x, e.y - kPieceEffectRise, e.direction);
    e.Release();
    return;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {23, Behaviour023, "the hatchling"},
    {29, Behaviour029, "the patroller"},
    {305, Behaviour305, "the runner that stops to fire"},
    {306, Behaviour306, "the runner that jumps"},
    {307, Behaviour307, "the walker that jumps every 31 frames"},
    {308, Behaviour308, "the pogo gunner"},
    {309, Behaviour309, "the hop-and-shoot gunner"},
    {313, Behaviour313, "the pouncing beast"},
    {336, Behaviour336, "the tall walker"},
    {337, Behaviour337, "a falling piece of the tall walker"},
    {346, Behaviour346, "the hatching pod"},
    {352, Behaviour352, "the half-seen pouncing beast"},
};
}  // namespace

std::span<const BehaviourRow> WalkerBehaviours() { return kRows; }
