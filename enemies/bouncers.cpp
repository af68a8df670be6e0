// Bouncers, the bomb and pinned parts: 235, 236, 238, 239, 242, 246, 247.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> BouncerBehaviours() { return {}; }
