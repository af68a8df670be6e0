// Bombs, blasts and trails, and the emitters that release further bullets:
// fireworks, spinning emitters, the sky dropper and the floor crawlers.
#include <algorithm>

#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/objects/enemy_bullet.h"
#include "game/objects/player.h"
#include "game/stage/stage_map.h"
#include "game/world/sound_ids.h"
#include "game/world/world.h"

namespace {

int Rand(int n) { return static_cast<int>(Random() % static_cast<std::uint32_t>(n)); }

float ViewLeft() { return g_World.stageMap ? g_World.stageMap->viewX : 0.0f; }
float ViewTop() { return g_World.stageMap ? g_World.stageMap->viewY : 0.0f; }

// The blasts: they grow until `growUntil`, then shrink, flickering between
// full and half alpha with a spark every other frame, and end on their update
// at `lifetime`.
struct BlastSpec {
  int growUntil;
  float growStep;
  float largest;
  float shrinkStep;
  int lifetime;
};
enum BlastTable { kBlast, kSmallBlast };
constexpr BlastSpec kBlasts[] = {
    {40, 0.1f, 1.0f, 0.1f, 51},   // kinds 33 and 48
    {20, 0.05f, 0.5f, 0.1f, 31},  // kind 34
};

// Crawler speeds: kind 43 runs at 8, kind 44 at 4.
constexpr float kFastCrawler = 8.0f;
constexpr float kSlowCrawler = 4.0f;

}  // namespace

// --- Family 4: bombs, blasts and trails ---

void CEnemyBullet::Behaviour08() {
  // A lobbed bomb: it bounces off walls and bursts into a blast pillar on landing.
  if (FirstFrame()) vy = -10.0f;
  scale = 1.0f + 0.02f * static_cast<float>(Rand(10));
  if (HitWall()) vx = -vx;
  if (LandOnFloor() != 0) {
    g_World.PlaySE(se::kExplosion);
    Effect(4);
    Fire(25, 48, 0.0f, 5, -90.0f, 30.0f);
    Die();
    return;
  }
  vy = std::min(vy + 0.4f, 22.0f);
  Animate();
}

