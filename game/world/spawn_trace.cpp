/*
 * Starts null; tests point it at a trace of their own.
 */
#include "game/world/spawn_trace.h"

SpawnTrace* g_SpawnTrace = nullptr;
