// The player's per-frame movement and control. The movement state is the
// current animation number.
#include <algorithm>
#include <cmath>

#include "game/objects/player.h"
#include "game/world/game_rules.h"
#include "game/world/merged_input.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

// Speeds are in pixels per frame, since Move adds vx and vy to the position once per Update;
// frictions and accelerations change vx by that much each frame.
constexpr float kWalkSpeed = 2.6666667f;
constexpr float kCreepSpeed = 0.35555556f;
constexpr float kFloorFriction = 0.35555556f;
// On slippery ground, kIceFriction slows a sliding player and kIceAcceleration builds speed toward
// the target speed; below kIceStop a slide with no direction held stops.
constexpr float kIceFriction = 0.014814815f;
constexpr float kIceAcceleration = 0.044444446f;
constexpr float kIceStop = 0.017777778f;
// y grows downward (gravity is added to vy), so a jump starts at -10; while rising faster than
// kJumpCut, a released or long-held jump sets vy to -2.5, e.g. -7 becomes -2.5.
constexpr float kJumpSpeed = -10.0f;
constexpr float kJumpCut = -2.5f;
constexpr float kLadderSpeed = 1.7777778f;
constexpr float kKnockBack = 1.0f;
// Frames of holding the jump button after which a rising jump is cut anyway.
constexpr std::uint32_t kJumpHoldLimit = 25;
// Frames of holding a direction after which the creep becomes a walk.
constexpr std::int32_t kCreepFrames = 8;
// The knock-back ends once fewer invulnerable frames than this are left.
constexpr std::int32_t kHurtEnd = 90;

// The ladder probe's answer for a ladder top just below the feet.
constexpr int kLadderTopBelow = 255;

}  // namespace

// The push counts for one move only and is cleared here, so whatever sets it must set it again
// each frame.
void CPlayer::Move() {
  x += vx + pushX;
  y += vy + pushY;
  pushX = pushY = 0.0f;
}

// --- The frame ---

bool CPlayer::JumpPressed() const { return input && input->buttons[kButtonJump] == 1; }

// Fire runs before cooldown counts down, so a cooldown of 4 set on frame n reads 3, 2, 1 on the
// next calls and allows a shot again on frame n+4. The timers tick even without input.
void CPlayer::Update() {
  if (invulnerable > 0) --invulnerable;
  if (g_World.freezeTimer > 0) --g_World.freezeTimer;
  Fire();
  if (cooldown > 0) --cooldown;
  if (shootPose > 0) --shootPose;
  if (!input) return;

  switch (animation) {
    case PlayerAnim::Land:
      g_World.PlaySE(se::kLand);
      SetAnimation(PlayerAnim::Stand);
      StepStanding();
      break;
    case PlayerAnim::Stand:
      StepStanding();
      break;
    case PlayerAnim::WalkStart:
    case PlayerAnim::Walk:
      StepWalking();
      break;
    case PlayerAnim::Air:
      StepAir();
      break;
    case PlayerAnim::Climb:
    case PlayerAnim::ClimbTop:
      StepClimbing();
      break;
    case PlayerAnim::Hurt:
      StepHurt();
      break;
    case PlayerAnim::Arrive:
      // Returning here skips Animate, so AnimateOnce alone advances the arrival frames.
      if (AnimateOnce()) SetAnimation(PlayerAnim::Stand);
      return;
    default:
      // Travel, death and departure: the world's states move the player.
      break;
  }
  Animate();
}

// Snaps x to the middle of its 32-pixel column, e.g. 75 - 11 + 16 = 80, and clears horizontal
// motion so the climb starts straight.
void CPlayer::CentreOnColumn() {
  x = x - std::fmod(x, 32.0f) + 16.0f;
  vx = 0.0f;
  pushX = pushY = 0.0f;
}

bool CPlayer::SteerAt(float speed) {
  if (input->horizontal > 0) {
    vx = speed;
    direction = 1;
    return true;
  }
  if (input->horizontal < 0) {
    vx = -speed;
    direction = -1;
    return true;
  }
  vx = 0.0f;
  return false;
}

// Up grabs a ladder the probe finds; down over a ladder top below the feet moves the player down
// by two-thirds of its height, e.g. 32 pixels for a height of 48, into the top pose.
bool CPlayer::TryGrabLadder() {
  const int probe = static_cast<std::uint8_t>(ProbeLadder());
  if (input->vertical < 0 && probe > 0 && probe != kLadderTopBelow) {
    CentreOnColumn();
    SetAnimation(PlayerAnim::Climb);
    return true;
  }
  if (input->vertical > 0 && probe == kLadderTopBelow) {
    CentreOnColumn();
    y += static_cast<float>(height) / 1.5f;
    SetAnimation(PlayerAnim::ClimbTop);
    return true;
  }
  return false;
}

void CPlayer::StepStanding() {
  if (TryGrabLadder()) return;
  if (Land() == 0) {
    SetAnimation(PlayerAnim::Air);
    vy += game_rules::kGravity;
    return;
  }
  if (input->horizontal != 0) SetAnimation(PlayerAnim::WalkStart);
  if (JumpPressed()) {
    SetAnimation(PlayerAnim::Air);
    vy = kJumpSpeed;
    return;
  }
  // Friction moves vx toward zero and zeroes it once within one step, e.g. 1.0 on the floor gives
  // 0.644, 0.289, then 0.
  const float f = IsOnSlippery() ? kIceFriction : kFloorFriction;
  if (vx < -f) {
    vx += f;
  } else if (vx > f) {
    vx -= f;
  } else {
    vx = 0.0f;
  }
  BlockHorizontal();
  vy = 0.0f;
}

