#include "game/objects/enemy_bullet.h"

void CEnemyBullet::Update() {}

void CEnemyBullet::Move() {}

void CEnemyBullet::Draw(float cameraX, float cameraY) {}
