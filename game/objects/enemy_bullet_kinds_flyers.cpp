// Straight and simple flyers, and shots that end on tiles or off screen.
// Unless a routine says otherwise a bullet faces its velocity on its first
// frame and steps its animation at the end of every frame it lives through.
#include <algorithm>

#include "engine/util/math_tables.h"
#include "game/objects/enemy_bullet.h"
#include "game/stage/stage_map.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

// A fresh draw from the game's generator, 0 to n - 1, as a signed number so
// offsets such as Rand(120) - 60 may go negative.
int Rand(int n) { return static_cast<int>(Random() % static_cast<std::uint32_t>(n)); }

float ViewTop() { return g_World.stageMap ? g_World.stageMap->viewY : 0.0f; }

// Kind 14's first slope: each test draws afresh, so the shares are not
// fractions of one roll. The last entry is the fall-through.
struct SlopeStep {
  int below;     // Random() % 100 < below picks `vy` ...
  bool atLeast;  // ... or, when set, Random() % 100 >= below does
  float vy;
};
constexpr SlopeStep kSlopes[] = {{20, false, 0.0f}, {25, false, 0.75f}, {33, false, -1.5f}, {50, true, -0.75f}};
constexpr float kLastSlope = -2.25f;

}  // namespace

// --- Family 1: straight and simple flyers ---

void CEnemyBullet::Behaviour00() {
  FaceOnFirstFrame();
  Animate();
}

void CEnemyBullet::Behaviour02() {
  FaceOnFirstFrame();
  if (age == 1) {
    const float depth = y - ViewTop();
    if (depth < 0.0f || depth > 480.0f) {
      Die();
      return;
    }
  }
  Animate();
}

void CEnemyBullet::Behaviour05() {
  angle = static_cast<float>(10 * age);
  vy = std::min(vy + 0.1f, 24.0f);
  Animate();
}

void CEnemyBullet::Behaviour06() {
  angle = static_cast<float>(10 * age);
  Animate();
}

void CEnemyBullet::Behaviour07() {
  if (age == 2) {
    Die();
    return;
  }
  FaceOnFirstFrame();
  Animate();
}

void CEnemyBullet::Behaviour09() {
  FaceOnFirstFrame();
  scale = 2.0f;
  Animate();
}

void CEnemyBullet::Behaviour10() {
  FaceOnFirstFrame();
  scale = 3.0f;
  vy = SinDeg(static_cast<float>(6 * age)) * 8.0f;
  Animate();
}

void CEnemyBullet::Behaviour45() {
  if (FirstFrame()) vy -= 0.75f;
  FaceVelocity();
  vy += 0.01f;
  Animate();
}

void CEnemyBullet::Behaviour46() {
  FaceOnFirstFrame();
  vy += 0.45f;
  Animate();
}

void CEnemyBullet::Behaviour47() {
  FaceOnFirstFrame();
  if (age % 5 == 0) Effect(23);
  Animate();
}

void CEnemyBullet::Behaviour49() {
  // word1: the side it sways to.
  if (FirstFrame()) {
    word1 = Rand(100) >= 50 ? -1 : 1;
    vy = vy * 0.01f * static_cast<float>(75 + Rand(75));
  }
  FaceVelocity();
  vx += SinDeg(static_cast<float>(age)) * 0.02f * static_cast<float>(word1);
  Animate();
}

void CEnemyBullet::Behaviour57() {
  // float1, float2: the firing velocity; it bobs around float2.
  if (FirstFrame()) {
    float1 = vx;
    float2 = vy;
  }
  angle = static_cast<float>(10 * age);
  vy = float2 + SinDeg(static_cast<float>(10 * age)) * 10.0f;
  Animate();
}

void CEnemyBullet::Behaviour58() {
  if (age >= 1001) {
    Effect(0);
    Die();
    return;
  }
  FaceOnFirstFrame();
  scale = 3.0f;
  if (age % 2 == 0) Effect(25);
  Animate();
}

void CEnemyBullet::Behaviour59() {
  if (age == 90) {
    Die();
    return;
  }
  scale = 1.5f + 0.5f * SinDeg(static_cast<float>(6 * age));
  if (age % 60 == 0) g_World.PlaySE(se::kPulse);
  Animate();
}

// --- Family 2: shots that end on tiles or off screen ---

