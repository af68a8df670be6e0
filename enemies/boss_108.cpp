// Stage boss 108.
// No routines yet: these types run nothing.
#include "enemies/families.h"

std::span<const BehaviourRow> Boss108Behaviours() { return {}; }
