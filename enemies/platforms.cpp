// Platforms and lifts.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> PlatformBehaviours() { return {}; }