// Kinds 1 and 16: a tile ends it in a puff.
void CEnemyBullet::StraightShotEndingOnTiles() {
  FaceOnFirstFrame();
  if (StopTest()) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour01() { StraightShotEndingOnTiles(); }

void CEnemyBullet::Behaviour16() { StraightShotEndingOnTiles(); }

void CEnemyBullet::Behaviour41() {
  FaceOnFirstFrame();
  if (age % 2 == 0) Effect(18);
  if (StopTest()) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour11() {
  FaceOnFirstFrame();
  if (age % 5 == 0) Effect(0);
  if (StopTest()) {
    Effect(0);
    Fire(14, 12, 6.0f, 0, 180.0f);
    Fire(14, 12, 6.0f, 0, 0.0f);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour12() {
  FaceOnFirstFrame();
  if (age % 10 == 0) {
    Effect(0);
    Fire(13, 13, 0.0f, 5, 0.0f, 4.0f);
  }
  if (HitWallStop()) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour13() {
  // A mine: it hangs with its sprite turned down, drops at age 120 and
  // bursts on the first contact after age 125.
  if (FirstFrame()) angle = 90.0f;
  if (age == 120) SetVelocity(90.0f, 6.0f);
  if (StopTest() && age > 125) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour14() {
  // Creeps along a random slope, then darts ahead at age 30.
  const bool left = angle == 180.0f;
  if (FirstFrame()) {
    FaceVelocity();
    float slope = kLastSlope;
    for (const SlopeStep& step : kSlopes) {
      const int roll = Rand(100);
      if (step.atLeast ? roll >= step.below : roll < step.below) {
        slope = step.vy;
        break;
      }
    }
    vy = slope;
    vx = angle == 180.0f ? -1.0f : 1.0f;
  } else if (age == 30) {
    vx = left ? -7.0f : 7.0f;
    vy = 0.0f;
  }
  if (HitWallStop()) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour20() {
  FaceOnFirstFrame();
  const float sign = angle == 180.0f ? -1.0f : 1.0f;
  if (age == 20) vx = sign;
  if (age == 60) vx = 8.0f * sign;
  if (StopTest()) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour23() {
  FaceOnFirstFrame();
  if (HitWallStop()) {
    // Slides along the wall with what is left of its velocity.
    FaceVelocity();
    return;
  }
  if (HitCeilingPush() || LandOnFloor() != 0 || OffScreen()) {
    Effect(0);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour29() {
  if (FirstFrame()) angle = 0.0f;
  direction = vx > 0.0f ? 1 : -1;
  if (StopTest() || OffScreen()) {
    Fire(23, 30, 1.5f, 4, static_cast<float>(60 + Rand(60)));
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour30() {
  FaceOnFirstFrame();
  angle = 0.0f;
  if (HitWall()) vx = -vx;
  if (LandOnFloor() != 0) {
    g_World.SpawnEffectWithParam(0, x, y, direction, 0.0f);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour35() {
  FaceOnFirstFrame();
  if (StopTest() || OffScreen()) {
    Fire(25, 33, 0.0f, 8, 0.0f);
    g_World.PlaySE(se::kExplosion);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour38() {
  FaceOnFirstFrame();
  if (StopTest()) {
    Fire(28, 37, 0.0f, 0, 0.0f);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour39() {
  FaceOnFirstFrame();
  if (StopTest() || OffScreen()) {
    Effect(0);
    for (int i = 0; i < 2; ++i) Fire(29, 1, 4.0f, 4, static_cast<float>(40 + Rand(100)));
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour42() {
  FaceOnFirstFrame();
  if (HitWallStop() || OffScreen()) {
    g_World.PlaySE(se::kShotCrawlers);
    Effect(0);
    const float heading = angle == 0.0f ? 0.0f : 90.0f;
    Fire(31, 43, 4.0f, 5, heading);
    Fire(31, 44, 4.0f, 5, heading);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour17() {
  // A bouncer: it splits into a kind-16 shot mirrored off what it hit.
  FaceOnFirstFrame();
  if (HitWallStop()) {
    Fire(17, 16, 4.0f, 4, 180.0f - angle);
    Die();
    return;
  }
  if (HitCeilingPush() || LandOnFloor() != 0 || OffScreen()) {
    Fire(17, 16, 4.0f, 4, -angle);
    Die();
    return;
  }
  Animate();
}
