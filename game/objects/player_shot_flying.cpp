// Shots that fly: those that end on a hit (plain, scatter, homing, eight-way,
// drifter, dive, slowing) and those that pierce (thrust, spiral, spread,
// roller, bouncer, sticking shot, meteors, boomerang).
#include <algorithm>
#include <cmath>

#include "engine/util/angles.h"
#include "game/objects/player_shot.h"
#include "game/objects/player_shot_kinds.h"

// --- Ending on a hit ---

// Plain shot.
void CPlayerShot::Behaviour00() {
  BeginFrame();
  ++age;
  if (FlyBackWhenBounced()) return;
  if (state == ShotState::HasHit) {
    Effect(7);
    DieGivingBack();
    return;
  }
  vx = static_cast<float>(direction) * 10.0f;
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  MoveByVelocity();
  Animate();
}

// Scatter shot: a random heading within 10 degrees of level.
void CPlayerShot::Behaviour05() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (age == 0) {
    word3 = RandomBelow(20) - 10;
    SetVelocity(static_cast<float>(word3), 10.0f);
    angle = static_cast<float>(word3 * direction);
  }
  if (state == ShotState::HasHit) {
    DieGivingBack();
    EffectAngled(9, static_cast<float>(direction) * angle);
    return;
  }
  MoveFacing();
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  ++age;
  Animate();
}

// Homing spinner: flies level and turns once, straight up or down, when it
// passes above or below the nearest target.
void CPlayerShot::Behaviour11() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  float tx = 0.0f, ty = 0.0f;
  FindTarget(&tx, &ty);
  if (age == 0) {
    word3 = 0;
    vx = 7.0f;
  }
  ++age;
  angle += static_cast<float>(direction) * 10.0f;
  if (state == ShotState::HasHit) {
    DieGivingBack();
    Effect(0);
    return;
  }
  if (tx - 10.0f < x && x < tx + 10.0f && word3 == 0) {
    vx = 0.0f;
    word3 = 1;
    vy = y < ty ? 7.0f : -7.0f;
  }
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  MoveFacing();
  Animate();
}

// Eight-way shot.
void CPlayerShot::Behaviour16() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (age == 0) {
    word5 = static_cast<std::int32_t>(EightWayAngle());
    SetVelocity(static_cast<float>(word5), 10.0f);
  }
  angle = static_cast<float>(word5 * direction);
  ++age;
  if (state == ShotState::HasHit) {
    DieGivingBack();
    EffectAngled(11, static_cast<float>(word5));
    return;
  }
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  MoveFacing();
  Animate();
}

// Drifter: wanders forward and up in random steps for 120 frames.
void CPlayerShot::Behaviour20() {
  BeginFrame();
  if (state != ShotState::Flying) {
    Die();
    return;
  }
  Drift();
  MoveByVelocity();
  if (age > 120) {
    Die();
    return;
  }
  ++age;
  Animate();
}

// The option's dive: five frames down and forward.
void CPlayerShot::Behaviour45() {
  BeginFrame();
  ++age;
  if (FlyBackWhenBounced()) return;
  if (state == ShotState::HasHit) {
    Die();
    return;
  }
  vx = static_cast<float>(direction) * 12.0f;
  vy = 12.0f;
  if (IsOnScreen() && age < 11) {
    MoveByVelocity();
    Animate();
    ++age;
  } else {
    Die();
  }
}

// Slowing shot: after a hit or bounce it crawls for five frames and vanishes.
void CPlayerShot::Behaviour06() {
  BeginFrame();
  if (word1 >= 5) {
    Die();
    return;
  }
  if (state != ShotState::Flying) {
    vx = static_cast<float>(direction) * 0.5f;
    // Its fifth slow frame is its last, whatever its age (one ending only).
    if (++word1 >= 5) {
      Die();
      return;
    }
  } else {
    vx = static_cast<float>(direction) * 8.5f;
  }
  x += vx;
  if (age < 121) {
    ++age;
    Animate();
  } else {
    DieGivingBack();
  }
}

// --- Piercing ---

// Thrust: a short stab that slows from 18 px per frame.
void CPlayerShot::Behaviour03() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  ++age;
  if (IsOnScreen() && age < 9) {
    vx = static_cast<float>(direction) * static_cast<float>(20 - 2 * age);
    x += vx;
    Animate();
  } else {
    DieGivingBack();
  }
}

// Spiral shot: flies along its spawn angle at 20 px per frame.
void CPlayerShot::Behaviour39() {
  BeginFrame();
  SetVelocity(angle, 20.0f);
  ++age;
  MoveByVelocity();
  if (!IsOnScreen() && age > 60) {
    Die();
    return;
  }
  Animate();
}

void CPlayerShot::Spread(std::int32_t degrees) {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (age == 0) {
    word3 = degrees;
    SetVelocity(static_cast<float>(word3), 10.0f);
  }
  angle = static_cast<float>(word3 * direction);
  if (age > 7) EffectAngled(16, angle);
  ++age;
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  MoveFacing();
  Animate();
}

void CPlayerShot::Behaviour40() { Spread(9); }
void CPlayerShot::Behaviour41() { Spread(-9); }
void CPlayerShot::Behaviour42() { Spread(16); }
void CPlayerShot::Behaviour43() { Spread(-16); }

