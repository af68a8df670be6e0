// Boss objects 248-262.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> LateBossObjectBehaviours() { return {}; }
