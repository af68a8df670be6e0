// Curving, accelerating and homing shots: loops, stop-and-aim shots, turning
// circles, the boomerang, the delayed homer, the spiral, the homing blast and
// the turning shot.
#include <algorithm>
#include <cmath>

#include "engine/util/angles.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/objects/enemy_bullet.h"
#include "game/objects/player.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

int Rand(int n) { return static_cast<int>(Random() % static_cast<std::uint32_t>(n)); }

const CPlayer* Player() { return g_World.player.get(); }

// Degrees from (x, y) toward (tx, ty), pi taken as `pi`.
float Heading(float x, float y, float tx, float ty, float pi) {
  return angles::DegreesFromRadians(
      static_cast<float>(std::atan2(static_cast<double>(ty - y), static_cast<double>(tx - x))), pi);
}

}  // namespace

void CEnemyBullet::Behaviour03() {
  // A 60-frame loop on top of the firing velocity; word1 is the side it
  // loops to, chosen on its second frame.
  angle = static_cast<float>(-10 * age);
  if (age == 1) {
    const CPlayer* player = Player();
    word1 = player && player->x < x ? -1 : 1;
  }
  const float turn = static_cast<float>(6 * timer);
  x += CosDeg(turn) * 8.0f;
  y += SinDeg(turn) * 8.0f * static_cast<float>(word1);
  ++timer;
  Animate();
}

void CEnemyBullet::Behaviour04() {
  // Brakes, waits, then sets off at the player.
  FaceOnFirstFrame();
  if (timer >= 16 && timer <= 19) {
    vx *= 0.5f;
    vy *= 0.5f;
  }
  if (timer == 20) vx = vy = 0.0f;
  if (timer == 50) {
    SetVelocity(AimAtPlayerCentre(), 5.0f);
    FaceVelocity();
  }
  ++timer;
  Animate();
}