// Roller: rolls forward hopping on every landing until a wall or 180 frames.
void CPlayerShot::Behaviour01() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  vx = 2.0f * static_cast<float>(direction);
  angle += 3.0f * static_cast<float>(direction);
  if (age % 5 == 0) Effect(8);
  if (HitWallStop() || age > 180) {
    Effect(0);
    DieGivingBack();
    return;
  }
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  HitCeilingPush();
  if (LandOnFloor() != 0) {
    vy = -10.0f;
  } else {
    vy += 0.5f;
  }
  MoveByVelocity();
  ++age;
  Animate();
}

// Bouncer: the diagonal shot rebounds off two tiles, then flies through.
void CPlayerShot::Behaviour02() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (word2 < 2) {
    bool contact = false;
    if (HitWall()) {
      vx = -vx;
      direction = static_cast<std::int8_t>(-direction);
      contact = true;
    } else if (HitCeiling() || ProbeFloor() != 0) {
      vy = -vy;
      word3 = -word3;
      contact = true;
    }
    if (contact) ++word2;
  }
  if (age == 0) {
    AimFourWay(8.0f);
    if (vy == 0.0f) {
      word3 = 0;  // level
      word2 = 2;
    } else if (vx == 0.0f) {
      word3 = -90;  // up
      word2 = 2;
    } else {
      word3 = -45;  // diagonal: bounces
    }
  }
  if (age % 6 == 0) {
    Spawn(23);
    EffectAngled(10, static_cast<float>(word3 * direction));
  }
  MoveByVelocity();
  if (!IsOnScreen() && age > 100) {
    DieGivingBack();
    return;
  }
  ++age;
  Animate();
}

// Sticking shot: stops at the first wall, ceiling and floor it meets, then
// ignores tiles.
void CPlayerShot::Behaviour19() {
  BeginFrame();
  if (word2 < 3) {
    if (HitWallStop()) ++word2;
    if (HitCeilingPush()) ++word2;
    if (LandOnFloor() != 0) ++word2;
  }
  if (age % 5 == 0) Effect(0);
  if (age == 0) AimFourWay(8.0f);
  MoveByVelocity();
  if (age > 180) {
    Die();
    return;
  }
  ++age;
  Animate();
}

// Meteor: falls from 300 px behind and above through floors, sparking once
// it has touched one.
void CPlayerShot::Behaviour08() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (ProbeFloor() != 0) state = ShotState::HasHit;
  if (state != ShotState::Flying && age % 5 == 0) Effect(0);
  if (age == 0) {
    x -= static_cast<float>(direction) * 300.0f;
    y -= 300.0f;
  }
  vx = static_cast<float>(direction) * 8.0f;
  vy = 12.0f;
  MoveByVelocity();
  if (!IsOnScreen()) {
    DieGivingBack();
    return;
  }
  ++age;
  Animate();
}

// Meteor shower: falls until it meets a floor or an enemy, then hangs there
// scattering sparks for 20 frames.
void CPlayerShot::Behaviour18() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  if (age == 0) word3 = 0;
  if (ProbeFloor() != 0 || state == ShotState::HasHit) word3 = 20;
  if (word3 < 1) {
    vx = static_cast<float>(direction) * 8.0f;
    vy = 12.0f;
  } else {
    if (age % 3 == 0) {
      const float dy = static_cast<float>(RandomBelow(60) - 30);  // the first draw is the y offset
      const float dx = static_cast<float>(RandomBelow(60) - 30);
      EffectAt(0, x + dx, y + dy);
    }
    --word3;
  }
  if (age % 2 == 0) Effect(18);
  MoveByVelocity();
  if (age > 60) {
    DieGivingBack();
    return;
  }
  ++age;
  Animate();
}

// Boomerang: flies out along the eight-way aim slowing to a stop, waits, then
// homes back at up to 10 px per frame until the player catches it.
void CPlayerShot::Behaviour12() {
  BeginFrame();
  if (FlyBackWhenBounced()) return;
  const CPlayer& owner = ShotOwner();
  if (age == 0) {
    word3 = 0;
    word4 = 1000;
    word5 = static_cast<std::int32_t>(EightWayAngle());
  }
  if (word3 < 45) {
    ++word3;
    word4 = std::max(word4 - 30, 0);
    SetVelocity(static_cast<float>(word5), static_cast<float>(word4) * 0.01f);
  }
  if (word3 == 45) {
    word4 = std::clamp(word4 + 30, -1000, 1000);
    const float bearing = angles::DegreesFromRadians(static_cast<float>(std::atan2(owner.y - 24.0f - y, owner.x - x)));
    const float speed = static_cast<float>(word4) * 0.01f;
    vx = CosDeg(bearing) * static_cast<float>(direction) * speed;
    vy = SinDeg(bearing) * speed;
    const float dx = x - owner.x, dy = y - owner.y;
    if (-10.0f < dx && dx < 10.0f && -34.0f < dy && dy < -14.0f) {
      DieGivingBack();  // caught
      return;
    }
  }
  if (age % 4 == 0) EffectAngled(15, angle);
  ++age;
  angle += static_cast<float>(direction) * 10.0f;
  MoveFacing();
  Animate();
}
