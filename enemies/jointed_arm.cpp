// The jointed arm of boss 123: the root segment 240 on the boss's shoulder,
// the middle segment 243 hung on the root's far end, and the hand 241 drawn
// behind the boss. The boss steers all three through one command in its
// work3 (0 idle, 1 raise the hand, 2 slam, 3 the slam is over, 4 sweep and
// throw, 5 back from the sweep, 6-8 the quake's three steps). The root copies
// the command into its own work3 for the middle segment; the hand reads the
// boss directly and writes 3 back when its slam has been held long enough.
//
// Bearings here have 90 pointing up, unlike every other angle in the game: a
// point `length` along bearing a from (bx, by) is
// (bx + CosDeg(a) * length * direction, by - SinDeg(a) * length).
// Types: 240, 241, 243.
#include <span>

#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

using namespace enemy_rules;

enum Command : std::int32_t {
  kIdle = 0,
  kRaise = 1,
  kSlam = 2,
  kSlamOver = 3,
  kSweep = 4,
  kSweepOver = 5,
  kQuakeRise = 6,
  kQuakeDrop = 7,
  kQuakeSettle = 8,
};

// Where the segments sit on the boss and on each other.
constexpr float kShoulderBehind = 100.0f;
constexpr float kShoulderHeight = 200.0f;
constexpr float kMiddleBelowRoot = 80.0f;  // where the root puts the middle segment at birth
constexpr float kRootLength = 80.0f;
constexpr float kHandAhead = 80.0f;
constexpr std::int32_t kHandRestHeight = 200;
constexpr std::int32_t kHandTopHeight = 350;
constexpr std::int32_t kHandRaiseStep = 2;

// Rest poses: the root sways 10 degrees about 70, the hand 5 about 60.
constexpr float kRootRest = 70.0f;
constexpr float kRootSway = 10.0f;
constexpr float kHandRest = 60.0f;
constexpr float kHandSway = 5.0f;

constexpr float kEaseStep = 2.0f;
constexpr float kUp = 90.0f;
constexpr float kQuakeDropStep = 20.0f;

// The sweep: the root hangs straight down and wags, the middle segment
// straightens, waits, then swings and throws.
constexpr float kDown = -90.0f;
constexpr float kRootLowerStep = 3.0f;
constexpr float kRootWag = 20.0f;
constexpr float kMiddleStep = 3.0f;
constexpr std::int32_t kMiddleWait = 60;    // straight, before the swing
constexpr float kPlayerHighAbove = 128.0f;  // from the view's top: the player is high
constexpr float kWideSweepRate = 0.65f;     // degrees of the wave per frame
constexpr float kWideSweep = 60.0f;
constexpr float kNarrowSweepRate = 2.0f;
constexpr float kNarrowSweep = 35.0f;
constexpr std::int32_t kThrowEvery = 16;

// The slam.
constexpr float kSlamStep = 10.0f;
constexpr float kSlamSnapAbove = -35.0f;  // at or below this the hand snaps to the blow
constexpr float kSlamBlow = -45.0f;
constexpr float kSlamShake = 7.0f;
constexpr std::int32_t kSlamHold = 45;  // frames held past the blow before the slam is over
constexpr float kFlashReach = 180.0f;
constexpr float kFlashLean = 5.0f;

// Animations of the hand.
constexpr std::int16_t kAnimHandRest = 0;
constexpr std::int16_t kAnimHandOpen = 1;
constexpr std::int16_t kAnimHandStrike = 2;

// The quake's laws, the same for the root and the hand: up to 90, then fast
// down to 0, then slowly down to the rest pose.
void RiseToUp(CEnemy& e) {
  e.phase = e.timer2 = 0;
  if (e.angle < kUp) {
    e.angle += kEaseStep;
  } else {
    e.angle = kUp;
  }
}

void DropToLevel(CEnemy& e) {
  if (e.angle <= 0.0f) {
    e.angle = 0.0f;
    e.phase = 0;
  } else {
    e.angle -= kQuakeDropStep;
  }
}

void SettleToRest(CEnemy& e, float rest) {
  if (e.phase == 0) {
    if (e.angle > rest - 3.0f) {
      e.angle -= kEaseStep;
    } else {
      e.angle = rest;
      e.phase = 1;
    }
  } else {
    e.angle = rest;
  }
}

