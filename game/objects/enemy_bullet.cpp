#include "game/objects/enemy_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/util/angles.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/objects/kind_routines.h"
#include "game/objects/player.h"
#include "game/objects/shot_fan.h"
#include "game/world/pattern.h"
#include "game/world/world.h"

CEnemyBullet::CEnemyBullet(const Pattern* p, float atX, float atY, float speed, float firingAngle,
                           std::uint16_t hitPoints, std::uint16_t behaviour, CEnemy* firer)
    : parent(firer), damage(static_cast<std::int16_t>(hitPoints)), kind(static_cast<std::int16_t>(behaviour)) {
  if (parent) parent->bullets.push_back(this);
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  x = atX;
  y = atY;
  direction = 1;
  vx = CosDeg(firingAngle) * speed;
  vy = SinDeg(firingAngle) * speed;
  angle = 0.0f;  // behaviours that want the sprite turned face their velocity
  scale = 1.0f;
  alpha = 255;
  if (p) {
    width = p->width;
    height = p->height;
  }
}

CEnemyBullet::~CEnemyBullet() {
  if (!parent) return;
  auto& list = parent->bullets;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CEnemyBullet::Update() {
  // Bullets are culled around the player, not the view.
  if (const CPlayer* player = g_World.player.get()) {
    if (std::fabs(x - player->x) > kCullX || std::fabs(y - player->y) > kCullY) {
      Release();
      return;
    }
  }
  RunBehaviour();
  ++age;
}

void CEnemyBullet::Move() {
  x += vx;
  y += vy;
}

void CEnemyBullet::Draw(float cameraX, float cameraY) { DrawFrame(cameraX, cameraY); }

void CEnemyBullet::FireFan(std::int32_t pattern, float dx, float dy, float radius, float centreAngle,
                           std::int32_t count, float step, float speed, std::uint16_t damageOfEach,
                           std::uint16_t kindOfEach) {
  ForEachFanShot(*this, dx, dy, radius, centreAngle, count, step, [&](float shotX, float shotY, float heading) {
    g_World.SpawnEnemyBullet(pattern, shotX, shotY, speed, heading, damageOfEach, kindOfEach);
  });
}

void CEnemyBullet::Effect(std::int32_t k) { g_World.SpawnEffect(k, x, y, direction); }

void CEnemyBullet::Fire(std::int32_t pattern, std::uint16_t kindOfShot, float speed, std::uint16_t damageOfShot,
                        float heading, float above, float radius) {
  FireFan(pattern, 0.0f, -above, radius, heading, 1, 0.0f, speed, damageOfShot, kindOfShot);
}

void CEnemyBullet::SetVelocity(float angleDegrees, float speed) {
  vx = CosDeg(angleDegrees) * speed;
  vy = SinDeg(angleDegrees) * speed;
}

bool CEnemyBullet::StopTest() { return HitWallStop() || HitCeilingPush() || LandOnFloor() != 0; }

float CEnemyBullet::AimAtPlayerCentre() const {
  const CPlayer* player = g_World.player.get();
  if (!player) return 0.0f;
  const float targetY = player->y - static_cast<float>(player->height / 2);
  const double dy = static_cast<double>(targetY - (y - 16.0f));
  const double dx = static_cast<double>(player->x - x);
  // The aims' short pi, unlike FaceVelocity.
  return angles::DegreesFromRadians(static_cast<float>(std::atan2(dy, dx)), angles::kAimPi);
}

const CEnemyBullet::Routine CEnemyBullet::kRoutines[kKinds] = {
    &CEnemyBullet::Behaviour00, &CEnemyBullet::Behaviour01, &CEnemyBullet::Behaviour02, &CEnemyBullet::Behaviour03,
    &CEnemyBullet::Behaviour04, &CEnemyBullet::Behaviour05, &CEnemyBullet::Behaviour06, &CEnemyBullet::Behaviour07,
    &CEnemyBullet::Behaviour08, &CEnemyBullet::Behaviour09, &CEnemyBullet::Behaviour10, &CEnemyBullet::Behaviour11,
    &CEnemyBullet::Behaviour12, &CEnemyBullet::Behaviour13, &CEnemyBullet::Behaviour14, &CEnemyBullet::Behaviour15,
    &CEnemyBullet::Behaviour16, &CEnemyBullet::Behaviour17, &CEnemyBullet::Behaviour18, &CEnemyBullet::Behaviour19,
    &CEnemyBullet::Behaviour20, &CEnemyBullet::Behaviour21, &CEnemyBullet::Behaviour22, &CEnemyBullet::Behaviour23,
    &CEnemyBullet::Behaviour24, &CEnemyBullet::Behaviour25, &CEnemyBullet::Behaviour26, &CEnemyBullet::Behaviour27,
    &CEnemyBullet::Behaviour28, &CEnemyBullet::Behaviour29, &CEnemyBullet::Behaviour30, &CEnemyBullet::Behaviour31,
    &CEnemyBullet::Behaviour32, &CEnemyBullet::Behaviour33, &CEnemyBullet::Behaviour34, &CEnemyBullet::Behaviour35,
    &CEnemyBullet::Behaviour36, &CEnemyBullet::Behaviour37, &CEnemyBullet::Behaviour38, &CEnemyBullet::Behaviour39,
    &CEnemyBullet::Behaviour40, &CEnemyBullet::Behaviour41, &CEnemyBullet::Behaviour42, &CEnemyBullet::Behaviour43,
    &CEnemyBullet::Behaviour44, &CEnemyBullet::Behaviour45, &CEnemyBullet::Behaviour46, &CEnemyBullet::Behaviour47,
    &CEnemyBullet::Behaviour48, &CEnemyBullet::Behaviour49, &CEnemyBullet::Behaviour50, &CEnemyBullet::Behaviour51,
    &CEnemyBullet::Behaviour52, &CEnemyBullet::Behaviour53, &CEnemyBullet::Behaviour54, &CEnemyBullet::Behaviour55,
    &CEnemyBullet::Behaviour56, &CEnemyBullet::Behaviour57, &CEnemyBullet::Behaviour58, &CEnemyBullet::Behaviour59};

// A kind without a routine flies on with its firing velocity.
void CEnemyBullet::RunBehaviour() { RunKindRoutine(*this, kRoutines, kind, nullptr); }
