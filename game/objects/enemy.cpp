#include "game/objects/enemy.h"

#include "game/world/pattern.h"

CEnemy::CEnemy(const Pattern* p, std::int32_t id, float atX, float atY, std::int8_t facing, std::uint8_t back,
               CEnemy* owner)
    : parent(owner), spawnId(id) {
  SetPattern(const_cast<Pattern*>(p));
  SetAnimation(0);
  type = p ? p->kind : 0;
  x = atX;
  y = atY;
  direction = facing;
  behind = (p && (p->flags & kPatternBackLayer)) ? 1 : back;
  if (p) {
    width = p->width;
    height = p->height;
  }
}

CEnemy::~CEnemy() = default;

void CEnemy::Update() {}

void CEnemy::Move() {}

void CEnemy::Draw(float cameraX, float cameraY) {}

void CEnemy::DrawBehind(float cameraX, float cameraY) {}
