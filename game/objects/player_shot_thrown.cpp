// Thrown and exploding shots (accelerating shot, grenade, bombs, blasts,
// sparks, ring burst) and the drifting launchers that never hit themselves.
#include <algorithm>

#include "game/objects/player_shot.h"
#include "game/objects/player_shot_kinds.h"
#include "game/world/sound_ids.h"

namespace {

constexpr int kBlastPattern = 24;
constexpr int kSmallBlastPattern = 25;

// The accelerating shot's speed factor: slow for 10 frames, then faster
// until frame 20.
float AcceleratingFactor(std::int32_t age) {
  if (age < 10) return 0.2f;
  if (age <= 20) return 0.2f + static_cast<float>(age - 10) * 0.18f;
  return 2.0f;
}

}  // namespace

// Accelerating shot: bursts into a blast on a hit or at a wall.
void CPlayerShot::Behaviour04() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  ++age;
  if (HitWallStop()) state = ShotState::HasHit;
  if (state == ShotState::HasHit) {
    vx = 0.0f;
    SpawnAt(kBlastPattern, x + static_cast<float>(direction) * 32.0f, y);
    g_World.PlaySE(se::kExplosion);
    Die();  // the blast gives the counter back
    return;
  }
  vx = static_cast<float>(direction) * AcceleratingFactor(age) * 10.0f;
  x += vx;
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  Animate();
}

// Grenade: an arc that bursts on any contact.
void CPlayerShot::Behaviour14() {
  BeginFrame();
  if (age == 0) {
    vx = 5.0f;
    vy = -8.0f;
  }
  vy += 0.4f;
  ++age;
  const bool contact = HitWall() || HitCeiling() || ProbeFloor() != 0;
  if (state == ShotState::Flying && !contact) {
    if (IsOnScreen()) {
      MoveFacing();
      Animate();
    } else {
      DieGivingBack();
    }
    return;
  }
  Spawn(kSmallBlastPattern);
  g_World.PlaySE(se::kExplosion);
  Die();
}

// Bombs: four arcs thrown steeply forward, bursting silently.
void CPlayerShot::Bomb(float degrees) {
  BeginFrame();
  if (age == 0) {
    SetVelocity(degrees, 10.0f);
    vx *= static_cast<float>(direction);
  }
  vy += 0.4f;
  ++age;
  const bool contact = HitWall() || HitCeiling() || ProbeFloor() != 0;
  if (state == ShotState::Flying && !contact) {
    if (IsOnScreen()) {
      MoveByVelocity();
      Animate();
    } else {
      Die();
    }
    return;
  }
  g_World.SpawnPlayerShot(kSmallBlastPattern, x, y, direction);
  Die();
}

void CPlayerShot::Behaviour34() { Bomb(-80.0f); }
void CPlayerShot::Behaviour35() { Bomb(-70.0f); }
void CPlayerShot::Behaviour36() { Bomb(-60.0f); }
void CPlayerShot::Behaviour37() { Bomb(-50.0f); }

// Blast of the accelerating shot: grows for 45 frames, shrinks, and flickers.
void CPlayerShot::Behaviour24() {
  BeginFrame();
  if (age == 0) {
    scale = 0.0f;
    Effect(4);
  }
  scale = age < 45 ? std::min(scale + 0.1f, 1.0f) : std::max(scale - 0.1f, 0.0f);
  if (age % 2 == 0) {
    Effect(2);
    alpha = 255;
  } else {
    alpha = 128;
  }
  if (age > 55) {
    DieGivingBack();
    return;
  }
  ++age;
  Animate();
}

// Small blast of the grenade and the bombs.
void CPlayerShot::Behaviour25() {
  BeginFrame();
  scale = age < 30 ? std::min(scale + 0.05f, 0.5f) : std::max(scale - 0.05f, 0.0f);
  if (age % 2 == 0) {
    Effect(2);
    alpha = 255;
  } else {
    alpha = 128;
  }
  if (age > 40) {
    Die();
    return;
  }
  ++age;
  Animate();
}

// A spark the bouncer leaves behind.
void CPlayerShot::Behaviour23() {
  BeginFrame();
  if (age > 60) {
    Die();
    return;
  }
  ++age;
  Animate();
}

// Ring burst: turns at once into eight orbiters, 200 px ahead.
void CPlayerShot::Behaviour17() {
  BeginFrame();
  Die();
  const float atX = x + static_cast<float>(direction) * 200.0f;
  const float atY = y - 24.0f;
  const auto opposite = static_cast<std::int8_t>(-direction);
  for (int i = 0; i < 4; ++i) g_World.SpawnPlayerShotWithParam(30, atX, atY, direction, static_cast<float>(90 * i));
  for (int i = 0; i < 4; ++i)
    g_World.SpawnPlayerShotWithParam(30, atX, atY, opposite, static_cast<float>(360 + 90 * i));
}

// --- Drifting launchers (power 0) ---

// Launches the two launchers of drifters, then drifts slowly for 20 frames.
void CPlayerShot::Behaviour07() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  const float behind = x - static_cast<float>(direction) * 16.0f;
  if (age == 1) SpawnAt(21, behind, y + 16.0f);
  if (age == 4) SpawnAt(22, behind, y + 16.0f);
  Drift();
  x += vx * 0.1f;
  y += vy * 0.1f;
  if (IsOnScreen() && age < 21) {
    ++age;
    Animate();
  } else {
    DieGivingBack();
  }
}

void CPlayerShot::Launcher(std::int32_t spawnPhase, float drift) {
  BeginFrame();
  if (age % 6 == spawnPhase) {
    const float dy = static_cast<float>(RandomBelow(100)) * 0.1f;  // the first draw is the y offset
    const float dx = static_cast<float>(RandomBelow(100)) * 0.1f * static_cast<float>(direction);
    SpawnAt(20, x + dx, y - dy + 5.0f);
  }
  Drift();
  x += vx * drift;
  y += vy * drift;
  if (age > 120) {
    Die();
    return;
  }
  ++age;
  Animate();
}

void CPlayerShot::Behaviour21() { Launcher(1, 1.0f); }
void CPlayerShot::Behaviour22() { Launcher(5, 0.8f); }
