#include "game/stage/stage_map.h"

// The camera's jobs: placing the object layer, restarts, scrolling, spawning
// and warps. They run on the map loaded by stage_map.cpp.

void CStageMap::PlaceObjects() {}

void CStageMap::Restart(float* x, float* y, bool keepIndex) {}
