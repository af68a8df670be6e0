// Shots tied to the player: melee swipes, the spin attack, orbiters,
// crawlers, the rideable board, the charge shot and the hovering option.
#include <algorithm>
#include <cmath>

#include "game/objects/player_shot.h"
#include "game/objects/player_shot_kinds.h"
#include "game/world/merged_input.h"
#include "game/world/sound_ids.h"

namespace {

// Energy slots of the weapons whose shots spend energy themselves.
constexpr int kChargeEnergy = 4;  // weapon 5
constexpr int kBoardEnergy = 8;   // weapon 9
constexpr int kOptionEnergy = 9;  // weapon 10

bool PlayerHurt() { return ShotOwner().animation == PlayerAnim::Hurt; }

float Clamp8(float v) { return std::clamp(v, -8.0f, 8.0f); }

// The melee swipes: 24 pixels in front of the player and 30 up, facing his
// way, animating.
void HoldInFrontOfPlayer(CPlayerShot& shot) {
  const CPlayer& owner = ShotOwner();
  shot.direction = owner.direction;
  shot.x = owner.x + static_cast<float>(shot.direction) * 24.0f;
  shot.y = owner.y - 30.0f;
  shot.Animate();
}

}  // namespace

// Swipe: one frame in front of the player.
void CPlayerShot::Behaviour10() {
  BeginFrame();
  if (state == ShotState::Bounced) {
    Die();
    return;
  }
  ++age;
  if (age > 1) {
    Die();
    return;
  }
  HoldInFrontOfPlayer(*this);
}

// Melee: 15 frames in front of the player.
void CPlayerShot::Behaviour38() {
  BeginFrame();
  alpha = 192;
  ++age;
  if (age >= 16) {
    Die();
    return;
  }
  HoldInFrontOfPlayer(*this);
}

// Spin attack: spins around the jumping player until he lands.
void CPlayerShot::Behaviour13() {
  BeginFrame();
  if (state == ShotState::Bounced && !IsOnScreen()) {
    DieGivingBack();
    return;
  }
  CPlayer& owner = ShotOwner();
  if (owner.Land() != 0 || age > 60) {
    DieGivingBack();
    return;
  }
  if (age == 0) {
    Effect(12);
    EffectAngled(12, 180.0f);
  }
  ++age;
  angle += static_cast<float>(direction) * 10.0f;
  scale += 0.1f;
  direction = owner.direction;
  x = owner.x;
  y = owner.y - 24.0f;
  Animate();
}

// Orbiters circle the player for 300 frames, their radius shrinking by 3 per
// frame to an inner radius.
void CPlayerShot::Orbit(std::int32_t radius, std::int32_t inner, float degreesPerFrame, float phase,
                        bool fromSpawnAngle) {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (state == ShotState::HasHit || age >= 301) {
    DieGivingBack();
    Effect(0);
    return;
  }
  if (age == 0) {
    if (fromSpawnAngle) {
      // The second ring of a burst comes with spawn angles from 360 on.
      const bool outer = angle > 359.0f;
      radius = outer ? 230 : 200;
      inner = outer ? 90 : 60;
      float1 = angle;
      angle = 0.0f;
    } else {
      float1 = phase;
    }
    word4 = radius;
    word5 = inner;
  }
  if (word4 > word5) word4 -= 3;
  const CPlayer& owner = ShotOwner();
  const float bearing = static_cast<float>(age * direction) * degreesPerFrame + float1;
  x = owner.x + CosDeg(bearing) * static_cast<float>(word4);
  y = owner.y - 24.0f + SinDeg(bearing) * static_cast<float>(word4);
  ++age;
  Animate();
}

void CPlayerShot::Behaviour30() { Orbit(200, 60, 7.0f, 0.0f, true); }
void CPlayerShot::Behaviour31() { Orbit(200, 60, 10.0f, 90.0f, false); }
void CPlayerShot::Behaviour32() { Orbit(200, 60, 10.0f, 180.0f, false); }
void CPlayerShot::Behaviour33() { Orbit(200, 60, 10.0f, 270.0f, false); }

// Crawlers run along a floor (kind 29) or a ceiling (kind 28), drop off
// ledges and end against a wall.
void CPlayerShot::Crawl(bool onCeiling) {
  BeginFrame();
  const float fall = onCeiling ? -8.0f : 8.0f;
  auto supported = [&] { return onCeiling ? HitCeiling() : ProbeFloor() != 0; };
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  if (age == 0) {
    vx = 0.0f;
    vy = fall;
  }
  if (state == ShotState::Bounced || age >= 301) {
    DieGivingBack();
    return;
  }
  if (age % 3 == 0) EffectAngled(17, 0.0f);
  ++age;
  const float forward = static_cast<float>(direction) * 8.0f;
  if (static_cast<float>(direction) * vx > 0.0f && vy == 0.0f) {
    const bool wall = HitWall();
    vy = fall;
    vx = 0.0f;
    if (wall) {
      if (supported()) {
        DieGivingBack();
        return;
      }
    } else if (supported()) {
      vy = 0.0f;
      vx = forward;
    }
  }
  if (vx == 0.0f && (onCeiling ? vy < 0.0f : vy > 0.0f) && supported()) {
    vy = 0.0f;
    vx = forward;
  }
  MoveByVelocity();
  Animate();
}

void CPlayerShot::Behaviour28() { Crawl(true); }
void CPlayerShot::Behaviour29() { Crawl(false); }

