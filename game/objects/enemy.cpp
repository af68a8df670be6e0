#include "game/objects/enemy.h"

void CEnemy::Update() {}

void CEnemy::Move() {}

void CEnemy::Draw(float cameraX, float cameraY) {}

void CEnemy::DrawBehind(float cameraX, float cameraY) {}