// Root and hand follow the quake's commands by these laws; other commands
// are each segment's own.
void FollowQuake(CEnemy& e, std::int32_t command, float rest) {
  switch (command) {
    case kQuakeRise:
      RiseToUp(e);
      break;
    case kQuakeDrop:
      DropToLevel(e);
      break;
    case kQuakeSettle:
      SettleToRest(e, rest);
      break;
    default:
      break;
  }
}

// --- the root segment ---

void RootEaseToRest(CEnemy& e, float rest) {
  if (e.angle > rest + 3.0f) {
    e.angle -= kEaseStep;
  } else if (e.angle >= rest - 3.0f) {
    e.angle = rest;
  } else {
    e.angle += kEaseStep;
  }
  e.phase = 0;
}

void RootHangAndWag(CEnemy& e) {
  auto& wag = e.timer2;
  if (e.phase == 0) {
    if (e.angle <= kDown + 3.0f) {
      e.angle = kDown;
      wag = 0;
      e.phase = 1;
    } else {
      e.angle -= kRootLowerStep;
    }
  } else if (e.phase == 1) {
    e.angle = SinDeg(static_cast<float>(wag)) * kRootWag + kDown;
    ++wag;
  }
}

void RootBackFromSweep(CEnemy& e, float rest) {
  switch (e.phase) {
    case 1:
      e.angle += kRootLowerStep;
      if (e.angle >= 0.0f) {
        e.angle = 0.0f;
        e.phase = 2;
      }
      break;
    case 2:
      if (e.angle > rest + 2.0f) {
        e.angle -= kRootLowerStep;
      } else {
        e.phase = 3;
      }
      break;
    case 3:
      e.angle = rest;
      break;
    default:
      break;
  }
}

// The arm's root segment on boss 123's shoulder.
void Behaviour240(CEnemy& e) {
  const CEnemy* boss = e.parent;
  if (!boss) {
    e.Release();
    return;
  }
  auto& command = e.work3;
  if (e.stateTimer == 0) {
    e.SpawnChild(2, 43, e.x, e.y + kMiddleBelowRoot, e.direction);
    e.phase = 0;
  }
  command = boss->work3;
  e.direction = boss->direction;
  e.x = boss->x - Facing(e) * kShoulderBehind;
  e.y = boss->y - kShoulderHeight;
  e.invincible = boss->invincible;
  const float rest = SinDeg(static_cast<float>(e.age)) * kRootSway + Facing(e) * kRootRest;
  switch (command) {
    case kIdle:
    case kRaise:
    case kSlam:
    case kSlamOver:
      RootEaseToRest(e, rest);
      break;
    case kSweep:
      RootHangAndWag(e);
      break;
    case kSweepOver:
      RootBackFromSweep(e, rest);
      break;
    default:
      FollowQuake(e, command, rest);
      break;
  }
  ++e.stateTimer;
  e.Animate();
}

// --- the middle segment ---

// Under the sweep: straightens, waits, then swings wide and slow when the
// player is high, narrow and fast otherwise, throwing every 16 frames. The
// swing starts in the frame the wait ends.
void MiddleSweep(CEnemy& e) {
  auto& clock = e.timer2;
  auto& narrow = e.counter;
  if (e.phase == 0) {
    if (e.angle < -2.0f) {
      e.angle += kMiddleStep;
    } else {
      e.angle = 0.0f;
      clock = 0;
      e.phase = 1;
    }
  } else if (e.phase == 1) {
    if (++clock > kMiddleWait) {
      clock = 0;
      e.phase = 2;
      const CPlayer* player = g_World.player.get();
      narrow = player && player->y - ViewY() < kPlayerHighAbove ? 0 : 1;
    }
  }
  if (e.phase != 2) return;
  const float wave = static_cast<float>(clock);
  e.angle = narrow == 0 ? SinDeg(wave * kWideSweepRate) * kWideSweep : SinDeg(wave * kNarrowSweepRate) * kNarrowSweep;
  if (clock % kThrowEvery == 0) {
    g_World.PlaySE(se::kShotBlast);
    e.SpawnChild(2, 44, e.x, e.y, e.direction);
  }
  ++clock;
}

// Back from the sweep: level out, wait for the root to pass level, then follow it.
void MiddleBackFromSweep(CEnemy& e, float rootAngle) {
  switch (e.phase) {
    case 2:
      if (e.angle > kMiddleStep) {
        e.angle -= kMiddleStep;
      } else if (e.angle < -kMiddleStep) {
        e.angle += kMiddleStep;
      } else {
        e.angle = 0.0f;
        e.timer2 = 0;
        e.phase = 3;
      }
      break;
    case 3:
      if (rootAngle > -3.0f && rootAngle < 3.0f) e.phase = 4;
      break;
    case 4:
      e.angle = rootAngle;
      break;
    default:
      break;
  }
}