// Board: waits 30 frames, then rolls forward carrying the player who stands
// on it, spending weapon 9's energy.
void CPlayerShot::Behaviour09() {
  BeginFrame();
  CPlayer& owner = ShotOwner();
  if (age == 0) word3 = -30;
  ++age;
  word3 = std::min(word3 + 1, 40);
  if (age % 8 == 0) owner.energy[kBoardEnergy] = std::max(owner.energy[kBoardEnergy] - 1, 0);
  vx = word3 >= 1 ? static_cast<float>(direction * word3) * 0.1f : 0.0f;
  if (owner.energy[kBoardEnergy] > 0 && state == ShotState::Flying && owner.weapon == 9 && IsOnScreen() &&
      !HitWallStop()) {
    x += vx;
    if (stoodOn) {
      owner.pushX = vx;
      owner.pushY = vy;
    }
    Animate();
    return;
  }
  Die();
  Effect(0);
  GiveBack();
}

// Charge shot, levels 1-3 (kinds 15, 26, 27): held in front of the player
// while the fire button is held, growing a level when energy allows, and
// launched on release (or when the player is hurt, from level 2).
void CPlayerShot::Charge(std::int32_t level) {
  static constexpr float kScale[3] = {0.25f, 0.5f, 1.0f};
  static constexpr std::int32_t kCost[3] = {4, 8, 16};
  BeginFrame();
  CPlayer& owner = ShotOwner();
  std::int32_t& energy = owner.energy[kChargeEnergy];
  const std::int32_t cost = kCost[level - 1];
  scale = kScale[level - 1];

  if (state == ShotState::Bounced) {
    if (word4 == 0) {
      word4 = 1;
      energy -= cost;
    }
    MoveByVelocity();
    if (!IsOnScreen()) DieGivingBack();
    return;
  }

  if (age == 0) {
    word3 = 0;
    word4 = 0;
  }
  angle += static_cast<float>(direction) * 5.0f;
  auto launch = [&] {
    word3 = 1;
    energy -= cost;
    g_World.PlaySE(se::kChargeRelease);
  };
  const bool held = owner.input && owner.input->buttons[kButtonFire] > 0;
  if (held && word3 == 0) {
    direction = owner.direction;
    x = owner.x + static_cast<float>(direction) * 48.0f;
    y = owner.y - 24.0f;
    owner.shootPose = 15;
    if (level == 1 && age == 60) {
      if (energy > 7) {
        // Grows: the next level takes over the live count, nothing is spent.
        Die();
        Spawn(26);
        return;
      }
      launch();
    } else if (level == 2 && age == 180) {
      if (energy > 15) {
        Die();
        Spawn(27);
        return;
      }
      launch();
    } else if (level == 3 && age >= 120) {
      launch();
    }
  }
  if (word3 == 0 && (!held || (level > 1 && PlayerHurt()))) launch();
  if (word3 != 0) {
    vx = 10.0f;
    x += static_cast<float>(direction) * 10.0f;
  }
  ++age;
  if (level == 1 && !(state == ShotState::Flying && (!PlayerHurt() || word3 != 0))) {
    // A hit, or the player hurt while still charging: the charge is lost.
    energy -= 4;
    DieGivingBack();
    return;
  }
  if (word3 != 0 && !IsOnScreen()) {
    DieGivingBack();
    return;
  }
  Animate();
}

void CPlayerShot::Behaviour15() { Charge(1); }
void CPlayerShot::Behaviour26() { Charge(2); }
void CPlayerShot::Behaviour27() { Charge(3); }

// Option: hovers behind and above the player, flies to the nearest target
// on screen and dives at it, spending weapon 10's energy.
void CPlayerShot::Behaviour44() {
  BeginFrame();
  CPlayer& owner = ShotOwner();
  std::int32_t& energy = owner.energy[kOptionEnergy];
  float tx = 0.0f, ty = 0.0f;
  FindTarget(&tx, &ty);
  if (age == 0) {
    vx = vy = 0.0f;
    word3 = 0;
  }
  if (word3 == 0) {
    if (tx != 0.0f && ty != 0.0f && energy > 0) {
      word3 = 1;
      float1 = 0.0f;
    }
    SetAnimation(0);  // every hovering update: the hover shows its first frame
    direction = owner.direction;
    const float d = owner.x - static_cast<float>(direction) * 32.0f - x;
    if (std::fabs(d) > 10.0f) vx = Clamp8(d / 16.0f);
    const float e = owner.y - 64.0f - y;
    if (std::fabs(e) > 10.0f) vy = Clamp8(e / 16.0f);
  }
  if (word3 == 1) {
    if ((tx == 0.0f && ty == 0.0f) || energy <= 0) {
      SetAnimation(0);
      float1 = 0.0f;
      word3 = 0;
      return;
    }
    const float d = tx - static_cast<float>(direction) * 64.0f - x;
    if (std::fabs(d) > 10.0f) vx = Clamp8(d / 16.0f);
    if (std::fabs(ty - 64.0f - y) > 10.0f) vy = Clamp8((ty - 32.0f - y) / 16.0f);
    if (float1 > 60.0f && age % 10 == 0) {
      SetAnimation(1);  // each dive shot restarts the dive
      energy -= 1;
      g_World.SpawnPlayerShot(45, x + static_cast<float>(direction) * 10.0f, y + 2.0f, direction);
      g_World.PlaySE(se::kShotPlain);
    }
    float1 += 1.0f;
  }
  if (IsOnScreen() && owner.weapon == 10) {
    MoveByVelocity();
    ++age;
    Animate();
    return;
  }
  Die();
  owner.liveShots[kOptionCounter] = 0;
  EffectAt(0, x, y - 10.0f);
}
