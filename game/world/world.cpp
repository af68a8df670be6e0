#include "game/world/world.h"

void CWorld::SetRenderStates() {}

bool CWorld::Load() { return true; }

void CWorld::Release() {}
