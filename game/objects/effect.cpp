#include "game/objects/effect.h"

void CEffect::Update() {}

void CEffect::Draw(float cameraX, float cameraY) {}
