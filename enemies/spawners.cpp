// Spawners, props, traps and stage events.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> SpawnerBehaviours() { return {}; }
