// Steps shared by the shot routines: power, endings with the live-shot
// give-back, moves, spawns and the aims read from the held direction.
#include "game/objects/player_shot.h"
#include "game/objects/player_shot_kinds.h"
#include "game/world/merged_input.h"

namespace {

// Diagonal aim of the four-way shots: 8 * 0.71 across, -5.68 up.
constexpr float kDiagonal = 0.71f;
// The rise is 8 * 0.71 with up as negative y, and it is fixed, so the diagonal aim of AimFourWay
// rises 5.68 px per frame whatever speed is passed in.
constexpr float kDiagonalRise = -5.68f;

}  // namespace

void CPlayerShot::BeginFrame() {
  // A kind outside 0-45 takes kind 0's power, the same fallback Update uses for the routine.
  power = kind >= 0 && kind < kKinds ? kShotKinds[static_cast<std::size_t>(kind)].power : kShotKinds[0].power;
}

void CPlayerShot::Die() { Release(); }

void CPlayerShot::GiveBack() {
  const std::int32_t slot =
      kind >= 0 && kind < kKinds ? kShotKinds[static_cast<std::size_t>(kind)].slot : kShotKinds[0].slot;
  // Kinds whose slot is -1 (the swipe, drifters, bombs, sparks) have no live-shot counter to give
  // back.
  if (slot < 0) return;
  std::uint8_t& counter = ShotOwner().liveShots[slot];
  counter = static_cast<std::uint8_t>(counter - 1);  // wraps like the byte it is
}

void CPlayerShot::DieGivingBack() {
  GiveBack();
  Die();
}

// Returns true only in the bounced state, and callers then return at once: the shot keeps its last
// velocity until it leaves the screen.
bool CPlayerShot::FlyBackWhenBounced() {
  if (state != ShotState::Bounced) return false;
  MoveByVelocity();
  if (!IsOnScreen()) DieGivingBack();
  return true;
}

void CPlayerShot::MoveByVelocity() {
  x += vx;
  y += vy;
}

void CPlayerShot::MoveFacing() {
  x += static_cast<float>(direction) * vx;
  y += vy;
}

void CPlayerShot::SetVelocity(float degrees, float speed) {
  vx = CosDeg(degrees) * speed;
  vy = SinDeg(degrees) * speed;
}

void CPlayerShot::Effect(std::int32_t effectKind) { g_World.SpawnEffect(effectKind, x, y, direction); }

void CPlayerShot::EffectAt(std::int32_t effectKind, float atX, float atY) {
  g_World.SpawnEffect(effectKind, atX, atY, direction);
}

void CPlayerShot::EffectAngled(std::int32_t effectKind, float degrees) {
  g_World.SpawnEffectWithParam(effectKind, x, y, direction, degrees);
}

void CPlayerShot::Spawn(std::int32_t shotPattern) { SpawnAt(shotPattern, x, y); }

void CPlayerShot::SpawnAt(std::int32_t shotPattern, float atX, float atY) {
  g_World.SpawnPlayerShotWithParam(shotPattern, atX, atY, direction, 0.0f);
}

void CPlayerShot::Drift() {
  // Only on ages 0, 10, 20 and so on: vx becomes 3.0 to 8.9 px in the facing way and vy -0.5 to
  // -7.4 (upward); other frames keep the old velocity.
  if (age % 10 != 0) return;
  const float dir = static_cast<float>(direction);
  vx = (3.0f + static_cast<float>(RandomBelow(60)) * 0.1f) * dir;
  vy = -0.5f - static_cast<float>(RandomBelow(70)) * 0.1f;
}

void CPlayerShot::AimFourWay(float speed) {
  const MergedInput* input = ShotOwner().input;
  const std::int32_t v = input ? input->vertical : 0;
  const std::int32_t forward = input ? direction * input->horizontal : 0;
  const float dir = static_cast<float>(direction);
  // Nothing or down held (or no input) fires level; up without forward fires straight up; up with
  // forward fires diagonally.
  if (v >= 0) {
    vx = dir * speed;
    vy = 0.0f;
  } else if (forward < 1) {
    vx = 0.0f;
    vy = -speed;
  } else {
    vx = dir * speed * kDiagonal;
    vy = kDiagonalRise;
  }
}

float CPlayerShot::EightWayAngle() const {
  const MergedInput* input = ShotOwner().input;
  const std::int32_t v = input ? input->vertical : 0;
  const std::int32_t forward = input ? direction * input->horizontal : 0;
  // Up gives -90, or -45 with forward held; down gives 90, or 45 with forward; otherwise level, 0.
  if (v < 0) return forward >= 1 ? -45.0f : -90.0f;
  if (v > 0) return forward >= 1 ? 45.0f : 90.0f;
  return 0.0f;
}
