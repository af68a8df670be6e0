#include "game/objects/enemy_bullet_list.h"

#include <memory>

#include "engine/util/math_tables.h"
#include "game/world/world.h"

void CEnemyBulletList::Spawn(std::int32_t patternIndex, float x, float y, float speed, float angle,
                             std::uint16_t damage, std::uint16_t kind, CEnemy* /*parent*/) {
  if (patternIndex < 0 || patternIndex >= CSpriteBank::kPatterns) return;
  Pattern* pattern = &g_World.enemyBulletBank.patterns[patternIndex];
  if (pattern->IsEmpty()) return;
  auto bullet = std::make_unique<CEnemyBullet>();
  bullet->SetPattern(pattern);
  bullet->SetAnimation(0);
  bullet->x = x;
  bullet->y = y;
  bullet->direction = 1;
  bullet->kind = kind;
  bullet->damage = damage;
  bullet->vx = CosDeg(angle) * speed;
  bullet->vy = SinDeg(angle) * speed;
  bullet->width = pattern->width;
  bullet->height = pattern->height;
  CLockGuard guard(lock);
  Append(std::move(bullet));
}

void CEnemyBulletList::UpdateAll() {
  Pass([&](CEnemyBullet& object) { object.Update(); });
}

void CEnemyBulletList::MoveAll() {
  Pass([&](CEnemyBullet& object) { object.Move(); });
}

void CEnemyBulletList::DrawAll(float cameraX, float cameraY) {
  Pass([&](CEnemyBullet& object) { object.Draw(cameraX, cameraY); });
}