// The arm's middle segment, hung 80 pixels along the root.
void Behaviour243(CEnemy& e) {
  const CEnemy* root = e.parent;
  if (!root) {
    e.Release();
    return;
  }
  switch (root->work3) {
    case kSweep:
      MiddleSweep(e);
      break;
    case kSweepOver:
      MiddleBackFromSweep(e, root->angle);
      break;
    default:
      e.angle = root->angle;
      e.phase = e.timer2 = 0;
      break;
  }
  e.direction = root->direction;
  e.x = root->x + CosDeg(root->angle) * kRootLength * Facing(e);
  e.y = root->y - SinDeg(root->angle) * kRootLength;
  e.invincible = root->invincible;
  ++e.stateTimer;
  e.Animate();
}

// --- the hand ---

void HandRaise(CEnemy& e) {
  auto& height = e.counter;
  e.phase = e.timer2 = 0;
  if (e.angle < kUp) {
    e.angle += kEaseStep;
  } else {
    e.angle = kUp;
    e.SetAnimation(kAnimHandOpen);
  }
  if (height < kHandTopHeight) height += kHandRaiseStep;
}

// Falls 10 degrees a frame; snaps to the blow once with the shake and the
// crash; held there, it tells the boss the slam is over 46 frames later. A
// flash marks the strike 180 pixels along the hand every frame.
void HandSlam(CEnemy& e, CEnemy& boss) {
  auto& held = e.timer2;
  if (e.angle > kSlamSnapAbove) {
    e.angle -= kSlamStep;
  } else if (e.angle != kSlamBlow) {
    g_World.SetShake(kSlamShake);
    e.angle = kSlamBlow;
    e.SetAnimation(kAnimHandStrike);
    held = 0;
    g_World.PlaySE(se::kExplosion);
  } else if (++held > kSlamHold) {
    boss.work3 = kSlamOver;
    held = 0;
    e.SetAnimation(kAnimHandOpen);
  }
  e.counter = kHandRestHeight;  // the hand comes back down with the blow
  const float lean = e.angle + kFlashLean * Facing(e);
  e.SpawnChild(2, 42, e.x + CosDeg(lean) * kFlashReach * Facing(e), e.y - SinDeg(lean) * kFlashReach, e.direction);
}

void HandRecover(CEnemy& e, float rest) {
  if (e.phase == 0) {
    if (e.angle <= kDown) {
      e.SetAnimation(kAnimHandRest);
      e.phase = 1;
    } else {
      e.angle -= kEaseStep;
    }
  } else if (e.angle >= rest - 3.0f) {
    e.angle = rest;
  } else {
    e.angle += kEaseStep;
  }
}

// The arm's hand, in front of boss 123 and drawn behind it.
void Behaviour241(CEnemy& e) {
  CEnemy* boss = e.parent;
  if (!boss) {
    e.Release();
    return;
  }
  auto& height = e.counter;
  if (e.stateTimer == 0) {
    height = kHandRestHeight;
    e.timer2 = 0;
  }
  const std::int32_t command = boss->work3;
  const float rest = Facing(e) * kHandRest - SinDeg(static_cast<float>(e.age)) * kHandSway;
  if (command == kIdle || command == kSweep || command == kSweepOver) {
    e.angle = rest;
    e.phase = 0;
    height = kHandRestHeight;
    e.timer2 = e.work1 = 0;
  }
  e.direction = boss->direction;
  e.x = boss->x + Facing(e) * kHandAhead;
  e.y = boss->y - static_cast<float>(height);
  e.invincible = boss->invincible;
  switch (command) {
    case kRaise:
      HandRaise(e);
      break;
    case kSlam:
      HandSlam(e, *boss);
      break;
    case kSlamOver:
      HandRecover(e, rest);
      break;
    default:
      FollowQuake(e, command, rest);
      break;
  }
  ++e.stateTimer;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {240, Behaviour240, "the jointed arm's root segment on boss 123's shoulder"},
    {241, Behaviour241, "the jointed arm's hand, which slams"},
    {243, Behaviour243, "the jointed arm's middle segment, which sweeps and throws"},
};

}  // namespace

std::span<const BehaviourRow> JointedArmBehaviours() { return kRows; }