void CPlayer::StepWalking() {
  if (TryGrabLadder()) return;
  float s = kWalkSpeed;
  // The horizontal count grows while a direction is held, so a press below 8 frames moves at creep
  // speed unless the player already moves at walk speed.
  if (std::abs(input->horizontal) < kCreepFrames && std::fabs(vx) < kWalkSpeed) {
    s = kCreepSpeed;  // the first frames of a press creep
  } else if (animation == PlayerAnim::WalkStart) {
    SetAnimation(PlayerAnim::Walk);
  }
  const bool right = input->horizontal > 0;
  const bool left = input->horizontal < 0;
  // Near rest, the player steers directly; faster, a held direction accelerates toward s, and with
  // no direction held the player slides with friction while the pose already changes to standing.
  if (IsOnSlippery()) {
    if (std::fabs(vx) <= kCreepSpeed) {
      if (!SteerAt(s)) SetAnimation(PlayerAnim::Stand);
    } else if (right) {
      vx = vx >= s ? s : std::min(vx + kIceAcceleration, s);
      direction = 1;
    } else if (left) {
      vx = vx <= -s ? -s : std::max(vx - kIceAcceleration, -s);
      direction = -1;
    } else {
      if (std::fabs(vx) > kIceStop) {
        vx += vx > 0.0f ? -kIceFriction : kIceFriction;
      } else {
        vx = 0.0f;
      }
      SetAnimation(PlayerAnim::Stand);
    }
  } else if (!SteerAt(s)) {
    SetAnimation(PlayerAnim::Stand);
  }
  BlockHorizontal();
  if (Land() == 0) {
    SetAnimation(PlayerAnim::Air);
    vy += game_rules::kGravity;
    return;
  }
  if (JumpPressed()) {
    SetAnimation(PlayerAnim::Air);
    vy = kJumpSpeed;
  }
}

void CPlayer::StepAir() {
  // In the air, a ladder can be grabbed only with up or down held and only once tick passes 5.
  if (input->vertical != 0 && tick > 5) {
    const int probe = static_cast<std::uint8_t>(ProbeLadder());
    if (probe > 0 && probe != kLadderTopBelow) {
      vx = vy = 0.0f;
      CentreOnColumn();
      SetAnimation(PlayerAnim::Climb);
      return;
    }
  }
  SteerAt(kWalkSpeed);
  BlockHorizontal();
  BlockCeiling();
  if (Land() != 0) {
    SetAnimation(PlayerAnim::Land);
    return;
  }
  vy += game_rules::kGravity;
  const std::uint32_t jump = input->buttons[kButtonJump];
  if ((jump == 0 || jump >= kJumpHoldLimit) && vy < kJumpCut) vy = kJumpCut;
  vy = std::min(vy, game_rules::kPlayerMaxFallSpeed);
}

void CPlayer::StepClimbing() {
  pushX = pushY = 0.0f;
  if (input->horizontal > 0) direction = 1;
  if (input->horizontal < 0) direction = -1;
  auto stepOffTop = [this] {
    SetAnimation(PlayerAnim::Stand);
    vy = 0.0f;
    y = y - std::fmod(y, 32.0f) - 1.0f;
  };
  auto climbSpeed = [this] {
    if (input->vertical > 0) return kLadderSpeed;
    if (input->vertical < 0) return -kLadderSpeed;
    return 0.0f;
  };
  const int probe = static_cast<std::uint8_t>(ProbeLadder());
  // Probe 2 counts as body on ladder unless a side is held without down; 0 drops the player, 1 or
  // such a 2 steps off onto the top, 3 or any other 2 uses the top pose, and 4 the climbing pose.
  const bool bodyOnLadder = probe == 3 || (probe == 2 && !(input->horizontal != 0 && input->vertical <= 0));
  if (probe == 0) {
    SetAnimation(PlayerAnim::Air);
    vy = 0.0f;
  } else if (probe == 1 || (probe == 2 && !bodyOnLadder)) {
    stepOffTop();
  } else if (bodyOnLadder) {
    if (animation == PlayerAnim::Climb) SetAnimation(PlayerAnim::ClimbTop);
    vy = climbSpeed();
  } else if (probe == 4) {
    if (animation == PlayerAnim::ClimbTop) SetAnimation(PlayerAnim::Climb);
    vy = climbSpeed();
    if (input->vertical == 0) tick = 0;  // the climbing animation stops
    if (Land() == 1) {
      SetAnimation(PlayerAnim::Stand);
      vy = 0.0f;
    }
  }
  if (JumpPressed() && input->vertical == 0) {
    SetAnimation(PlayerAnim::Air);
    vy = 0.0f;  // let go
    return;
  }
  // This comes after the climb speed is set, so a shoot pose holds the player still on the ladder.
  if (shootPose > 0) vy = 0.0f;  // no climbing while shooting
}

void CPlayer::StepHurt() {
  // Knock-back pushes against the facing at 1 pixel per frame; the hurt state lasts until fewer
  // than 90 invulnerable frames remain.
  vx = -static_cast<float>(direction) * kKnockBack;
  BlockHorizontal();
  BlockCeiling();
  if (Land() != 0) {
    if (invulnerable < kHurtEnd) SetAnimation(PlayerAnim::Stand);
  } else {
    vy = std::min(vy + game_rules::kGravity, game_rules::kPlayerMaxFallSpeed);
    if (invulnerable < kHurtEnd) SetAnimation(PlayerAnim::Air);
  }
}
