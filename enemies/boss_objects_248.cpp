// Boss objects 248-262: the small things the later bosses put out. Pieces
// pinned to their boss (249, 250, 252, 256, 257, 258, 260), the hand-over
// marker 248, the dash 251, the shard 253 and its launcher 254, the bouncing
// ball 255, the sliding block 259 (put out by the ordinary launchers
// 339-343), the aimed flier 261 and the scattered piece 262.
//
// Signals read from the boss: 250 its work3 (6 while the quake's first step
// runs), 258 its hp, 260 its hp and phase (2 once the flier is out), 262 its
// phase (0 scatter, 1 and 2 call back, 3 gone).
#include <algorithm>
#include <cmath>

#include "enemies/behaviour_services.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"
#include "engine/util/angles.h"

namespace {
using namespace enemy_rules;

// Alpha is an 8-bit field: fades are worked out wide and clamped, never wrapped.
std::uint8_t ClampAlpha(std::int32_t a) { return static_cast<std::uint8_t>(std::clamp(a, 0, 255)); }

// --- pinned parts ---

// What a part copies from its boss every frame.
struct Pin {
  float rise;  // pixels above the boss's feet
  bool direction;
  bool alpha;
};
constexpr Pin kPinPlace{0.0f, false, false};
constexpr Pin kPinFacing{0.0f, true, false};
constexpr Pin kPinFacingAlpha{0.0f, true, true};
constexpr Pin kPinCrown{10.0f, true, true};   // 256
constexpr Pin kPinCore{42.0f, false, false};  // 260

// Follows the boss; false (and released) when the boss is gone.
bool FollowParent(CEnemy& e, const Pin& pin) {
  const CEnemy* boss = e.parent;
  if (!boss) {
    e.Release();
    return false;
  }
  e.x = boss->x;
  e.y = boss->y - pin.rise;
  if (pin.direction) e.direction = boss->direction;
  if (pin.alpha) e.alpha = boss->alpha;
  return true;
}

void PinnedFrame(CEnemy& e, const Pin& pin) {
  if (FollowParent(e, pin)) e.Animate();
}

// A part of boss 123 drawn behind it from the entrance on.
void Behaviour249(CEnemy& e) { PinnedFrame(e, kPinFacing); }

constexpr std::int32_t kQuakeFirstStep = 6;

// A part of boss 123 shown during the quake's first step.
void Behaviour250(CEnemy& e) {
  if (!FollowParent(e, kPinFacing)) return;
  if (e.parent->work3 != kQuakeFirstStep) {
    e.Release();
    return;
  }
  e.Animate();
}

constexpr std::int32_t kFlashStep = 20;
constexpr std::int32_t kFlashPeak = 235;    // from here it is full and fades out
constexpr std::int32_t kFlashLowest = 21;   // released rather than go below this
constexpr std::int32_t kFlashLongest = 51;  // released at the latest at this count

// A flash on boss 123 that fades in and out during the quake.
void Behaviour252(CEnemy& e) {
  auto& frames = e.stateTimer;
  auto& fadingOut = e.phase;
  if (!FollowParent(e, kPinPlace)) return;
  if (frames >= kFlashLongest) {
    e.Release();
    return;
  }
  if (frames == 0) {
    e.alpha = 0;
  } else if (fadingOut == 0) {
    const std::int32_t a = e.alpha + kFlashStep;
    if (a >= kFlashPeak) {
      e.alpha = 255;
      fadingOut = 1;
    } else {
      e.alpha = ClampAlpha(a);
    }
  } else {
    const std::int32_t a = e.alpha - kFlashStep;
    if (a < kFlashLowest) {
      e.Release();
      return;
    }
    e.alpha = ClampAlpha(a);
  }
  ++frames;
  e.Animate();
}

// An overlay of bosses 120 and 121, 10 pixels above the feet.
void Behaviour256(CEnemy& e) { PinnedFrame(e, kPinCrown); }
// An overlay of bosses 120 and 121.
void Behaviour257(CEnemy& e) { PinnedFrame(e, kPinFacingAlpha); }

// An overlay of boss 121 that goes when the boss is beaten.
void Behaviour258(CEnemy& e) {
  if (!FollowParent(e, kPinFacingAlpha)) return;
  if (e.parent->hp < 1) {
    e.Release();
    return;
  }
  e.Animate();
}

constexpr std::int32_t kCoreAfterFlier = 2;  // the boss's phase once its flier is out
constexpr std::int32_t kCoreLinger = 20;

// The core of boss 111's solid phase: shows animation 1 once the flier is out, then goes.
void Behaviour260(CEnemy& e) {
  auto& marked = e.counter;
  auto& sinceMarked = e.timer2;
  if (!FollowParent(e, kPinCore)) return;
  const CEnemy& boss = *e.parent;
  if (boss.hp <= 0) {
    e.Release();
    return;
  }
  if (boss.phase == kCoreAfterFlier && marked == 0) {
    e.SetAnimation(1);
    marked = 1;
  }
  if (marked == 1 && ++sinceMarked > kCoreLinger) {
    e.Release();
    return;
  }
  e.Animate();
}

// --- timed objects ---

constexpr float kMarkerSpeed = 2.0f;
constexpr std::int32_t kMarkerDescent = 240;
constexpr std::int32_t kMarkerLife = 270;

// The marker that descends onto the first form of boss 124 at the hand-over.
void Behaviour248(CEnemy& e) {
  auto& frames = e.stateTimer;
  if (frames >= kMarkerLife) {
    e.Release();
    return;
  }
  e.vy = frames >= kMarkerDescent ? 0.0f : kMarkerSpeed;
  ++frames;
  e.Animate();
}

constexpr float kDashSpeed = 10.0f;
constexpr std::int32_t kDashLife = 51;

// Boss 123's dash across the floor in the quake's second step.
void Behaviour251(CEnemy& e) {
  auto& frames = e.stateTimer;
  if (frames >= kDashLife) {
    e.Release();
    return;
  }
  e.vx = kDashSpeed * static_cast<float>(e.direction);
  ++frames;
  e.Animate();
}

constexpr float kShardSpeed = 7.0f;
constexpr float kShardSteepAngle = 50.0f;  // below a roll of 50
constexpr float kShardFlatAngle = 40.0f;
constexpr std::int32_t kShardLife = 241;

// A shard: sets off down and forward and curves upward, growing to full size.
void Behaviour253(CEnemy& e) {
  auto& frames = e.stateTimer;
  auto& heading = e.homeX;
  if (frames >= kShardLife) {
    e.Release();
    return;
  }
  if (frames == 0) {
    e.scale = 0.1f;
    e.phase = 0;
    heading = Roll(100) >= 50 ? kShardFlatAngle : kShardSteepAngle;
  }
  e.scale = e.scale < 1.0f ? e.scale + 0.1f : 1.0f;
  heading -= 1.0f;
  e.vx = CosDeg(heading) * kShardSpeed * static_cast<float>(e.direction);
  e.vy = SinDeg(heading) * kShardSpeed;
  ++frames;
  e.Animate();
}

constexpr std::int32_t kShardIndex = 53;
constexpr std::int32_t kAlphaStep = 20;

// The shard launcher: shrinks beside boss 120 and bursts into a shard.
void Behaviour254(CEnemy& e) {
  if (e.age == 0) {
    e.phase = 0;
    e.scale = 2.0f;
    if (e.parent) {
      e.homeX = e.x - e.parent->x;
      e.homeY = e.y - e.parent->y;
    }
  }
  if (e.scale <= 0.1f) {
    world::PlaySE(se::kChargeShot);  // the burst
    e.SpawnChild(2, kShardIndex, e.x, e.y, e.direction);
    e.Release();
    return;
  }
  e.scale -= 0.1f;
  if (!e.parent) {
    e.Release();
    return;
  }
  e.x = e.parent->x + e.homeX;
  e.y = e.parent->y + e.homeY;
  e.alpha = ClampAlpha(e.alpha + kAlphaStep);
  e.Animate();
}

constexpr float kBallSpeed = 2.0f;
constexpr float kBallLaunch = -6.0f;
constexpr float kBallGravity = 0.4f;
constexpr float kBallBounce = -12.0f;
constexpr float kBallFloorBelowView = 384.0f;  // bounces here when the stage has no floor under it
constexpr std::int32_t kBallLife = 601;
constexpr float kBallEffectRise = 25.0f;

// Boss 121's ball: bounces along and pulses, and bursts after ten seconds.
void Behaviour255(CEnemy& e) {
  auto& frames = e.stateTimer;
  auto& speed = e.homeX;
  if (frames >= kBallLife) {
    world::SpawnEffect(0, e.x, e.y - kBallEffectRise, 0);
    e.Release();
    return;
  }
  if (frames == 0) {
    e.phase = 0;
    speed = kBallSpeed;
    e.vy = kBallLaunch;
  }
  e.vy += kBallGravity;
  e.vx = static_cast<float>(e.direction) * speed;
  e.scale = SinDeg(static_cast<float>(30 * e.age)) * 0.25f + 0.75f;
  if (e.ProbeFloor() != 0 || e.y >= ViewY() + kBallFloorBelowView) e.vy = kBallBounce;
  ++frames;
  e.Animate();
}

constexpr float kBlockSpeed = 10.0f;
constexpr float kViewWidth = 512.0f;

// The sliding block: slides to the edge of the view and stays there.
void Behaviour259(CEnemy& e) {
  if (e.age == 0) {
    world::PlaySE(se::kBlockSlides);  // the slide
    e.vx = kBlockSpeed * static_cast<float>(e.direction);
  }
  const float left = ViewX();
  if (e.direction == 1 && e.x > left + kViewWidth) {
    e.vx = 0.0f;
    e.x = left + kViewWidth;
  }
  if (e.direction == -1 && e.x < left) {
    e.vx = 0.0f;
    e.x = left;
  }
  e.Animate();
}

constexpr float kFlierSpeed = 2.0f;
constexpr std::int32_t kFlierLife = 600;

// Boss 111's flier: flies straight at where the player was.
void Behaviour261(CEnemy& e) {
  if (e.age > kFlierLife) {
    e.Release();
    return;
  }
  if (e.age == 0) {
    e.aimAngle = 0.0f;
    if (const auto player = world::Player()) {
      const float dy = player->y - static_cast<float>(player->height / 2) - (e.y - 16.0f);
      e.aimAngle = angles::DegreesFromRadiansDividedFirst(std::atan2(dy, player->x - e.x), angles::kAimPi);
    }
    e.vx = kFlierSpeed * CosDeg(e.aimAngle);
    e.vy = kFlierSpeed * SinDeg(e.aimAngle);
  }
  e.Animate();
}

// --- the scattered piece (262) ---

enum PieceSignal : std::int32_t { kScatter = 0, kCallBack = 1, kCallBackToo = 2, kPiecesGone = 3 };
constexpr std::int32_t kScatterSpeedLeast = 1200;  // hundredths of a pixel a frame
constexpr std::uint32_t kScatterSpeedRange = 800;
constexpr std::int32_t kScatterSlowing = 35;
constexpr std::int32_t kScatterSlowest = 50;
constexpr std::int32_t kRecallGain = 20;
constexpr std::int32_t kRecallFastest = 750;
constexpr float kRecallTargetRise = 24.0f;
constexpr float kRecallReach = 30.0f;

void PieceVelocity(CEnemy& e, float angle, std::int32_t hundredths) {
  e.vx = CosDeg(angle) * static_cast<float>(hundredths) * 0.01f;
  e.vy = SinDeg(angle) * static_cast<float>(hundredths) * 0.01f;
  e.direction = e.vx <= 0.0f ? -1 : 1;
}

void BurstAndGo(CEnemy& e) {
  world::SpawnEffect(0, e.x, e.y, e.direction);
  e.Release();
}

// A piece of boss 104: flies out along its launch angle, and flies back when called.
void Behaviour262(CEnemy& e) {
  auto& frames = e.stateTimer;
  auto& speed = e.counter2;  // hundredths of a pixel a frame
  const float launchAngle = e.childParam;
  if (e.age == 0) {
    speed = 0;
    e.phase = 0;
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.harmful = 0;
  }
  const CEnemy* boss = e.parent;
  if (!boss) {
    BurstAndGo(e);
    return;
  }
  switch (boss->phase) {
    case kScatter:
      if (frames == 0) speed = Roll(kScatterSpeedRange) + kScatterSpeedLeast;
      // Slows by 0.35 a frame to half a pixel a frame and never below it:
      // taking 35 off whenever it is above 50 could leave it as low as 0.16
      // for a frame, where the piece is meant to keep at least half a pixel.
      // A call back starts from there.
      speed = std::max(speed - kScatterSlowing, kScatterSlowest);
      PieceVelocity(e, launchAngle, speed);
      break;
    case kCallBack:
    case kCallBackToo: {
      speed = std::min(speed + kRecallGain, kRecallFastest);
      e.harmful = 1;
      const float toward = angles::DegreesFromRadiansDividedFirst(
          std::atan2(boss->y - kRecallTargetRise - e.y, boss->x - e.x), angles::kPi);
      PieceVelocity(e, toward, speed);
      if (std::fabs(e.x - boss->x) < kRecallReach && std::fabs(e.y - boss->y) < kRecallReach) {
        BurstAndGo(e);
        return;
      }
      break;
    }
    case kPiecesGone:
      BurstAndGo(e);
      return;
    default:
      break;
  }
  ++frames;
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {248, Behaviour248, "the hand-over marker of boss 124"},
    {249, Behaviour249, "a part of boss 123 behind it"},
    {250, Behaviour250, "a part of boss 123 in the quake's first step"},
    {251, Behaviour251, "boss 123's dash"},
    {252, Behaviour252, "a flash on boss 123"},
    {253, Behaviour253, "a shard"},
    {254, Behaviour254, "the shard launcher"},
    {255, Behaviour255, "boss 121's bouncing ball"},
    {256, Behaviour256, "an overlay of bosses 120 and 121, raised"},
    {257, Behaviour257, "an overlay of bosses 120 and 121"},
    {258, Behaviour258, "an overlay of boss 121"},
    {259, Behaviour259, "the sliding block"},
    {260, Behaviour260, "the core of boss 111"},
    {261, Behaviour261, "boss 111's aimed flier"},
    {262, Behaviour262, "a scattered piece of boss 104"},
};
}  // namespace

std::span<const BehaviourRow> LateBossObjectBehaviours() { return kRows; }
