#include "game/objects/player_shot.h"

void CPlayerShot::Update() {}

void CPlayerShot::HitEnemies() {}

void CPlayerShot::Draw(float cameraX, float cameraY) {}