// Kinds 21 and 22: a circle flown at speed 4, 1 degree a frame.
void CEnemyBullet::TurningCircle(float turn) {
  if (age == 361) {
    Die();
    return;
  }
  FaceOnFirstFrame();
  angle += turn;
  SetVelocity(angle, 4.0f);
  if (OffScreen()) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour21() { TurningCircle(1.0f); }

void CEnemyBullet::Behaviour22() { TurningCircle(-1.0f); }

void CEnemyBullet::Behaviour24() {
  // Circles and sows slow kind-25 shots every 10 frames.
  FaceOnFirstFrame();
  angle -= 1.0f;
  SetVelocity(angle, 4.0f);
  if (age % 10 == 0) {
    word1 = Rand(20);
    Fire(8, 25, 1.0f, 4, angle + static_cast<float>(word1), 0.0f, 20.0f);
  }
  if (OffScreen()) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour25() {
  // Starts still and speeds up along its heading: word1 / 40 pixels a frame, up to 5.
  FaceOnFirstFrame();
  if (FirstFrame()) vx = vy = 0.0f;
  word1 = std::min(word1 + 1, 200);
  SetVelocity(angle, static_cast<float>(word1) * 0.025f);
  if (OffScreen()) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour32() {
  // float1: the heading; float2: the speed, falling from 9 to 2.
  FaceOnFirstFrame();
  if (FirstFrame()) {
    float1 = angle;
    float2 = 9.0f;
  }
  float2 = std::max(float2 - 0.15f, 2.0f);
  SetVelocity(float1, float2);
  Animate();
}

void CEnemyBullet::Behaviour26() {
  // A boomerang that follows its thrower's phase: 0 out, 1 or 2 back, 3 gone.
  // word1: the outward heading; word2: the speed in hundredths.
  if (FirstFrame()) {
    FaceVelocity();
    word1 = static_cast<std::int32_t>(angle);
    angle = 0.0f;
    word2 = 0;
    word3 = 0;
    vx = vy = 0.0f;
  }
  if (!parent) {
    Effect(0);
    Die();
    return;
  }
  const std::int32_t phase = parent->phase;
  if (phase == 0) {
    if (timer == 0) word2 = 500 + Rand(300);
    if (word2 >= 15) word2 -= 15;
    SetVelocity(static_cast<float>(word1), static_cast<float>(word2) * 0.01f);
  } else if (phase == 1 || phase == 2) {
    word2 = std::min(word2 + 20, 600);
    const float b = Heading(x, y, parent->x, parent->y - 24.0f, angles::kPi);
    const float speed = static_cast<float>(word2) * 0.01f;
    vx = CosDeg(b) * speed * static_cast<float>(direction);
    vy = SinDeg(b) * speed;
    if (parent->x - 30.0f < x && x < parent->x + 30.0f && parent->y - 30.0f < y && y < parent->y + 30.0f) {
      Effect(0);
      Die();
      return;
    }
  } else if (phase == 3) {
    Effect(0);
    Die();
    return;
  }
  ++timer;
  Animate();
}

void CEnemyBullet::Behaviour31() {
  // A delayed homer. float1 first counts its firing angle down a quarter a
  // frame, then timer counts 31 frames; then it turns toward the player
  // (float2) once and speeds up to 4. word1: 0 waiting, 2 homing.
  if (FirstFrame()) {
    FaceVelocity();
    float1 = angle;
    word1 = 0;
    timer = 0;
  }
  if (word1 == 0) {
    float1 -= 0.25f;
    if (float1 < 0.0f) {
      float1 = 0.0f;
      ++timer;
    }
    if (timer > 30) word1 = 1;
  }
  if (word1 == 1) {
    if (const CPlayer* player = Player()) float2 = Heading(x, y, player->x, player->y - 16.0f, angles::kAimPi);
    word1 = 2;
  }
  if (word1 == 2) {
    float1 = std::min(float1 + 0.5f, 4.0f);
    vx = CosDeg(float2) * float1 * static_cast<float>(direction);
    vy = SinDeg(float2) * float1;
  }
  Animate();
}

void CEnemyBullet::Behaviour53() {
  // A spiral: it circles a centre (float1, float2) that drifts 2 pixels a
  // frame toward where the player was (float0), its radius (word2) opening
  // to 150, and leaves a trail.
  if (FirstFrame()) {
    FaceVelocity();
    float1 = x;
    float2 = y;
    float3 = angle;
    word2 = 0;
    float0 = AimAtPlayerCentre();
  }
  word2 = std::min(word2 + 2, 150);
  float1 += CosDeg(float0) * 2.0f;
  float2 += SinDeg(float0) * 2.0f;
  const float around = static_cast<float>(3 * age) + float3;
  x = float1 + CosDeg(around) * static_cast<float>(word2);
  y = float2 + SinDeg(around) * static_cast<float>(word2);
  vx = vy = 0.0f;
  Fire(46, 52, 0.0f, 0, 0.0f);
  if (age >= 241) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour54() {
  // Flies at where the player stood when it was fired (float1, float2) and
  // bursts there.
  if (FirstFrame()) {
    FaceVelocity();
    if (const CPlayer* player = Player()) {
      float1 = player->x;
      float2 = player->y;
    }
    float3 = AimAtPlayerCentre();
  }
  SetVelocity(float3, 4.0f);
  if (float1 - 10.0f < x && x < float1 + 10.0f && float2 - 30.0f < y && y < float2 - 10.0f) {
    g_World.PlaySE(se::kExplosion);
    Fire(25, 33, 0.0f, 6, 0.0f);
    Die();
    return;
  }
  Fire(47, 52, 0.0f, 0, 0.0f);
  if (age % 2 == 0) Effect(2);
  if (age >= 241) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour55() {
  // Turns by a hundredth of its first heading each frame for 100 frames,
  // growing to half size.
  FaceVelocity();
  if (angle > 360.0f || angle < -360.0f) angle = static_cast<float>(static_cast<std::int32_t>(angle) % 360);
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  if (FirstFrame()) {
    scale = 0.0f;
    float1 = -angle;
  }
  if (scale < 0.5f) {
    scale += 0.05f;
  } else {
    scale = 0.5f;
  }
  if (age < 100) angle += std::fabs(float1) * 0.01f;
  SetVelocity(angle, 5.0f);
  if (age >= 241) {
    Die();
    return;
  }
  Animate();
}
