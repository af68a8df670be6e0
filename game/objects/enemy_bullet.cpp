#include "game/objects/enemy_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/dx_draw.h"
#include "engine/util/math_tables.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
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

void CEnemyBullet::Draw(float cameraX, float cameraY) {
  if (!frame) return;
  frame->SetScale(direction < 0 ? -scale : scale, scale);
  if (frame->additive == 1) g_DXDraw.SetBlendMode(1);
  frame->SetAngle(angle);
  frame->SetColor(static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu);
  frame->Draw(x - cameraX, y - cameraY);
  if (frame->additive != 0) g_DXDraw.SetBlendMode(0);
}

void CEnemyBullet::FireFan(std::int32_t pattern, float dx, float dy, float radius, float centreAngle,
                           std::int32_t count, float step, float speed, std::uint16_t damageOfEach,
                           std::uint16_t kindOfEach) {
  float a = centreAngle - static_cast<float>(count - 1) * step / 2.0f;
  for (std::int32_t i = 0; i < count; ++i) {
    g_World.SpawnEnemyBullet(pattern, x + static_cast<float>(direction) * dx + CosDeg(a) * radius,
                             y + dy + SinDeg(a) * radius, speed, a, damageOfEach, kindOfEach);
    a += step;
  }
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
  // pi is taken as 3.1415 here, unlike FaceVelocity.
  return static_cast<float>(std::atan2(dy, dx)) * 180.0f / 3.1415f;
}

void CEnemyBullet::RunBehaviour() {
  switch (kind) {
    case 0:
      Behaviour00();
      break;
    case 1:
      Behaviour01();
      break;
    case 2:
      Behaviour02();
      break;
    case 3:
      Behaviour03();
      break;
    case 4:
      Behaviour04();
      break;
    case 5:
      Behaviour05();
      break;
    case 6:
      Behaviour06();
      break;
    case 7:
      Behaviour07();
      break;
    case 8:
      Behaviour08();
      break;
    case 9:
      Behaviour09();
      break;
    case 10:
      Behaviour10();
      break;
    case 11:
      Behaviour11();
      break;
    case 12:
      Behaviour12();
      break;
    case 13:
      Behaviour13();
      break;
    case 14:
      Behaviour14();
      break;
    case 15:
      Behaviour15();
      break;
    case 16:
      Behaviour16();
      break;
    case 17:
      Behaviour17();
      break;
    case 18:
      Behaviour18();
      break;
    case 19:
      Behaviour19();
      break;
    case 20:
      Behaviour20();
      break;
    case 21:
      Behaviour21();
      break;
    case 22:
      Behaviour22();
      break;
    case 23:
      Behaviour23();
      break;
    case 24:
      Behaviour24();
      break;
    case 25:
      Behaviour25();
      break;
    case 26:
      Behaviour26();
      break;
    case 27:
      Behaviour27();
      break;
    case 28:
      Behaviour28();
      break;
    case 29:
      Behaviour29();
      break;
    case 30:
      Behaviour30();
      break;
    case 31:
      Behaviour31();
      break;
    case 32:
      Behaviour32();
      break;
    case 33:
      Behaviour33();
      break;
    case 34:
      Behaviour34();
      break;
    case 35:
      Behaviour35();
      break;
    case 36:
      Behaviour36();
      break;
    case 37:
      Behaviour37();
      break;
    case 38:
      Behaviour38();
      break;
    case 39:
      Behaviour39();
      break;
    case 40:
      Behaviour40();
      break;
    case 41:
      Behaviour41();
      break;
    case 42:
      Behaviour42();
      break;
    case 43:
      Behaviour43();
      break;
    case 44:
      Behaviour44();
      break;
    case 45:
      Behaviour45();
      break;
    case 46:
      Behaviour46();
      break;
    case 47:
      Behaviour47();
      break;
    case 48:
      Behaviour48();
      break;
    case 49:
      Behaviour49();
      break;
    case 50:
      Behaviour50();
      break;
    case 51:
      Behaviour51();
      break;
    case 52:
      Behaviour52();
      break;
    case 53:
      Behaviour53();
      break;
    case 54:
      Behaviour54();
      break;
    case 55:
      Behaviour55();
      break;
    case 56:
      Behaviour56();
      break;
    case 57:
      Behaviour57();
      break;
    case 58:
      Behaviour58();
      break;
    case 59:
      Behaviour59();
      break;
    default:
      break;  // no routine: it flies on with its firing velocity
  }
}
