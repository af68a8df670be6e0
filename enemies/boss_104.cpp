// Boss 104, the fourth stage boss, an acrobat: leaps onto a side wall and
// dashes across the arena, glides high, turns upside down and dives with an
// upward fan, hangs under the ceiling spraying turning streams, scatters
// fourteen pieces (object 262) and reappears on the player while calling
// them back, and hops firing rings. It never repeats its last attack at
// once; once weak it only hops with turning rings.
// Types: 104.
//
// Fields: work2 the state the last decision chose (never chosen twice
// running); phase the step of states 11, 13, 15 and 17, or the apex action
// pending in the air; its pieces read it (1 and 2 call them back); work1 the
// frames of the cling and the slide, or of the hang; counter the random part
// of the wall leap; work5 the side of the ceiling spray; childParam the
// launch angle each piece copies as it is made; angle and pivot the boss's
// own rotation.
#include <span>

#include "enemies/behaviour_services.h"
#include "enemies/boss_framework.h"
#include "enemies/enemy_common.h"
#include "enemies/families.h"

namespace {

using namespace enemy_rules;

enum State : std::int32_t {
  kWallDash = 11,
  kApexVolley = 12,
  kDive = 13,
  kCrossHop = 14,
  kScatter = 15,
  kFinalHop = 16,
  kCeilingSpray = 17,
};

constexpr boss::StageBoss kBoss{4, 11};

constexpr std::int16_t kFinalHopHp = 60;

constexpr std::int16_t kAnimLeap = 5;
constexpr std::int16_t kAnimGlide = 11;
constexpr std::int16_t kAnimVolley = 12;  // also the spray under the ceiling
constexpr std::int16_t kAnimCling = 13;
constexpr std::int16_t kAnimDash = 14;
constexpr std::int16_t kAnimSlide = 15;
constexpr std::int16_t kAnimScatter = 16;
constexpr std::int16_t kAnimScattered = 17;
constexpr std::int16_t kAnimGather = 18;

// The decision's rolled links; a link whose state was chosen last is skipped.
struct Link {
  std::int32_t below;
  std::int32_t state;
  std::int16_t animation;
};
constexpr Link kLinks[] = {
    {10, kCeilingSpray, kAnimGlide},     {25, kDive, boss::kAnimStand},    {25, kWallDash, kAnimLeap},
    {33, kApexVolley, boss::kAnimStand}, {33, kScatter, boss::kAnimStand}, {95, kCrossHop, boss::kAnimStand},
};

constexpr float kArenaLeft = 32.0f;  // the walls, from the view's left edge
constexpr float kArenaRight = 480.0f;
constexpr float kMiddle = 256.0f;
constexpr float kPivotY = -24.0f;  // the boss turns about a point 24 pixels above its feet

// State 11 steps (phase).
enum DashStep : std::int32_t { kLeapOff = 0, kLeap = 1, kCling = 2, kDash = 3, kSlide = 4 };
constexpr float kWallLeapFrames = 24.0f;
constexpr std::int32_t kClingFrames = 25;  // the dash starts when work1 passes this
constexpr float kDashSpeed = 20.0f;
constexpr float kDashAngle = 10.0f;  // below the horizontal
constexpr float kSlideFriction = 1.5f;
constexpr std::int32_t kSlideFrames = 20;
constexpr std::int32_t kTrailEffect = 10;
constexpr std::int32_t kRecling = 20;  // work1 after meeting the far wall: a short cling

// The glide of states 13 and 17 to a point high in the arena.
constexpr float kHighPointLeft = 128.0f;
constexpr float kHighPointRight = 384.0f;
constexpr float kHighPointHeight = 176.0f;  // from the view's top
constexpr std::int32_t kGlideFrames = 15;
constexpr float kTurnStep = 15.0f;  // degrees a frame while it turns upside down

// State 13.
constexpr std::int32_t kDiveFrame = 30;
constexpr float kDiveSpeed = 10.0f;
constexpr float kHeadDown = 90.0f;
constexpr std::int32_t kDiveTrailPeriod = 4;
constexpr std::int32_t kLandingEffect = 2;
constexpr float kReboundVy = -8.0f;
constexpr float kReboundVx = -2.0f;  // times the facing: away from the player

// State 15.
constexpr std::int32_t kScatterPeriod = 5;
constexpr std::int32_t kScatterLast = 70;  // fourteen pieces, at 5, 10, ... 70
constexpr float kScatterHeight = 24.0f;
constexpr std::int32_t kUntouchableFrom = 41;
constexpr std::int32_t kUntouchableTo = 239;
constexpr std::int32_t kScatteredPoseFrame = 60;
constexpr std::int32_t kRecallFrame = 120;
constexpr std::int32_t kGatherFrame = 210;
constexpr std::int32_t kSecondRecallFrame = 240;
constexpr std::int32_t kScatterFallFrom = 260;
// What the pieces read in phase.
constexpr std::int32_t kPiecesScatter = 0;
constexpr std::int32_t kPiecesCalledBack = 1;
constexpr std::int32_t kPiecesCalledBackToo = 2;

// State 17.
constexpr std::int32_t kSprayFrom = 41;
constexpr std::int32_t kSprayTo = 119;
constexpr std::int32_t kFollowUpFrame = 150;
constexpr float kUprightTurn = 5.0f;
constexpr std::int32_t kDashFromCeilingWork1 = 30;  // past the cling: the dash starts at once

// Apex actions of the hops (phase).
constexpr std::int32_t kApexPending = 1;
constexpr std::int32_t kHopHangFrames = 15;

// J1-J4: two slow 20-bullet rings 4 degrees apart and two fast 10-bullet
// rings whose bullets curve one each way.
void ShootApexVolley(CEnemy& e) {
  ShootFan(e, 8, 0.0f, -32.0f, 25.0f, 2.0f, 20, 18.0f, 2.0f, 4, 0);
  ShootFan(e, 8, 0.0f, -32.0f, 25.0f, -2.0f, 20, 18.0f, 2.0f, 4, 0);
  ShootFan(e, 8, 0.0f, -32.0f, 25.0f, 0.0f, 10, 36.0f, 5.0f, 4, 21);
  ShootFan(e, 8, 0.0f, -32.0f, 25.0f, 0.0f, 10, 36.0f, 5.0f, 4, 22);
}

// U1-U3: five bullets over the upper half (0, -30, -90, -150, 180 degrees).
void ShootUpwardFan(CEnemy& e) {
  ShootFan(e, 12, 0.0f, -15.0f, 30.0f, -15.0f, 2, 30.0f, 6.0f, 6, 0);
  ShootFan(e, 12, 0.0f, -15.0f, 30.0f, -165.0f, 2, 30.0f, 6.0f, 6, 0);
  ShootFan(e, 12, 0.0f, -15.0f, 30.0f, -90.0f, 1, 0.0f, 6.0f, 6, 0);
}

// S1-S3: the spray's three turning streams; the side the boss hangs on sets
// their form.
void ShootSpray(CEnemy& e, std::int32_t side) {
  const std::int32_t t = e.stateTimer;
  const float turn = static_cast<float>(t);
  const bool left = side == 0;
  if (t % 6 == 0) {
    ShootFan(e, 8, 0.0f, 16.0f, left ? 25.0f : 0.0f, left ? 3.0f * turn : -3.0f * turn, 4, 90.0f, 4.0f, 3, 0);
  }
  if (t % 12 == 4) ShootFan(e, 12, 0.0f, 16.0f, left ? 25.0f : 0.0f, 5.0f * turn, 3, 120.0f, left ? 5.0f : 4.0f, 3, 0);
  if (t % 12 == 8)
    ShootFan(e, 0, 0.0f, 16.0f, left ? 25.0f : 0.0f, 2.0f * turn, left ? 5 : 4, 72.0f, left ? 3.0f : 4.0f, 3, 0);
}

void Decide(CEnemy& e) {
  auto& lastAttack = e.work2;
  if (boss::DecisionWaiting(e, kBoss.decisionWait)) return;
  if (e.hp <= kFinalHopHp) {
    boss::StartAttack(e, kFinalHop, boss::kAnimStand);
    e.timer2 = 0;
    e.counter = 0;
    e.counter2 = 0;
    e.phase = 0;
    return;
  }
  for (const Link& link : kLinks) {
    if (Roll(100) < link.below && link.state != lastAttack) {
      boss::StartAttack(e, link.state, link.animation);
      lastAttack = link.state;
      e.timer2 = 0;
      e.work1 = 0;
      e.phase = 0;
      return;
    }
  }
  boss::ShortPause(e);  // the last attack stays remembered
}

// Leaps onto a side wall, clings, dashes 10 degrees below the horizontal at
// 20 pixels a frame; the far wall makes it cling again and dash back, the
// floor makes it slide to a stop.
void WallDash(CEnemy& e) {
  auto& step = e.phase;
  auto& frames = e.work1;
  e.angle = 0.0f;
  if (step == kLeapOff) {
    e.SetAnimation(boss::kAnimJump);
    e.counter = Roll(3);
    e.vy = -14.0f - static_cast<float>(e.counter);
    const bool facingWall = Roll(100) < 50;
    const bool rightWall = (e.direction > 0) == facingWall;
    e.vx = (ViewX() + (rightWall ? kArenaRight : kArenaLeft) - e.x) / kWallLeapFrames;
    step = kLeap;
  }
  if (step == kLeap) {
    e.vy += kGravity;
    e.LandOnFloor();
    if (e.HitWall()) {
      e.HitWallStop();
      e.direction = e.x - ViewX() <= kMiddle ? 1 : -1;  // toward the middle
      e.SetAnimation(kAnimCling);
      e.vx = 0.0f;
      e.vy = 0.0f;
      frames = 0;
      step = kCling;
      return;
    }
  }
  if (step == kCling) {
    if (++frames > kClingFrames) {
      step = kDash;
      e.SetAnimation(kAnimDash);
      world::PlaySE(se::kShotThrust);
      e.vx = CosDeg(kDashAngle) * kDashSpeed * static_cast<float>(e.direction);
      e.vy = SinDeg(kDashAngle) * kDashSpeed;
      frames = 0;
      return;
    }
  }
  if (step == kDash) {
    if (e.age % 2 == 0) {
      world::SpawnEffectWithParam(kTrailEffect, e.x, e.y - 16.0f, e.direction,
                                  kDashAngle * static_cast<float>(e.direction));
    }
    if (e.LandOnFloor() != 0) {
      e.angle = 0.0f;
      e.SetAnimation(kAnimSlide);
      e.vy = 0.0f;
      step = kSlide;
    } else if (e.HitWallStop()) {
      e.angle = 0.0f;
      e.SetAnimation(kAnimCling);
      e.direction = static_cast<std::int8_t>(-e.direction);
      frames = kRecling;
      e.vx = 0.0f;
      e.vy = 0.0f;
      step = kCling;
    }
  }
  if (step == kSlide) {
    ++frames;
    if (e.vx > 0.0f) {
      e.vx = e.vx > kSlideFriction ? e.vx - kSlideFriction : 0.0f;
    } else if (e.vx < 0.0f) {
      e.vx = e.vx < -kSlideFriction ? e.vx + kSlideFriction : 0.0f;
    }
    e.HitWallStop();
    if (frames > kSlideFrames) {
      // Like every attack end that does not end its frame early, this frame
      // is counted: the decision starts from 1.
      boss::StandAndEndAttack(e, 0);
      e.vx = 0.0f;
    }
  }
  ++e.stateTimer;
}

// One jump; at its top the volley, fired once; the boss falls at once.
void ApexVolley(CEnemy& e) {
  auto& apexCount = e.work1;
  if (e.stateTimer == 0) {
    e.timer2 = 0;
    apexCount = 0;
    e.SetAnimation(boss::kAnimJump);
    FacePlayer(e);
    e.vx = Roll(100) < 50 ? 1.5f : 0.0f;  // to the right, whatever the facing
    e.vy = -15.0f;
    e.phase = kApexPending;
  }
  if (e.vy > kMaxFallSpeed) e.vy = kMaxFallSpeed;
  if (e.HitWall()) e.vx = -e.vx;
  if (e.LandOnFloor() != 0) boss::LandingRule(e);
  if (e.phase == kApexPending) e.vy += kGravity;
  if (e.vy == 0.0f && apexCount == 0) {
    e.SetAnimation(kAnimVolley);
    world::PlaySE(se::kTimeStop);
    ShootApexVolley(e);
    ++apexCount;
  }
  if (e.timer2 >= 11) {
    boss::StandAndEndAttack(e, 0);
  }
  ++e.stateTimer;
}

// The glide of states 13 and 17: toward a point high in the arena in 15
// frames, turning upside down; then it faces away from the player and stops.
void GlideAndTurn(CEnemy& e) {
  if (e.stateTimer < kGlideFrames) {
    e.angle -= kTurnStep * static_cast<float>(e.direction);
    if (e.angle < -180.0f) e.angle += 360.0f;
    if (e.angle > 180.0f) e.angle -= 360.0f;
  }
  if (e.stateTimer == kGlideFrames) {
    TurnAwayFromPlayer(e);
    e.vx = 0.0f;
    e.vy = 0.0f;
  }
}

void StartGlide(CEnemy& e, float targetFromLeft) {
  FacePlayer(e);
  e.pivotX = 0.0f;
  e.pivotY = kPivotY;
  e.timer2 = 0;
  e.work1 = 0;
  e.phase = 0;
  e.SetAnimation(kAnimGlide);
  e.vx = (ViewX() + targetFromLeft - e.x) / static_cast<float>(kGlideFrames);
  e.vy = (ViewY() + kHighPointHeight - e.y) / static_cast<float>(kGlideFrames);
}

// Glides to the other half, dives head down onto the floor and rebounds
// with an upward fan.
void Dive(CEnemy& e) {
  auto& step = e.phase;
  if (e.stateTimer == 0) StartGlide(e, e.x - ViewX() <= kMiddle ? kHighPointRight : kHighPointLeft);
  GlideAndTurn(e);
  if (e.stateTimer == kDiveFrame) {
    FacePlayer(e);
    world::PlaySE(se::kShotThrust);
    step = 1;
    e.vx = 0.0f;
    e.vy = kDiveSpeed;
    e.SetAnimation(kAnimDash);
    e.pivotX = 0.0f;
    e.pivotY = kPivotY;
    e.angle = kHeadDown;
  }
  if (step == 1) {
    if (e.stateTimer % kDiveTrailPeriod == 0) world::SpawnEffectWithParam(kTrailEffect, e.x, e.y, 1, e.angle);
    if (e.LandOnFloor() != 0) {
      world::SpawnEffect(kLandingEffect, e.x, e.y, e.direction);
      world::PlaySE(se::kShotBouncer);
      e.angle = 0.0f;
      step = 2;
      e.SetAnimation(boss::kAnimJump);
      e.timer2 = 0;
      e.vy = kReboundVy;
      e.vx = kReboundVx * static_cast<float>(e.direction);
      ShootUpwardFan(e);
    }
  } else if (step == 2) {
    e.vy += kGravity;
    if (e.HitWall()) e.vx = 0.0f;
    if (e.LandOnFloor() != 0) boss::LandingRule(e);
    if (e.timer2 > 10) {
      boss::StandAndEndAttack(e, 0);
      e.work1 = 0;
      e.phase = 0;
    }
  }
  ++e.stateTimer;
}

std::int32_t OneJump(CEnemy&) { return 1; }

boss::Jump CrossHopJump(CEnemy&) { return {Roll(100) < 50 ? 2.0f : -2.0f, -13.5f, kApexPending}; }
boss::Jump FinalHopJump(CEnemy&) { return {Roll(100) < 50 ? -2.0f : 2.0f, -15.0f, kApexPending}; }

constexpr boss::JumpAttack kCrossHopAttack{OneJump, CrossHopJump, -1, true};
// The decision after the final hop comes 30 frames after the landing.
constexpr boss::JumpAttack kFinalHopAttack{OneJump, FinalHopJump, -20, true};

// A hop of the jump cycle that hangs at its top; walls turn it, tested after
// the landing and the take-off. The apex action when one fires now.
std::int32_t HangingHop(CEnemy& e, const boss::JumpAttack& attack) {
  const std::int32_t fired = boss::JumpCycle(e, attack);
  if (e.HitWall()) e.vx = -e.vx;
  e.savedAngle = static_cast<float>(Roll(15));  // redrawn every frame, used by no shot
  return fired;
}

// X1: a diagonal cross of curving emitters from the top of a hop.
void CrossHop(CEnemy& e) {
  if (HangingHop(e, kCrossHopAttack) != kApexPending) return;
  world::PlaySE(se::kTimeStop);
  e.SetAnimation(boss::kAnimCrouch);
  ShootFan(e, 12, 0.0f, -16.0f, 30.0f, 90.0f, 4, 90.0f, 4.0f, 3, 24);
  e.work1 = kHopHangFrames;
}

// W1: a ring of eight bouncing emitters turned by the boss's age.
void FinalHop(CEnemy& e) {
  if (HangingHop(e, kFinalHopAttack) != kApexPending) return;
  e.vx = 0.0f;
  world::PlaySE(se::kApexBurst);
  e.SetAnimation(boss::kAnimCrouch);
  ShootFan(e, 12, 0.0f, -16.0f, 30.0f, static_cast<float>(e.age), 8, 45.0f, 4.0f, 3, 27);
  e.work1 = kHopHangFrames;
}

// Fourteen pieces flung out; the boss, untouchable meanwhile, reappears on
// the player and calls them back, then drops to the floor.
void Scatter(CEnemy& e) {
  auto& signal = e.phase;
  const std::int32_t t = e.stateTimer;
  if (t == 0) {
    signal = kPiecesScatter;
    e.SetAnimation(kAnimScatter);
    FacePlayer(e);
  }
  if (t >= kScatterPeriod && t <= kScatterLast && t % kScatterPeriod == 0) {
    e.childParam = static_cast<float>(Roll(360));  // the piece's launch angle
    world::PlaySE(se::kSpinAttack);
    e.SpawnChild(2, 62, e.x, e.y - kScatterHeight, e.direction);
    const float smokeX = e.x + 50.0f - static_cast<float>(Roll(100));
    const float smokeY = e.y + 50.0f - static_cast<float>(Roll(100));
    world::SpawnEffect(0, smokeX, smokeY, e.direction);
  }
  const bool touchable = t < kUntouchableFrom || t > kUntouchableTo;
  e.harmful = touchable ? 1 : 0;
  e.shootable = touchable ? 1 : 0;
  if (t == kScatteredPoseFrame) e.SetAnimation(kAnimScattered);
  if (t == kRecallFrame) {
    signal = kPiecesCalledBack;
    if (const auto player = world::Player()) {
      e.x = player->x;
      e.y = player->y;
    }
  }
  if (t == kGatherFrame) {
    e.angle = 0.0f;
    e.SetAnimation(kAnimGather);
  }
  if (t == kSecondRecallFrame) signal = kPiecesCalledBackToo;
  if (t >= kScatterFallFrom) {
    if (e.LandOnFloor() != 0) {
      boss::StandAndEndAttack(e, -1);
      e.vx = 0.0f;
      e.vy = 0.0f;
    } else {
      e.SetAnimation(boss::kAnimJump);
      e.vy += kGravity;
    }
  }
  ++e.stateTimer;
}

// Glides under the ceiling on a random side, hangs upside down spraying
// three turning streams, then drops, dashes from there, or scatters.
void CeilingSpray(CEnemy& e) {
  auto& side = e.work5;
  auto& followUp = e.phase;
  const std::int32_t t = e.stateTimer;
  if (t == 0) {
    side = Roll(2);
    StartGlide(e, side == 0 ? kHighPointLeft : kHighPointRight);
  }
  GlideAndTurn(e);
  if (t >= kSprayFrom && t <= kSprayTo) {
    e.SetAnimation(kAnimVolley);
    world::SpawnEffect(0, e.x, e.y + 16.0f, e.direction);
    if (t % 10 == 0) world::PlaySE(se::kBossShot);
    ShootSpray(e, side);
  }
  if (t == kFollowUpFrame) followUp = Roll(3);
  if (t > kFollowUpFrame) {
    if (followUp == 1) {
      // Dashes at once from under the ceiling, the way it faces.
      followUp = kCling;
      e.SetAnimation(kAnimCling);
      e.state = kWallDash;
      e.stateTimer = 1;
      e.timer2 = 0;
      e.work1 = kDashFromCeilingWork1;
      return;
    }
    if (followUp == 2) {
      e.SetAnimation(kAnimScatter);
      e.state = kScatter;
      e.stateTimer = 0;
      e.timer2 = 0;
      e.counter = 0;
      e.counter2 = 0;
      e.phase = 0;
      return;
    }
    e.vy += kGravity;
    e.pivotX = 0.0f;
    e.pivotY = kPivotY;
    if (e.angle != 0.0f) e.angle += kUprightTurn * static_cast<float>(e.direction);
    if (e.LandOnFloor() != 0) {
      e.angle = 0.0f;
      boss::LandingRule(e);
    }
    if (e.timer2 > 10) {
      boss::StandAndEndAttack(e, 0);
      e.work1 = 0;
      e.phase = 0;
      return;
    }
  }
  ++e.stateTimer;
}

// The fourth stage boss.
void Behaviour104(CEnemy& e) {
  if (!boss::StageBossPrologue(e, kBoss)) return;
  switch (e.state) {
    case boss::kEntranceState:
      boss::Entrance(e);
      break;
    case boss::kDecisionState:
      Decide(e);
      break;
    case kWallDash:
      WallDash(e);
      break;
    case kApexVolley:
      ApexVolley(e);
      break;
    case kDive:
      Dive(e);
      break;
    case kCrossHop:
      CrossHop(e);
      break;
    case kScatter:
      Scatter(e);
      break;
    case kFinalHop:
      FinalHop(e);
      break;
    case kCeilingSpray:
      CeilingSpray(e);
      break;
    default:
      break;
  }
  e.Animate();
}

constexpr BehaviourRow kRows[] = {
    {104, Behaviour104, "the fourth stage boss, an acrobat that dashes from the walls and scatters into pieces"},
};

}  // namespace

std::span<const BehaviourRow> Boss104Behaviours() { return kRows; }