void CEnemyBullet::Behaviour36() {
  // A lobbed spinner: it slides down walls and bursts into a small blast.
  FaceOnFirstFrame();
  angle += static_cast<float>(15 * direction);
  vy += 0.35f;
  if (HitWall()) vx = 0.0f;
  if (LandOnFloor() != 0) {
    Fire(26, 34, 0.0f, 8, 0.0f);
    g_World.PlaySE(se::kExplosion);
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour50() {
  // A sticky bomb: word1 counts the frames since it stuck (1 when it sticks).
  FaceOnFirstFrame();
  if (word1 == 0) {
    if (StopTest()) {
      Effect(0);
      vx = vy = 0.0f;
      word1 = 1;
      return;
    }
  } else if (++word1 == 60) {
    Fire(25, 33, 0.0f, 6, 0.0f);
    g_World.PlaySE(se::kShotBouncer);
    Die();
    return;
  }
  Animate();
}

bool CEnemyBullet::Blast(int table) {
  const BlastSpec& spec = kBlasts[table];
  if (age == spec.lifetime) {
    Die();
    return false;
  }
  if (age < spec.growUntil) {
    scale = std::min(scale + spec.growStep, spec.largest);
  } else {
    scale = std::max(scale - spec.shrinkStep, 0.0f);
  }
  if (age % 2 == 0) {
    Effect(2);
    alpha = 255;
  } else {
    alpha = 128;
  }
  return true;
}

void CEnemyBullet::Behaviour33() {
  if (FirstFrame()) {
    scale = 0.0f;
    Effect(4);
  }
  if (Blast(kBlast)) Animate();
}

void CEnemyBullet::Behaviour48() {
  // A blast pillar: while on screen each piece stacks the next 50 pixels up.
  if (FirstFrame()) scale = 0.0f;
  if (!Blast(kBlast)) return;
  if (age == 5 && IsOnScreen()) {
    Fire(25, 48, 0.0f, 5, -90.0f, 50.0f);
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour34() {
  if (Blast(kSmallBlast)) Animate();
}

void CEnemyBullet::Behaviour37() {
  // A puff that shrinks away.
  if (age == 15) {
    Die();
    return;
  }
  if (FirstFrame()) scale = 1.0f;
  scale *= 0.85f;
  Animate();
}

void CEnemyBullet::Behaviour52() {
  // A trail piece fading out: 25 frames from full alpha.
  if (alpha < 11) {
    alpha = 0;
    Die();
    return;
  }
  alpha = static_cast<std::uint8_t>(alpha - 10);
  Animate();
}

void CEnemyBullet::Behaviour56() {
  // A bouncing bomb: one rebound at half speed, then it rolls to a stop and
  // bursts on its 62nd frame on the ground. 384 pixels below the view top
  // counts as ground. word1: frames on the ground; word3: rebounded.
  if (FirstFrame()) {
    FaceVelocity();
    word1 = 0;
    word3 = 0;
  }
  angle += static_cast<float>(15 * direction);
  vy += 0.35f;
  if (HitWall()) vx = 0.0f;
  if (ProbeFloor() == 0 && y - ViewTop() < 384.0f) {
    Animate();
    return;
  }
  if (word3 == 0) {
    vy = -vy * 0.5f;
    word3 = 1;
    return;
  }
  vy = 0.0f;
  if (vx > 0.0f) {
    vx = std::max(vx - 0.3f, 0.0f);
  } else if (vx < 0.0f) {
    vx = std::min(vx + 0.3f, 0.0f);
  }
  if (word1 > 60) {
    Fire(25, 33, 0.0f, 6, 0.0f);
    g_World.PlaySE(se::kExplosion);
    Die();
    return;
  }
  ++word1;
  Animate();
}

// --- Family 5: emitters ---

void CEnemyBullet::Behaviour15() {
  // A firework: every 5 frames a burst of nine at a random point within 60
  // pixels; it ends after its burst at age 30.
  if (age % 5 == 0) {
    const int ox = Rand(120) - 60;
    const int oy = Rand(120) - 60;
    const float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    g_World.SpawnEffect(0, x + fx, y + fy, direction);
    for (int i = 0; i < 9; ++i) {
      const float heading = static_cast<float>(Rand(360));
      FireFan(1, fx * static_cast<float>(direction), fy, 10.0f, heading, 1, 0.0f, 4.0f, 4, 0);
    }
  }
  if (age == 30) {
    Die();
    return;
  }
  Animate();
}

// Kinds 18 and 19: spin `turn` degrees a frame, shoot along the sprite from
// age 61 to 179 every 5 frames, then shrink away.
void CEnemyBullet::SpinningEmitter(float turn) {
  FaceOnFirstFrame();
  angle += turn;
  if (age % 5 == 0 && age >= 61 && age < 180) Fire(18, 0, 4.0f, 4, angle, 0.0f, 20.0f);
  if (age >= 180) {
    if (scale <= 0.05f) {
      Die();
      return;
    }
    scale -= 0.05f;
  }
  Animate();
}

void CEnemyBullet::Behaviour18() { SpinningEmitter(5.0f); }

void CEnemyBullet::Behaviour19() { SpinningEmitter(-5.0f); }

void CEnemyBullet::Behaviour27() {
  // Sows kind-25 shots every 20 frames and bounces once off the first tile
  // or screen edge. word1: bounced; word2: its aim offset.
  FaceOnFirstFrame();
  if (FirstFrame()) {
    word1 = 0;
    word2 = Rand(30);
  }
  if (age % 20 == 0) Fire(8, 25, 1.0f, 4, angle + static_cast<float>(word2) - 15.0f, 0.0f, 20.0f);
  if (word1 == 0) {
    if (HitWall()) {
      word1 = 1;
      vx = -vx;
      return;
    }
    if (HitCeiling() || ProbeFloor() != 0 || OffScreen()) {
      word1 = 1;
      vy = -vy;
      return;
    }
  }
  Animate();
}

void CEnemyBullet::Behaviour28() {
  // Waits for its firer's signal (counter2 1), then most likely turns into a
  // slow shot at its own random heading (word1).
  FaceOnFirstFrame();
  if (FirstFrame()) word1 = Rand(360);
  if (parent && parent->counter2 == 1 && Rand(100) < 90) {
    Fire(17, 0, 2.0f, 4, static_cast<float>(word1));
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour51() {
  // Leaves a trail; after twice its firer's timer2 frames it stops and
  // accelerates toward the player's side. word1: the wait, word2: frames,
  // word3: turned.
  FaceOnFirstFrame();
  if (FirstFrame()) {
    word1 = parent ? parent->timer2 : 0;
    word2 = 0;
    word3 = 0;
  }
  Fire(44, 52, 0.0f, 0, 0.0f);
  ++word2;
  if (word2 > 2 * word1) {
    if (word3 == 0) {
      vx = vy = 0.0f;
      const CPlayer* player = g_World.player.get();
      direction = player && player->x < x ? -1 : 1;
      word3 = 1;
    }
    vx += 0.5f * static_cast<float>(direction);
  }
  if (OffScreen()) {
    Die();
    return;
  }
  Animate();
}

void CEnemyBullet::Behaviour40() {
  // A sky dropper: once above the view it parks, and 120 frames later drops
  // a shot from straight above the player. word1: parked.
  if (FirstFrame()) {
    FaceVelocity();
    word1 = 0;
  }
  if (y - ViewTop() < -64.0f && word1 == 0) {
    timer = 0;
    word1 = 1;
    vx = vy = 0.0f;
  }
  if (word1 == 1 && timer == 120) {
    const CPlayer* player = g_World.player.get();
    const float heading = static_cast<float>(70 + Rand(40));
    g_World.SpawnEnemyBullet(54, player ? player->x : x, y, 1.0f, heading, 6, 58);
  }
  if (timer < 251) {
    ++timer;
    Animate();
    return;
  }
  Die();
}

// Kinds 43 and 44: they fall, then run along floors toward the half of the
// view they were not born in, drop off ledges and die at walls.
void CEnemyBullet::Crawler(float speed) {
  if (FirstFrame()) {
    direction = x - ViewLeft() < 256.0f ? 1 : -1;
    angle = 0.0f;
    vx = 0.0f;
    vy = speed;
  }
  if (age % 3 == 0) g_World.SpawnEffectWithParam(17, x, y, direction, 0.0f);
  const float run = static_cast<float>(direction) * speed;
  if (static_cast<float>(direction) * vx > 0.0f && vy == 0.0f) {
    const bool wall = HitWall();
    vy = speed;
    vx = 0.0f;
    if (wall) {
      if (ProbeFloor() != 0) {
        Die();
        return;
      }
    } else if (ProbeFloor() != 0) {
      vy = 0.0f;
      vx = run;
    }
  }
  if (vx == 0.0f && vy > 0.0f && ProbeFloor() != 0) {
    vy = 0.0f;
    vx = run;
  }
  Animate();
}

void CEnemyBullet::Behaviour43() { Crawler(kFastCrawler); }

void CEnemyBullet::Behaviour44() { Crawler(kSlowCrawler); }
